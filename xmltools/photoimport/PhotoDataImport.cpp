#include "xmltools/photoimport/PhotoDataImport.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basRegCtrl2.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvDesign.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoTaskSteps.h"
#include "xmltools/photoimport/mdlRichText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace DvXMLD2 {

namespace TaskDb = DvD20::mdlDBAccess;

namespace {

const char* const kPictureExtensions[] = {".JPG", ".JPEG", ".TIF", ".TIFF", ".EMF", ".WMF",
                                          ".BMP", ".PNG",  ".DIG", ".P21",  ".SFC"};
constexpr int kMaxFolderLevel = 10;
constexpr int kDuplicateRetries = 3;
const QString kDataFileName = QStringLiteral("Photo.ivg");
const QString kWorkPlaceholder = QStringLiteral("（業務名称なし）");
const QString kStandardsComment = QStringLiteral("適用要領・基準(案)設定");

const char* const kManageTables[] = {"tManageInfo",      "tManageAddr",    "tManageKosyu",   "tManageReserve",
                                     "tManageBunyaCode", "tManageKeyword", "tManageRosen",   "tManageSoft",
                                     "tManageKasenCode", "tManageLRCode",  "tManageSokuten", "tManageKyorihyo"};

// The work-information map: target table of the task database, source table of the data file.
const char* const kWorkTables[][2] = {
    {"tGYOMU_ADDR", "tManageAddr"},
    {"tGYOMU_RESERVE", "tManageReserve"},
    {"tGYOMU_ROSEN", "tManageRosen"},
    {"tGYOMU_SOFT", "tManageSoft"},
    {"tGYOMU_ROSENINFO_KASENCODE", "tManageKasenCode"},
    {"tGYOMU_ROSENINFO_LRCODE", "tManageLRCode"},
    {"tGYOMU_ROSENINFO_SOKUTEN", "tManageSokuten"},
    {"tGYOMU_ROSENINFO_KYORIHYO", "tManageKyorihyo"},
};

QString Quote(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Digits7(qint64 n) { return (QStringLiteral("0000000") + QString::number(n)).right(7); }

QString DateText(const QString& yyyymmdd) {
    if (yyyymmdd.isEmpty())
        return QString();
    return yyyymmdd.left(4) + QStringLiteral("年") + yyyymmdd.mid(4, 2) + QStringLiteral("月") + yyyymmdd.right(2) +
           QStringLiteral("日");
}

QString Text(const QVariant& v) { return dao::IsNull(v) ? QString() : v.toString(); }

bool IsCounter(const dao::Field& f) {
    return f.Type() == dao::dbLong && f.Attributes() == (dao::dbFixedField | dao::dbAutoIncrField);
}

}  // namespace

PhotoDataImport::PhotoDataImport() = default;
PhotoDataImport::~PhotoDataImport() = default;

// ---- Owner and log ----------------------------------------------------------------------------------

void PhotoDataImport::Log(const QString& line) {
    m_errorFlag = true;
    if (!m_owner)
        return;
    const QString log = m_owner->CreateLog();
    m_owner->SetCreateLog(log.isEmpty() ? line : log + QStringLiteral("\r\n") + line);
}

bool PhotoDataImport::Cancelled() {
    QCoreApplication::processEvents();
    if (!m_owner || !m_owner->QuestionCancel())
        return false;
    m_errorFlag = true;
    m_cancelled = true;
    return true;
}

void PhotoDataImport::Status(const QString& status1, const QString& status2) {
    if (m_owner)
        m_owner->UpdateStatus(status1, status2);
}

void PhotoDataImport::Progress(double value) {
    if (m_owner)
        m_owner->UpdateProgress(value);
}

// ---- The check --------------------------------------------------------------------------------------

bool PhotoDataImport::CheckPhotoDataFile(const QString& path, const QString& caption, FileInfo* info) {
    if (!QFileInfo(path).isFile()) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), MsgBox::vbExclamation, caption);
        return false;
    }
    if (QFileInfo(path).fileName().compare(kDataFileName, Qt::CaseInsensitive) != 0) {
        MsgBox::Show(QStringLiteral("ファイルは ") + kDataFileName + QStringLiteral(" ではありません。\r\n") +
                         kDataFileName + QStringLiteral("を選択してください。"),
                     MsgBox::vbExclamation, caption);
        return false;
    }
    Err::Clear();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db =
        ws.OpenDatabase(path, false, true, QStringLiteral("MS Access;DATABASE=") + path + QLatin1Char(';'));
    dao::Recordset sys =
        db ? db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSINFO"), {}, dao::dbOpenSnapshot) : dao::Recordset();
    if (!sys) {
        basErrTrap::ShowErrorMessage();
        ws.Close();
        return false;
    }
    const bool accepted = !sys.Eof() && sys.Value("major").toInt() == 4 && sys.Value("minor").toInt() == 0 &&
                          Text(sys.Value("useappname")) == QLatin1String("Imvara");
    if (accepted && info) {
        dao::Recordset manage = db.OpenRecordset(QStringLiteral("SELECT * FROM tManageInfo"), {}, dao::dbOpenSnapshot);
        *info = FileInfo();
        if (manage && !manage.Eof()) {
            info->values[0] = Text(manage.Value("KojiNo"));
            info->values[1] = Text(manage.Value("KojiName"));
            info->values[2] = DateText(Text(manage.Value("KojiBegin")));
            info->values[3] = DateText(Text(manage.Value("KojiEnd")));
        }
    }
    Err::Clear();
    ws.Close();
    return accepted;
}

// ---- The run ----------------------------------------------------------------------------------------

bool PhotoDataImport::CreateTaskFromPhotoData() {
    TaskDb::StateScope library(mdlDBAccess::LibraryState());
    m_workspace = PhotoTaskSteps::ImportWorkspace();
    m_completed = Run();
    if (!m_completed)
        m_errorFlag = true;
    m_targetDb = dao::Database();
    m_source = dao::Database();
    if (m_workspace)
        m_workspace.Close();
    m_workspace = dao::Workspace();
    if (m_completed && m_swap) {
        // The run's database changes are committed; the token's commit is the swap's.
        QString message;
        if (!m_swap->Begin({QStringLiteral("photo.dt"), QStringLiteral("PHOTO")}) || !m_swap->Commit())
            message = QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。");
        else
            message = m_swap->Finish();
        if (!message.isEmpty()) {
            MsgBox::Show(message, MsgBox::vbExclamation);
            Log(message);
            m_completed = false;
        }
    }
    m_swap.reset();
    if (m_completed && m_newTask)
        m_newTask->Succeeded();
    m_newTask.reset();
    Err::Clear();
    return m_completed;
}

bool PhotoDataImport::Run() {
    Status(QStringLiteral("Imvaraデータ読み込みの準備をしています..."), QStringLiteral(" "));
    Progress(0);
    m_mediaDir = QFileInfo(m_dataFile).absolutePath();

    // 2. The target.
    if (m_target == kTargetNewTask) {
        m_folderSaveTo = PathRule::RemoveTrailingSeparators(m_saveTo.trimmed());
        m_newTask = std::make_unique<DvD20::ImportJournal::NewTask>(m_folderSaveTo);
        if (!m_newTask->Start() || !PhotoTaskSteps::CreateNewTaskFolders(m_folderSaveTo)) {
            MsgBox::Show(m_newTask->Failure(), MsgBox::vbExclamation);
            Log(m_newTask->Failure());
            return false;
        }
        PhotoTaskSteps::CopyTemplateIfMissing(GetDesignTemplateName(),
                                              m_folderSaveTo + QLatin1Char('/') + GetDesignDatabaseName());
        m_photoRoot = m_folderSaveTo;
    } else {
        m_folderSaveTo = QFileInfo(m_currentKojiFile).absolutePath();
        m_photoRoot = m_folderSaveTo;
        if (m_target == kTargetReplace) {
            m_swap = std::make_unique<DvD20::ImportJournal::Swap>(m_folderSaveTo);
            for (const QString& line : m_swap->Repairs())
                Log(line);
            if (!m_swap->IsValid()) {
                MsgBox::Show(m_swap->Failure(), MsgBox::vbExclamation);
                Log(m_swap->Failure());
                return false;
            }
            m_photoRoot = m_swap->NewFolder();
        }
    }
    if (m_target != kTargetAdd) {
        const QDir root(m_photoRoot);
        for (const char* sub : {"PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"})
            root.mkpath(QLatin1String(sub));
        if (!ConvertDataFile(m_photoRoot + QStringLiteral("/photo.dt")))
            return false;
    }

    // 3 to 5.
    if (Cancelled())
        return false;
    Progress(5);
    LoadPhotoFolderTree();
    const QString photoPath = m_photoRoot + QStringLiteral("/photo.dt");
    m_targetDb = m_workspace.OpenDatabase(photoPath, true, false, PhotoTaskSteps::ConnectText(photoPath));
    if (!m_targetDb) {
        Log(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
        return false;
    }
    if (Cancelled())
        return false;
    m_source = m_workspace.OpenDatabase(m_dataFile, true, true, PhotoTaskSteps::ConnectText(m_dataFile));
    if (!m_source) {
        // The reason the file was refused (a Jet 3 or damaged file, ...) goes with the finding.
        Log(QStringLiteral("コピー元ファイルを開くことができませんでした。") +
            (Err::Number() ? QStringLiteral(" (") + Err::Description() + QLatin1Char(')') : QString()));
        Err::Clear();
        return false;
    }
    Status(QStringLiteral("Imvaraデータを読み込んでいます..."), QStringLiteral(" "));
    Progress(10);

    // 6.
    if (m_target == kTargetAdd) {
        CopyManageInfo();
        CopySokuten();
        if (!JoinFolderTree() && m_cancelled)
            return false;
        // A photograph the task database refused would be missing from a task that looked whole.
        if (m_photos.Short()) {
            Log(RecordCountFinding(QStringLiteral("写真データファイル"), QFileInfo(m_dataFile).fileName(),
                                   QStringLiteral("写真"), m_photos));
            return false;
        }
    } else {
        const QString photoFolder = PathRule::FindPath(m_mediaDir + QStringLiteral("/PHOTO"));
        QStringList files;
        if (!photoFolder.isEmpty())
            CollectPhotoFiles(files, photoFolder);
        for (int i = 0; i < files.size(); ++i) {
            const QString target = m_photoRoot + QStringLiteral("/PHOTO") + files[i].mid(photoFolder.size());
            Status(QString(),
                   QStringLiteral("'") + QFileInfo(target).fileName() + QStringLiteral("' のデータをコピーしています"));
            Progress(10 + (90.0 / files.size()) * (i + 1));
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            if (!QFile::copy(files[i], target))
                Log(QStringLiteral("ファイル ") + files[i] + QStringLiteral(" のコピーに失敗しました。"));
            if (Cancelled())
                return false;
        }
    }

    if (m_target != kTargetAdd)
        ClearHostileNames();

    // 7. The task database.
    m_targetDb.Close();
    const QString taskPath = m_folderSaveTo + QLatin1Char('/') + GetDesignDatabaseName();
    m_targetDb = m_workspace.OpenDatabase(taskPath, true, false, PhotoTaskSteps::ConnectText(taskPath));
    if (!m_targetDb) {
        Log(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
        return false;
    }
    if (!TaskDatabaseSteps())
        return false;

    // 8.
    Progress(100);
    Status(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    return true;
}

void PhotoDataImport::ClearHostileNames() {
    const struct {
        const char* table;
        const char* key;
        const char* field;
        const char* folder;
    } kNamed[] = {{"tPicInfo", "PicInfoID", "PicFileName", "PIC"},
                  {"tPicInfo", "PicInfoID", "FigFileName", "FIG"},
                  {"tPicInfoDra", "ID", "DraFileName", "DRA"}};
    for (const auto& n : kNamed) {
        const QString table = QLatin1String(n.table), key = QLatin1String(n.key), field = QLatin1String(n.field);
        QList<QVariantList> rows;
        if (!m_targetDb.Execute(QStringLiteral("SELECT %1, %2 FROM %3").arg(key, field, table), {}, dao::dbFailOnError,
                                &rows)) {
            Err::Clear();
            continue;
        }
        const QString folder = m_photoRoot + QStringLiteral("/PHOTO/") + QLatin1String(n.folder);
        for (const QVariantList& row : rows) {
            const QString name = row.value(1).isNull() ? QString() : row.value(1).toString();
            if (name.isEmpty() || !PathRule::JoinInside(folder, name).isEmpty())
                continue;
            Log(QStringLiteral("ファイル '") + name +
                QStringLiteral("' は提出データの外を指すため、読み込みませんでした。"));
            if (!m_targetDb.Execute(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(table, field, key),
                                    {row.value(0)}))
                Err::Clear();
        }
    }
}

bool PhotoDataImport::TaskDatabaseSteps() {
    m_workspace.BeginTrans();
    if (DvD20::mdlDBConvDesign::ConvertDesignDatabase(m_targetDb)) {
        m_workspace.CommitTrans();
    } else {
        m_workspace.Rollback();
        Err::Clear();
    }
    if (m_target == kTargetNewTask) {
        SaveAppliedStandards(m_targetDb, NewTaskStandards());
        EnsureWorkRecord(m_targetDb);
    }
    if (m_readKoji)
        CopyWorkInfo();
    if (Err::Number() != 0) {
        Log(Err::Description());
        Err::Clear();
    }
    return true;
}

// ---- The data file's copy ---------------------------------------------------------------------------

bool PhotoDataImport::ConvertDataFile(const QString& target) {
    auto fail = [&](const QString& what) {
        Log(what + (Err::Number() ? QStringLiteral(" (") + Err::Description() + QLatin1Char(')') : QString()));
        Err::Clear();
        return false;
    };
    QFile::remove(target);
    if (!PhotoTaskSteps::CopyTemplateIfMissing(QStringLiteral("photo.tpl"), target))
        return fail(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database out = ws.OpenDatabase(target, true, false);
    dao::Database in = ws.OpenDatabase(m_dataFile, false, true);
    if (!out)
        return fail(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
    if (!in)
        return fail(QStringLiteral("コピー元ファイルを開くことができませんでした。"));
    ws.BeginTrans();
    const dao::TableDefs sourceTables = in.TableDefs();
    for (int t = 0; t < sourceTables.Count(); ++t) {
        const dao::TableDef source = sourceTables[t];
        const QString name = source.Name();
        if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        const QString failed = QStringLiteral("データファイルの表 '") + name + QStringLiteral("' を写せませんでした。");
        dao::TableDef targetDef = out.TableDefs().Contains(name) ? out.TableDefs()[name] : out.CreateTableDef(name);
        const bool adding = !targetDef.IsAppended();
        const dao::Fields fields = source.Fields();
        QStringList names, marks;
        for (int f = 0; f < fields.Count(); ++f) {
            const dao::Field sf = fields[f];
            names << Quote(sf.Name());
            marks << QStringLiteral("?");
            if (targetDef.Fields().Contains(sf.Name()))
                continue;
            dao::Field nf = targetDef.CreateField(sf.Name(), sf.Type(), sf.Size());
            if (!nf || (IsCounter(sf) && !nf.SetAttributes(sf.Attributes())) ||
                ((sf.Type() == dao::dbText || sf.Type() == dao::dbMemo) && !nf.SetAllowZeroLength(true)) ||
                !targetDef.Fields().Append(nf)) {
                ws.Rollback();
                return fail(failed);
            }
        }
        if ((adding && !out.TableDefs().Append(targetDef)) ||
            !out.Execute(QStringLiteral("DELETE FROM ") + Quote(name))) {
            ws.Rollback();
            return fail(failed);
        }
        QList<QVariantList> rows;
        if (!in.Execute(QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                            Quote(name),
                        {}, dao::dbFailOnError, &rows)) {
            ws.Rollback();
            return fail(failed);
        }
        const QString insert = QStringLiteral("INSERT INTO ") + Quote(name) + QStringLiteral(" (") +
                               names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                               marks.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const QVariantList& row : rows) {
            if (!out.Execute(insert, row)) {
                ws.Rollback();
                return fail(failed);
            }
        }
    }
    const bool committed = ws.CommitTrans();
    ws.Close();
    return committed || fail(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
}

void PhotoDataImport::LoadPhotoFolderTree() {
    m_tree.clear();
    FolderNode root;
    root.caption = QStringLiteral("(工事名称無し)");
    m_tree.append(root);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = QFileInfo(m_dataFile).isFile() ? ws.OpenDatabase(m_dataFile, false, true) : dao::Database();
    if (!db) {
        Err::Clear();
        return;
    }
    const QString kojiName = Text(db.ScalarValue(QStringLiteral("SELECT KojiName FROM tManageInfo LIMIT 1")));
    if (!kojiName.isEmpty())
        m_tree[0].caption = kojiName;
    QList<QVariantList> rows;
    db.Execute(QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY Level, ViewNo"), {},
               dao::dbFailOnError, &rows);
    for (const QVariantList& row : rows) {
        FolderNode node;
        node.folderId = row.value(0).toInt();
        node.name = Text(row.value(2));
        const qint32 parentId = dao::IsNull(row.value(1)) ? 0 : row.value(1).toInt();
        if (parentId == 0) {
            node.parent = 0;
        } else {
            for (int i = 1; i < m_tree.size(); ++i)
                if (m_tree[i].folderId == parentId)
                    node.parent = i;
            if (node.parent < 0)
                continue;  // its parent is not in the tree: left out with what is below
        }
        node.depth = m_tree[node.parent].depth + 1;
        const qint32 pictures = TaskDb::CountRecords(db, QStringLiteral("tPicInfo"), QStringLiteral("FolderID = ?"),
                                                     QString(), {node.folderId});
        node.caption = pictures > 0 ? node.name + QStringLiteral("  (%1)").arg(pictures) : node.name;
        m_tree.append(node);
    }
    Err::Clear();
    ws.Close();
}

void PhotoDataImport::CollectPhotoFiles(QStringList& list, const QString& folder) {
    QStringList subFolders;
    const QDir dir(folder);
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QCoreApplication::processEvents();
        if (fi.isSymLink())
            continue;  // a link may lead anywhere
        if (fi.isFile()) {
            list << folder + QLatin1Char('/') + fi.fileName();
        } else if (fi.isDir()) {
            const QString upper = fi.fileName().toUpper();
            if (upper.startsWith(QLatin1Char('.')) || upper == QLatin1String("PICS") || upper == QLatin1String("PICM"))
                continue;
            subFolders << fi.filePath();
        }
    }
    for (const QString& sub : subFolders)
        CollectPhotoFiles(list, sub);
}

// ---- Adding to the task's photographs ---------------------------------------------------------------

bool PhotoDataImport::CopyManageInfo() {
    for (const char* table : kManageTables) {
        const QString name = QString::fromLatin1(table);
        dao::Recordset target = m_targetDb.OpenRecordset(name, {}, dao::dbOpenTable);
        dao::Recordset source = m_source.OpenRecordset(name, {}, dao::dbOpenSnapshot);
        if (!target || !source || source.Eof()) {
            Err::Clear();
            continue;
        }
        const dao::Fields sourceFields = m_source.TableDefs()[name].Fields();
        const dao::Fields targetFields = m_targetDb.TableDefs()[name].Fields();
        m_workspace.BeginTrans();
        bool ok = true;
        for (; ok && !source.Eof(); source.MoveNext()) {
            const bool editFirst = name == QLatin1String("tManageInfo") && !target.Eof() && target.MoveFirst();
            ok = editFirst ? target.Edit() : target.AddNew();
            for (int f = 0; ok && f < sourceFields.Count(); ++f) {
                const dao::Field sf = sourceFields[f];
                if (!targetFields.Contains(sf.Name()) || IsCounter(sf))
                    continue;
                QVariant v = source.Value(sf.Name());
                if (sf.Type() == dao::dbLong && !dao::IsNull(v))
                    v = v.toInt();
                if (!target.SetValue(sf.Name(), v))
                    Err::Clear();  // keeps its default
            }
            ok = ok && target.Update();
        }
        if (!ok) {
            m_workspace.Rollback();
            basErrTrap::ShowErrorMessage();
            return false;
        }
        m_workspace.CommitTrans();
    }
    return true;
}

bool PhotoDataImport::CopySokuten() {
    dao::Recordset target = m_targetDb.OpenRecordset(QStringLiteral("tSysSokuten"), {}, dao::dbOpenTable);
    dao::Recordset source = m_source.OpenRecordset(QStringLiteral("tSysSokuten"), {}, dao::dbOpenSnapshot);
    if (!target || !source) {
        Err::Clear();
        Log(QStringLiteral("測点をコピーできませんでした。"));
        return false;
    }
    if (source.Eof())
        return true;
    m_workspace.BeginTrans();
    bool ok = target.Eof() ? target.AddNew() : target.Edit();
    const dao::Fields targetFields = m_targetDb.TableDefs()[QStringLiteral("tSysSokuten")].Fields();
    for (; ok && !source.Eof(); source.MoveNext()) {
        for (int f = 0; f < targetFields.Count(); ++f) {
            const QString field = targetFields[f].Name();
            if (field.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                continue;
            const QVariant v = source.Value(field);
            if (Err::Number() != 0 || !target.SetValue(field, v))
                Err::Clear();
        }
    }
    ok = ok && target.Update();
    if (!ok) {
        m_workspace.Rollback();
        basErrTrap::ShowErrorMessage();
        return false;
    }
    m_workspace.CommitTrans();
    return true;
}

qint32 PhotoDataImport::CountChildFolders(qint32 parentId) {
    return TaskDb::CountRecords(m_targetDb, QStringLiteral("tPicInfoFolder"), QStringLiteral("ParentID = ?"), QString(),
                                {parentId});
}

qint32 PhotoDataImport::CountFolderPictures(qint32 folderId) {
    return TaskDb::CountRecords(m_targetDb, QStringLiteral("tPicInfo"), QStringLiteral("FolderID = ?"), QString(),
                                {folderId});
}

qint32 PhotoDataImport::CountSourceFolderPictures(qint32 folderId) {
    return TaskDb::CountRecords(m_source, QStringLiteral("tPicInfo"), QStringLiteral("FolderID = ?"), QString(),
                                {folderId});
}

bool PhotoDataImport::JoinFolderTree() {
    if (!m_targetDb.OpenRecordset(QStringLiteral("tPicInfoFolder"), {}, dao::dbOpenTable)) {
        Log(QStringLiteral("フォルダをコピーできませんでした。"));
        basErrTrap::ShowErrorMessage();
        return false;
    }
    const int count = int(m_tree.size());
    for (int k = 0; k < count; ++k) {
        if (Cancelled())
            return false;
        Progress(10 + 50.0 * (k + 1) / count);
        if (k == 0)
            continue;
        const FolderNode& node = m_tree[k];
        Status(QString(), QStringLiteral("'") + node.name + QStringLiteral("' のデータをコピーしています"));
        const int level = node.depth - 1;
        if (level > kMaxFolderLevel)
            continue;
        QStringList path;
        for (int i = k; i > 0; i = m_tree[i].parent)
            path.prepend(m_tree[i].name);
        qint32 parent = 0;
        for (int i = 1; i <= level; ++i) {
            if (Cancelled())
                return false;
            QList<QVariantList> rows;
            const bool found =
                i == 1 ? m_targetDb.Execute(QStringLiteral("SELECT FolderID FROM tPicInfoFolder WHERE Level = 1 AND "
                                                           "Namae = ? ORDER BY FolderID"),
                                            {path[0]}, dao::dbFailOnError, &rows)
                       : m_targetDb.Execute(QStringLiteral("SELECT FolderID FROM tPicInfoFolder WHERE ParentID = ? AND "
                                                           "Namae = ? ORDER BY FolderID"),
                                            {parent, path[i - 1]}, dao::dbFailOnError, &rows);
            if (found && !rows.isEmpty()) {
                parent = rows.first().value(0).toInt();
                continue;
            }
            m_workspace.BeginTrans();
            const qint32 id =
                TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoFolder"), QStringLiteral("FolderID"));
            if (!m_targetDb.Execute(
                    QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, Level, ParentID, Namae, ViewNo) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {id, i, parent, path[i - 1], CountChildFolders(parent) + 1})) {
                m_workspace.Rollback();
                Err::Clear();
                return false;
            }
            m_workspace.CommitTrans();
            parent = id;
        }
        if (Cancelled())
            return false;
        QStringList names = path.mid(0, 5);
        while (names.size() < 5)
            names << QString();
        CopyPhotoData(parent, node.folderId, names, 0);
    }
    const QStringList none(5, QString());
    CopyPhotoData(0, 0, none, 60);
    CopyPhotoData(-1, -1, none, 80);
    return true;
}

QString PhotoDataImport::SourceInside(const QString& subFolder, const QString& name) const {
    const QString base = PathRule::FindPath(m_mediaDir + QStringLiteral("/PHOTO/") + subFolder);
    if (base.isEmpty() || name.isEmpty())
        return QString();
    return PathRule::JoinInside(base, name);
}

QString PhotoDataImport::FreeName(const QString& folder, QChar letter) const {
    for (qint64 i = 1;; ++i) {
        const QString base = QString(letter) + Digits7(i);
        bool taken = false;
        for (const char* ext : kPictureExtensions)
            if (!PathRule::FindPath(folder + QLatin1Char('/') + base + QLatin1String(ext)).isEmpty())
                taken = true;
        if (!taken)
            return base;
    }
}

QString PhotoDataImport::CopyPictureFiles(const QString& source, const QString& target) {
    const QFileInfo s(source), t(target);
    const QString sourceBase = s.absolutePath() + QLatin1Char('/') + s.completeBaseName();
    const QString targetBase = t.absolutePath() + QLatin1Char('/') + t.completeBaseName();
    QString first;
    for (const char* ext : kPictureExtensions) {
        const QString found = PathRule::FindPath(sourceBase + QLatin1String(ext));
        if (found.isEmpty() || !QFileInfo(found).isFile())
            continue;
        const QString to = targetBase + QLatin1String(ext);
        QFile::remove(to);
        if (QFile::copy(found, to)) {
            if (first.isEmpty())
                first = QLatin1String(ext);
        } else {
            Log(QStringLiteral("ファイル ") + found + QStringLiteral(" のコピーに失敗しました。"));
        }
    }
    return first;
}

void PhotoDataImport::CopyPhotoData(qint32 targetFolder, qint32 sourceFolder, const QStringList& names,
                                    double progressBase) {
    QString rtf[5];
    for (int k = 0; k < 5; ++k) {
        ChangeRichProperty(&m_box, kFolderFontId1 + k, kPrintFontTypeB, names.value(k));
        rtf[k] = mdlRichText::GetRichText(&m_box);
    }
    const qint32 startViewNo = CountFolderPictures(targetFolder);
    dao::Recordset source =
        m_source.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo WHERE FolderID = ? ORDER BY ViewNo"),
                               {sourceFolder}, dao::dbOpenSnapshot);
    if (!source || source.Eof()) {
        Err::Clear();
        return;
    }
    const long total = source.RecordCount();
    m_photos.held += qint32(total);
    const QString picFolder = m_folderSaveTo + QStringLiteral("/PHOTO/PIC");
    const QString figFolder = m_folderSaveTo + QStringLiteral("/PHOTO/FIG");
    const QString draFolder = m_folderSaveTo + QStringLiteral("/PHOTO/DRA");
    for (long n = 1; !source.Eof(); source.MoveNext(), ++n) {
        if (progressBase > 0)
            Progress(progressBase + 20.0 * n / total);
        const qint32 sourceId = source.Value("PicInfoID").toInt();
        // The new picture's row; a duplicate key takes a fresh id, a few times.
        qint32 id = 0;
        bool added = false;
        for (int attempt = 0; attempt <= kDuplicateRetries && !added; ++attempt) {
            id = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"));
            Err::Clear();
            added = m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID) VALUES (?)"), {id});
            if (!added && Err::Number() != dao::errDuplicateKey)
                break;
        }
        if (!added) {
            Log(QStringLiteral("写真 ") + QString::number(sourceId) + QStringLiteral(" を追加できませんでした。 (") +
                Err::Description() + QLatin1Char(')'));
            Err::Clear();
            continue;
        }
        dao::Recordset row =
            m_targetDb.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo WHERE PicInfoID = ?"), {id});
        if (!row || row.Eof() || !row.Edit()) {
            basErrTrap::ShowErrorMessage();
            return;
        }
        auto copyFile = [&](const QString& sub, const QString& name, const QString& folder, const QString& newBase) {
            Status(QString(), QStringLiteral("'") + name + QStringLiteral("' をコピーしています"));
            QCoreApplication::processEvents();
            QDir().mkpath(folder);
            const QString from = SourceInside(sub, name);
            const QString ext =
                from.isEmpty() ? QString() : CopyPictureFiles(from, folder + QLatin1Char('/') + newBase);
            if (ext.isEmpty() && !name.isEmpty())
                Log(QStringLiteral("ファイル '") + name + QStringLiteral("' は見つかりませんでした。"));
            return newBase + (ext.isEmpty() ? QStringLiteral(".JPG") : ext);
        };
        row.SetValue(QStringLiteral("PicFileName"), copyFile(QStringLiteral("PIC"), Text(source.Value("PicFileName")),
                                                             picFolder, QStringLiteral("P") + Digits7(id)));
        const QString fig = Text(source.Value("FigFileName"));
        if (!fig.isEmpty())
            row.SetValue(QStringLiteral("FigFileName"),
                         copyFile(QStringLiteral("FIG"), fig, figFolder, FreeName(figFolder, QLatin1Char('F'))));

        // The measurement table's head and rows.
        qint32 tableId = 0;
        const QVariant managedId = source.Value("ManagedTableID");
        dao::Recordset head = m_source.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfoTable WHERE ID = ?"),
                                                     {managedId}, dao::dbOpenSnapshot);
        if (head && m_targetDb.OpenRecordset(QStringLiteral("tPicInfoTable"), {}, dao::dbOpenTable)) {
            tableId = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoTable"), QStringLiteral("ID"));
            QStringList fields{QStringLiteral("ID")};
            dao::Params values{tableId};
            const int ids[3] = {kTableItemFontId, kTableDesignFontId, kTableMeasuredFontId};
            const char* const prefixes[3] = {"km", "sk", "js"};
            for (int c = 0; c < 3; ++c) {
                const QString p = QLatin1String(prefixes[c]);
                PrintFont font;
                quint32 colour = 0;
                if (!head.Eof()) {
                    font.name = Text(head.Value(p + QStringLiteral("FontName")));
                    font.size = head.Value(p + QStringLiteral("FontSize")).toDouble();
                    font.bold = head.Value(p + QStringLiteral("Bold")).toBool();
                    font.italic = head.Value(p + QStringLiteral("Italic")).toBool();
                    font.underline = head.Value(p + QStringLiteral("Underline")).toBool();
                    colour = quint32(head.Value(p + QStringLiteral("ForeColor")).toLongLong());
                } else if (!GetRegFontSetting(&font, &colour, ids[c], kPrintFontTypeB)) {
                    GetRegFontSetting(&font, &colour, 0, 0);
                }
                fields << p + QStringLiteral("FontName") << p + QStringLiteral("FontSize") << p + QStringLiteral("Bold")
                       << p + QStringLiteral("Italic") << p + QStringLiteral("Underline")
                       << p + QStringLiteral("ForeColor");
                values << font.name << font.size << font.bold << font.italic << font.underline << qint32(colour);
            }
            const QString marks = QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(','));
            if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTable (%1) VALUES (%2)")
                                        .arg(fields.join(QLatin1Char(',')), marks),
                                    values)) {
                Err::Clear();
                tableId = 0;
            }
            QList<QVariantList> tableRows;
            if (tableId != 0 &&
                m_source.Execute(
                    QStringLiteral("SELECT Komoku, Sekkei, Jissoku FROM tPicInfoTableRow WHERE KanriID = ? "
                                   "ORDER BY ID"),
                    {managedId}, dao::dbFailOnError, &tableRows)) {
                for (const QVariantList& r : tableRows) {
                    const qint32 rowId =
                        TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoTableRow"), QStringLiteral("ID"));
                    if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTableRow (ID, KanriID, Komoku, Sekkei, "
                                                           "Jissoku) VALUES (?, ?, ?, ?, ?)"),
                                            {rowId, tableId, r.value(0), r.value(1), r.value(2)}))
                        Err::Clear();
                }
            }
        }
        Err::Clear();
        auto copy = [&](const char* field) {
            if (!row.SetValue(QString::fromLatin1(field), source.Value(field)))
                Err::Clear();
        };
        row.SetValue(QStringLiteral("ViewNo"), startViewNo + qint32(n));
        row.SetValue(QStringLiteral("SerialNo"), QString::number(id));
        for (const char* f : {"PicFileNameJP", "PicFileOrg", "PicFileSize", "PicFileWidth", "PicFileHeight",
                              "PicFileRotate", "MediaNo", "PicFileNote"})
            copy(f);
        for (int k = 0; k < 5; ++k) {
            row.SetValue(QStringLiteral("Folder%1").arg(k + 1), names.value(k));
            row.SetValue(QStringLiteral("Folder%1RTF").arg(k + 1), rtf[k]);
        }
        for (const char* f : {"FolderID", "FolderID1", "FolderID2"})
            row.SetValue(QString::fromLatin1(f), targetFolder);
        for (const char* f :
             {"PicFileTitle", "PicFileTitleRTF", "Place", "PlaceRTF", "ShootDate", "ManagedVal", "ManagedValRTF"})
            copy(f);
        row.SetValue(QStringLiteral("ManagedTableID"), tableId);
        for (const char* f : {"StateNote", "ContractorNote", "OldFlag", "OldFilmNo", "OldKomaNo", "OldOrderNote",
                              "FlagsInputChk", "FlagsPrint1", "FlagsPrint2", "FlagsPrint3", "FlagsXMLExport"})
            copy(f);
        if (!row.Update()) {
            Log(QStringLiteral("写真 ") + QString::number(sourceId) + QStringLiteral(" を追加できませんでした。 (") +
                Err::Description() + QLatin1Char(')'));
            Err::Clear();
            // The bare row of its id would stand for a photograph that is not there.
            if (!m_targetDb.Execute(QStringLiteral("DELETE FROM tPicInfo WHERE PicInfoID = ?"), {id}))
                Err::Clear();
            continue;
        }
        ++m_photos.stored;

        // Accompanying drawings and the note lines.
        dao::Recordset dra =
            m_source.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfoDra WHERE PicInfoID = ? ORDER BY ViewNo"),
                                   {sourceId}, dao::dbOpenSnapshot);
        for (; dra && !dra.Eof(); dra.MoveNext()) {
            QString draName = Text(dra.Value("DraFileName"));
            if (!draName.isEmpty())
                draName = copyFile(QStringLiteral("DRA"), draName, draFolder, FreeName(draFolder, QLatin1Char('D')));
            const qint32 draId = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoDra"), QStringLiteral("ID"));
            if (!m_targetDb.Execute(
                    QStringLiteral(
                        "INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, DraFileNameJP, DraFileTitle, "
                        "DraFileTitleRTF, DraFileMIME, DraFileNote, DraFilePrint1, DraFilePrint2, DraFilePrint3) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {draId, id, draName, dra.Value("DraFileNameJP"), dra.Value("DraFileTitle"),
                     dra.Value("DraFileTitleRTF"), dra.Value("DraFileMIME"), dra.Value("DraFileNote"),
                     dra.Value("DraFilePrint1"), dra.Value("DraFilePrint2"), dra.Value("DraFilePrint3")}))
                Err::Clear();
        }
        for (const char* table : {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"}) {
            const QString t = QString::fromLatin1(table);
            QList<QVariantList> notes;
            if (!m_source.Execute(
                    QStringLiteral("SELECT Note, ViewNo FROM %1 WHERE PicInfoID = ? ORDER BY ViewNo").arg(t),
                    {sourceId}, dao::dbFailOnError, &notes)) {
                Err::Clear();
                continue;
            }
            for (const QVariantList& note : notes) {
                const qint32 noteId = TaskDb::GetNextId(m_targetDb, t, QStringLiteral("ID"));
                if (!m_targetDb.Execute(
                        QStringLiteral("INSERT INTO %1 (ID, PicInfoID, Note, ViewNo) VALUES (?, ?, ?, ?)").arg(t),
                        {noteId, id, note.value(0), note.value(1)}))
                    Err::Clear();
            }
        }
    }
}

// ---- The task database ------------------------------------------------------------------------------

DvD20::AppliedStandards PhotoDataImport::NewTaskStandards() {
    auto setting = [](const char* name, int fallback) {
        bool ok = false;
        const int v = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QLatin1String(name),
                                                 QString::number(fallback))
                          .toString()
                          .toInt(&ok);
        return ok ? v : fallback;
    };
    DvD20::AppliedStandards s;
    s.IndexD = setting("DefRuleIndexD", 4);
    s.Drawing = setting("DefRuleDrawing", 5);
    s.Photo = setting("DefRulePhoto", 9);
    s.Survey = setting("DefRuleSurvey", 3);
    s.Boring = setting("DefRuleBoring", 2);
    return s;
}

void PhotoDataImport::SaveAppliedStandards(dao::Database db, const DvD20::AppliedStandards& record) {
    if (!db)
        return;
    db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
    if (!db.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)"),
                    {DvD20::TaskSettingsBytes::ToBytes(record), kStandardsComment}))
        Err::Clear();
}

void PhotoDataImport::EnsureWorkRecord(dao::Database db) {
    if (TaskDb::CountRecords(db, QStringLiteral("tGYOMU"), QString(), QString()) > 0)
        return;
    if (!db.Execute(QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, ?)"), {kWorkPlaceholder}))
        Err::Clear();
}

bool PhotoDataImport::CopyWorkInfo() {
    // 1. The work record from the first (the last wins) construction record.
    dao::Recordset target = m_targetDb.OpenRecordset(QStringLiteral("tGYOMU"), {}, dao::dbOpenTable);
    dao::Recordset source = m_source.OpenRecordset(QStringLiteral("tManageInfo"), {}, dao::dbOpenSnapshot);
    if (target && source) {
        for (; !source.Eof(); source.MoveNext()) {
            const bool ok = target.Eof() ? target.AddNew() && target.SetValue(QStringLiteral("ID"), 1)
                                         : target.MoveFirst() && target.Edit();
            if (!ok)
                break;
            PhotoTaskSteps::CopyWorkFields(target, source, false);
            if (!target.Update())
                break;
        }
    }
    Err::Clear();
    // 2 to 9. Each list emptied once both tables are open (or when the source has none), then refilled.
    for (const auto& pair : kWorkTables) {
        const QString targetName = QString::fromLatin1(pair[0]);
        const QString sourceName = QString::fromLatin1(pair[1]);
        if (!m_source.TableDefs().Contains(sourceName)) {
            m_targetDb.Execute(QStringLiteral("DELETE FROM ") + targetName);
            Err::Clear();
            continue;
        }
        dao::Recordset t = m_targetDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        dao::Recordset s = m_source.OpenRecordset(sourceName, {}, dao::dbOpenSnapshot);
        if (!t || !s) {
            Err::Clear();
            continue;
        }
        t = dao::Recordset();
        m_targetDb.Execute(QStringLiteral("DELETE FROM ") + targetName);
        t = m_targetDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        const dao::Fields sourceFields = m_source.TableDefs()[sourceName].Fields();
        const dao::Fields targetFields = m_targetDb.TableDefs()[targetName].Fields();
        for (; t && !s.Eof(); s.MoveNext()) {
            if (!t.AddNew())
                break;
            for (int f = 0; f < sourceFields.Count(); ++f) {
                const dao::Field sf = sourceFields[f];
                if (!targetFields.Contains(sf.Name()))
                    continue;
                QVariant v = s.Value(sf.Name());
                if (IsCounter(sf))
                    v = TaskDb::CountRecords(m_targetDb, targetName, QString(), QString()) + 1;
                else if (sf.Type() == dao::dbLong && !dao::IsNull(v))
                    v = v.toInt();
                if (!t.SetValue(sf.Name(), v))
                    Err::Clear();
            }
            if (!t.Update())
                Err::Clear();
        }
        Err::Clear();
    }
    return true;
}

}  // namespace DvXMLD2
