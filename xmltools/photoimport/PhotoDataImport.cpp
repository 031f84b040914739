#include "xmltools/photoimport/PhotoDataImport.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basRegCtrl2.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvDesign.h"
#include "taskdb/TaskFiles.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoTaskSteps.h"
#include "xmltools/photoimport/mdlRichText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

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
    Note(line);
}

void PhotoDataImport::Note(const QString& line) {
    if (!m_owner)
        return;
    const QString log = m_owner->CreateLog();
    m_owner->SetCreateLog(log.isEmpty() ? line : log + QStringLiteral("\r\n") + line);
}

void PhotoDataImport::LogError(const QString& line) {
    const QString reason = Err::Take().Description;
    Log(reason.isEmpty() ? line : line + QStringLiteral(" (") + reason + QLatin1Char(')'));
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
    Err::Clear();  // what is pending is no fault of this file's: the box below must tell its own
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
    Err::Clear();  // a file without readable construction information is still accepted: its values stay empty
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
    // An add has stored its rows as it went: the files they name stay.
    bool keepMade = m_completed || m_target == kTargetAdd;
    m_targetDb = dao::Database();
    m_source = dao::Database();
    if (m_workspace)
        m_workspace.Close();
    m_workspace = dao::Workspace();
    if (m_completed && m_swap) {
        // The run's database changes are committed; the token's commit is the swap's.
        QString message;
        if (!m_swap->Begin({DvD20::TaskFiles::PhotoDatabaseName(), QStringLiteral("PHOTO")}) || !m_swap->Commit()) {
            message = m_swap->Failure();
            keepMade = false;
        } else {
            message = m_swap->Finish();  // past the commit: a failure leaves the journal to finish the swap
            for (const QString& note : m_swap->Notes())
                Note(note);
        }
        if (!message.isEmpty()) {
            MsgBox::Show(message, MsgBox::vbExclamation);
            Log(message);
            m_completed = false;
        }
    }
    // A new task's mark that stays would show the finished task as never finished: the run fails,
    // and the task goes as a failed run's does.
    if (m_completed && m_newTask && !m_newTask->Succeeded()) {
        MsgBox::Show(m_newTask->Failure(), MsgBox::vbExclamation);
        Log(m_newTask->Failure());
        m_completed = false;
        keepMade = false;
    }
    // Let go before the task is.
    if (!keepMade)
        m_written.RemoveMade();
    m_written.Close();
    m_swap.reset();
    m_newTask.reset();
    m_inPlace.reset();
    Err::Clear();  // every failure of the run is in its log by now, some in the run's own words
    return m_completed;
}

QString PhotoDataImport::OwnSourceRefusal(const QString& dataFile, const QString& task, int option) {
    const bool newTask = option == kTargetNewTask;
    const QString refusal = PhotoTaskSteps::OwnSourceRefusal(dataFile.trimmed(), task, newTask, false);
    if (!refusal.isEmpty())
        return refusal;
    // Every file below the data file's photo folder is read.
    const QString folder = QFileInfo(dataFile.trimmed()).absolutePath() + QStringLiteral("/PHOTO");
    const QString found = PathRule::FindPath(folder);
    return PhotoTaskSteps::OwnSourceRefusal(found.isEmpty() ? folder : found, task, newTask, true);
}

bool PhotoDataImport::Run() {
    Status(QStringLiteral("Imvaraデータ読み込みの準備をしています..."), QStringLiteral(" "));
    Progress(0);
    m_mediaDir = QFileInfo(m_dataFile).absolutePath();
    m_folderSaveTo = m_target == kTargetNewTask ? PathRule::RemoveTrailingSeparators(m_saveTo.trimmed())
                                                : QFileInfo(m_currentKojiFile).absolutePath();

    // 1. Refused before anything is touched: a data file where the run writes, a new task's folder
    // that holds anything of the user's.
    QString refusal = OwnSourceRefusal(m_dataFile, m_folderSaveTo, m_target);
    if (refusal.isEmpty() && m_target == kTargetNewTask)
        refusal = DvD20::ImportJournal::NewTaskFolderRefusal(m_folderSaveTo);
    if (!refusal.isEmpty()) {
        MsgBox::Show(refusal, MsgBox::vbExclamation);
        Log(refusal);
        return false;
    }

    // 2. The target.
    if (m_target == kTargetNewTask) {
        m_newTask = std::make_unique<DvD20::ImportJournal::NewTask>(m_folderSaveTo);
        if (!m_newTask->Start()) {
            MsgBox::Show(m_newTask->Failure(), MsgBox::vbExclamation);
            Log(m_newTask->Failure());
            return false;
        }
        m_photoRoot = m_folderSaveTo;
    } else {
        // A replace builds the new photo.dt and PHOTO in the work folder of a journaled swap; the add
        // mode's merge writes into the task in place. Either holds the task for the run's life.
        QStringList repairs;
        QString failure;
        if (m_target == kTargetReplace) {
            m_swap = std::make_unique<DvD20::ImportJournal::Swap>(m_folderSaveTo);
            repairs = m_swap->Repairs();
            failure = m_swap->IsValid() ? QString() : m_swap->Failure();
        } else {
            m_inPlace = std::make_unique<DvD20::ImportJournal::InPlaceRun>(
                m_folderSaveTo, QStringLiteral("写真の追加"),
                QStringList{DvD20::TaskFiles::PhotoDatabaseName(), QStringLiteral("PHOTO")});
            repairs = m_inPlace->Repairs();
            failure = m_inPlace->IsValid() ? QString() : m_inPlace->Failure();
        }
        for (const QString& line : repairs)
            Log(line);
        if (!failure.isEmpty()) {
            MsgBox::Show(failure, MsgBox::vbExclamation);
            Log(failure);
            return false;
        }
        m_photoRoot = m_swap ? m_swap->NewFolder() : m_folderSaveTo;
    }
    QString reason;
    const auto notWritten = [&]() {
        const QString failure =
            QStringLiteral("保存先のフォルダに書き込めません。読み込みを中止します。 (") + reason + QLatin1Char(')');
        MsgBox::Show(failure, MsgBox::vbExclamation);
        Log(failure);
        return false;
    };
    if (!m_written.Open(m_photoRoot, {}, &reason) ||
        (m_target == kTargetNewTask && !PhotoTaskSteps::CreateNewTaskFolders(m_written, m_photoRoot, &reason)))
        return notWritten();
    if (m_target == kTargetNewTask)
        PhotoTaskSteps::CopyTemplateIfMissing(GetDesignTemplateName(),
                                              m_folderSaveTo + QLatin1Char('/') + GetDesignDatabaseName(), &m_written);
    if (m_target != kTargetAdd) {
        for (const char* sub : {"PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"})
            if (!m_written.MakeFolder(m_photoRoot + QLatin1Char('/') + QLatin1String(sub), &reason))
                return notWritten();
        if (!ConvertDataFile(DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot)))
            return false;
    }

    // 3 to 5.
    if (Cancelled())
        return false;
    Progress(5);
    // Only the add mode's merge walks the tree; the other ways copy the whole file.
    const bool treeLoaded = LoadPhotoFolderTree();
    const Err::Record treeError = treeLoaded ? Err::Record() : Err::Take();
    const QString photoPath = DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot);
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
        LogError(QStringLiteral("コピー元ファイルを開くことができませんでした。"));
        return false;
    }
    Status(QStringLiteral("Imvaraデータを読み込んでいます..."), QStringLiteral(" "));
    Progress(10);

    // 6.
    if (m_target == kTargetAdd) {
        // The merge walks the tree: without it the pictures of every folder would be left out unseen.
        if (!treeLoaded) {
            Log(QStringLiteral("コピー元ファイルを開くことができませんでした。 (") + treeError.Description +
                QLatin1Char(')'));
            return false;
        }
        CopyManageInfo();
        CopySokuten();
        // A merge that stopped half-way leaves pictures out that no count has seen.
        if (!JoinFolderTree())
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
            QString why;
            if (!m_written.MakeFolder(QFileInfo(target).absolutePath(), &why) ||
                !m_written.Copy(files[i], target, &why))
                Log(QStringLiteral("ファイル ") + files[i] + QStringLiteral(" のコピーに失敗しました。(") + why +
                    QLatin1Char(')'));
            if (Cancelled())
                return false;
        }
    }

    if (m_target != kTargetAdd && !ClearHostileNames())
        return false;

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

bool PhotoDataImport::ClearHostileNames() {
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
        // (A name left unchecked could lead anywhere: the run fails instead.)
        if (!m_targetDb.Execute(QStringLiteral("SELECT %1, %2 FROM %3").arg(key, field, table), {}, dao::dbFailOnError,
                                &rows)) {
            LogError(QStringLiteral("写真データベースの表 '") + table + QStringLiteral("' を読めませんでした。"));
            return false;
        }
        const QString folder = m_photoRoot + QStringLiteral("/PHOTO/") + QLatin1String(n.folder);
        for (const QVariantList& row : rows) {
            const QString name = row.value(1).isNull() ? QString() : row.value(1).toString();
            if (name.isEmpty() || !PathRule::JoinInside(folder, name).isEmpty())
                continue;
            Log(QStringLiteral("ファイル '") + name +
                QStringLiteral("' は提出データの外を指すため、読み込みませんでした。"));
            if (!m_targetDb.Execute(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(table, field, key),
                                    {row.value(0)})) {
                LogError(QStringLiteral("写真データベースの表 '") + table +
                         QStringLiteral("' に書き込めませんでした。"));
                return false;
            }
        }
    }
    return true;
}

bool PhotoDataImport::TaskDatabaseSteps() {
    // A failed upgrade is rolled back and the run goes on with the layout the task had; the log says so.
    Err::Clear();  // what is pending is no failure of the upgrade's
    if (!m_workspace.BeginTrans()) {
        LogError(QStringLiteral("業務データベースを更新できませんでした。"));
    } else if (DvD20::mdlDBConvDesign::ConvertDesignDatabase(m_targetDb)) {
        m_workspace.CommitTrans();
    } else {
        LogError(QStringLiteral("業務データベースを更新できませんでした。"));
        m_workspace.Rollback();
    }
    // A new task without its applied standards would open with every edition 0, one without its
    // work record without the record the task's windows and export start from.
    if (m_target == kTargetNewTask) {
        if (!SaveAppliedStandards(m_targetDb, NewTaskStandards())) {
            LogError(QStringLiteral("適用要領・基準を業務データに書き込めませんでした。"));
            return false;
        }
        if (!EnsureWorkRecord(m_targetDb)) {
            LogError(QStringLiteral("業務情報を業務データに書き込めませんでした。"));
            return false;
        }
    }
    if (m_readKoji)
        CopyWorkInfo();
    return true;
}

// ---- The data file's copy ---------------------------------------------------------------------------

bool PhotoDataImport::ConvertDataFile(const QString& target) {
    auto fail = [&](const QString& what) {
        LogError(what);
        return false;
    };
    if (!PhotoTaskSteps::CopyTemplateIfMissing(QStringLiteral("photo.tpl"), target,
                                               m_written.IsOpen() ? &m_written : nullptr))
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

bool PhotoDataImport::LoadPhotoFolderTree() {
    m_tree.clear();
    FolderNode root;
    root.caption = QStringLiteral("(工事名称無し)");
    m_tree.append(root);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = QFileInfo(m_dataFile).isFile() ? ws.OpenDatabase(m_dataFile, false, true) : dao::Database();
    if (!db)
        return false;  // the error stays pending for the caller
    const QString kojiName = Text(db.ScalarValue(QStringLiteral("SELECT KojiName FROM tManageInfo LIMIT 1")));
    if (!kojiName.isEmpty())
        m_tree[0].caption = kojiName;
    QList<QVariantList> rows;
    if (!db.Execute(QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY Level, ViewNo"), {},
                    dao::dbFailOnError, &rows)) {
        ws.Close();
        return false;
    }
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
    Err::Clear();  // a count that failed (0) shows only in a caption nobody sees
    ws.Close();
    return true;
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
            Err::Clear();  // a table either file lacks has nothing to copy: older data files lack some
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
                    Err::Clear();  // a value the target refuses keeps its default; the row still goes in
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
        LogError(QStringLiteral("測点をコピーできませんでした。"));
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
                Err::Clear();  // a field the source lacks, or a value the target refuses, keeps the target's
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
        basErrTrap::ShowErrorMessage();  // (it clears the error it shows)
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
                LogError(QStringLiteral("フォルダ '") + path[i - 1] + QStringLiteral("' をコピーできませんでした。"));
                m_workspace.Rollback();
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
        if (!CopyPhotoData(parent, node.folderId, names, 0))
            return false;
    }
    const QStringList none(5, QString());
    return CopyPhotoData(0, 0, none, 60) && CopyPhotoData(-1, -1, none, 80);
}

QString PhotoDataImport::SourceInside(const QString& subFolder, const QString& name, bool* outside) const {
    *outside = !name.isEmpty() && !PathRule::IsRelativeName(name);
    const QString base = PathRule::FindPath(m_mediaDir + QStringLiteral("/PHOTO/") + subFolder);
    if (base.isEmpty() || name.isEmpty() || *outside)
        return QString();
    const QString joined = PathRule::JoinInside(base, name);
    *outside = joined.isEmpty();  // a link that leads out of the folder
    return joined;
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

QString PhotoDataImport::CopyPictureFiles(const QString& source, const QString& target, bool* inTheWay) {
    const QFileInfo s(source), t(target);
    const QString sourceBase = s.absolutePath() + QLatin1Char('/') + s.completeBaseName();
    const QString targetBase = t.absolutePath() + QLatin1Char('/') + t.completeBaseName();
    QString first;
    QStringList made;
    for (const char* ext : kPictureExtensions) {
        const QString found = PathRule::FindPath(sourceBase + QLatin1String(ext));
        if (found.isEmpty() || !QFileInfo(found).isFile())
            continue;
        // A file of another extension beside the picture is a name of the data file's too: a link
        // among them must not bring in what lies outside the picture's folder.
        if (!PathRule::IsInside(s.absolutePath(), found)) {
            Log(QStringLiteral("ファイル '") + QFileInfo(found).fileName() +
                QStringLiteral("' は提出データの外を指すため、読み込みませんでした。"));
            continue;
        }
        const QString to = targetBase + QLatin1String(ext);
        QString why;
        if (m_written.Copy(found, to, &why)) {
            made << to;
            if (first.isEmpty())
                first = QLatin1String(ext);
        } else if (why == FileSteps::SystemReason(EEXIST)) {
            // Another's file under the name: the picture is not stored beside it under its base name.
            Log(QStringLiteral("ファイル ") + found + QStringLiteral(" のコピーに失敗しました。(") +
                QStringLiteral("PHOTO/") + t.absoluteDir().dirName() + QLatin1Char('/') + QFileInfo(to).fileName() +
                QStringLiteral(": ") + why + QLatin1Char(')'));
            for (const QString& copied : std::as_const(made))
                m_written.RemoveFile(copied);
            if (inTheWay)
                *inTheWay = true;
            return QString();
        } else {
            Log(QStringLiteral("ファイル ") + found + QStringLiteral(" のコピーに失敗しました。(") + why +
                QLatin1Char(')'));
        }
    }
    return first;
}

bool PhotoDataImport::CopyPhotoData(qint32 targetFolder, qint32 sourceFolder, const QStringList& names,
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
    if (!source) {
        // The folder's pictures would be missing, and no count would have seen them.
        LogError(QStringLiteral("写真データファイルの写真を読めませんでした。"));
        return false;
    }
    if (source.Eof())
        return true;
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
            Err::Clear();  // what is pending is no failure of this attempt's, which is judged by its number
            added = m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfo (PicInfoID) VALUES (?)"), {id});
            if (!added && Err::Number() != dao::errDuplicateKey)
                break;
        }
        if (!added) {
            LogError(QStringLiteral("写真 ") + QString::number(sourceId) + QStringLiteral(" を追加できませんでした。"));
            continue;
        }
        dao::Recordset row =
            m_targetDb.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo WHERE PicInfoID = ?"), {id});
        if (!row || row.Eof() || !row.Edit()) {
            LogError(QStringLiteral("写真 ") + QString::number(sourceId) + QStringLiteral(" を追加できませんでした。"));
            return false;
        }
        auto copyFile = [&](const QString& sub, const QString& name, const QString& folder, const QString& newBase) {
            Status(QString(), QStringLiteral("'") + name + QStringLiteral("' をコピーしています"));
            QCoreApplication::processEvents();
            QString why;
            if (!m_written.MakeFolder(folder, &why)) {
                Log(QStringLiteral("ファイル '") + name + QStringLiteral("' をコピーできませんでした。(") + why +
                    QLatin1Char(')'));
                return QString();
            }
            bool outside = false;
            const QString from = SourceInside(sub, name, &outside);
            // A name that leads outside its folder is cleared, as the copy of the whole file clears it.
            if (outside) {
                Log(QStringLiteral("ファイル '") + name +
                    QStringLiteral("' は提出データの外を指すため、読み込みませんでした。"));
                return QString();
            }
            bool inTheWay = false;
            const QString ext =
                from.isEmpty() ? QString() : CopyPictureFiles(from, folder + QLatin1Char('/') + newBase, &inTheWay);
            if (inTheWay)
                return QString();  // (named by the copy) the row must not name another's file
            if (ext.isEmpty() && !name.isEmpty())
                Log(QStringLiteral("ファイル '") + name + QStringLiteral("' は見つかりませんでした。"));
            // A picture not found keeps the name it would have had, unless another's file has it.
            const QString stored = newBase + (ext.isEmpty() ? QStringLiteral(".JPG") : ext);
            return ext.isEmpty() && !PathRule::FindPath(folder + QLatin1Char('/') + stored).isEmpty() ? QString()
                                                                                                      : stored;
        };
        const QString photo = QStringLiteral("写真 ") + QString::number(sourceId);
        if (!row.SetValue(QStringLiteral("PicFileName"),
                          copyFile(QStringLiteral("PIC"), Text(source.Value("PicFileName")), picFolder,
                                   QStringLiteral("P") + Digits7(id))))
            LogError(photo + QStringLiteral(" のファイル名を書き込めませんでした。"));
        const QString fig = Text(source.Value("FigFileName"));
        if (!fig.isEmpty() &&
            !row.SetValue(QStringLiteral("FigFileName"),
                          copyFile(QStringLiteral("FIG"), fig, figFolder, FreeName(figFolder, QLatin1Char('F')))))
            LogError(photo + QStringLiteral(" のファイル名を書き込めませんでした。"));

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
            const QString tableLost = photo + QStringLiteral(" の計測表を追加できませんでした。");
            if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTable (%1) VALUES (%2)")
                                        .arg(fields.join(QLatin1Char(',')), marks),
                                    values)) {
                LogError(tableLost);
                tableId = 0;
            }
            QList<QVariantList> tableRows;
            if (tableId != 0 &&
                !m_source.Execute(
                    QStringLiteral("SELECT Komoku, Sekkei, Jissoku FROM tPicInfoTableRow WHERE KanriID = ? "
                                   "ORDER BY ID"),
                    {managedId}, dao::dbFailOnError, &tableRows))
                LogError(tableLost);
            for (const QVariantList& r : tableRows) {
                const qint32 rowId =
                    TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoTableRow"), QStringLiteral("ID"));
                if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTableRow (ID, KanriID, Komoku, Sekkei, "
                                                       "Jissoku) VALUES (?, ?, ?, ?, ?)"),
                                        {rowId, tableId, r.value(0), r.value(1), r.value(2)}))
                    LogError(tableLost);
            }
        } else {
            Err::Clear();  // a file without the table gives no head: the picture has none (id 0)
        }
        auto copy = [&](const char* field) {
            if (!row.SetValue(QString::fromLatin1(field), source.Value(field)))
                Err::
                    Clear();  // a field the source lacks, or a value refused, keeps its default (as the file's own copy would)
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
            LogError(photo + QStringLiteral(" を追加できませんでした。"));
            // The bare row of its id would stand for a photograph that is not there.
            if (!m_targetDb.Execute(QStringLiteral("DELETE FROM tPicInfo WHERE PicInfoID = ?"), {id}))
                Err::Clear();  // the run fails on its count of photographs whatever stays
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
                LogError(photo + QStringLiteral(" の参考図を追加できませんでした。"));
        }
        if (!dra)
            LogError(photo + QStringLiteral(" の参考図を読めませんでした。"));
        for (const char* table : {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"}) {
            const QString t = QString::fromLatin1(table);
            QList<QVariantList> notes;
            if (!m_source.Execute(
                    QStringLiteral("SELECT Note, ViewNo FROM %1 WHERE PicInfoID = ? ORDER BY ViewNo").arg(t),
                    {sourceId}, dao::dbFailOnError, &notes)) {
                LogError(photo + QStringLiteral(" の備考 '") + t + QStringLiteral("' を読めませんでした。"));
                continue;
            }
            for (const QVariantList& note : notes) {
                const qint32 noteId = TaskDb::GetNextId(m_targetDb, t, QStringLiteral("ID"));
                if (!m_targetDb.Execute(
                        QStringLiteral("INSERT INTO %1 (ID, PicInfoID, Note, ViewNo) VALUES (?, ?, ?, ?)").arg(t),
                        {noteId, id, note.value(0), note.value(1)}))
                    LogError(photo + QStringLiteral(" の備考 '") + t + QStringLiteral("' を追加できませんでした。"));
            }
        }
    }
    return true;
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

bool PhotoDataImport::SaveAppliedStandards(dao::Database db, const DvD20::AppliedStandards& record) {
    if (!db)
        return true;
    return db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2")) &&
           db.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)"),
                      {DvD20::TaskSettingsBytes::ToBytes(record), kStandardsComment});
}

bool PhotoDataImport::EnsureWorkRecord(dao::Database db) {
    Err::Clear();  // what is pending is no failure of the count's, which is judged next
    const qint32 rows = TaskDb::CountRecords(db, QStringLiteral("tGYOMU"), QString(), QString());
    if (Err::Number() != 0)
        return false;
    return rows > 0 ||
           db.Execute(QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (1, ?)"), {kWorkPlaceholder});
}

bool PhotoDataImport::CopyWorkInfo() {
    // A list the run could not write is named in the log; the others are still written.
    auto lost = [&](const QString& table) {
        LogError(QStringLiteral("業務情報の表 '") + table + QStringLiteral("' に書き込めませんでした。"));
    };
    // 1. The work record from the first (the last wins) construction record.
    Err::Clear();  // what is pending is no failure of these steps', which are judged by it
    dao::Recordset target = m_targetDb.OpenRecordset(QStringLiteral("tGYOMU"), {}, dao::dbOpenTable);
    dao::Recordset source = m_source.OpenRecordset(QStringLiteral("tManageInfo"), {}, dao::dbOpenSnapshot);
    bool ok = target && source;
    for (; ok && !source.Eof(); source.MoveNext()) {
        ok = target.Eof() ? target.AddNew() && target.SetValue(QStringLiteral("ID"), 1)
                          : target.MoveFirst() && target.Edit();
        if (ok) {
            PhotoTaskSteps::CopyWorkFields(target, source, false);
            ok = target.Update();
        }
    }
    if (!ok)
        lost(QStringLiteral("tGYOMU"));
    // 2 to 9. Each list emptied once both tables are open (or when the source has none), then refilled.
    for (const auto& pair : kWorkTables) {
        const QString targetName = QString::fromLatin1(pair[0]);
        const QString sourceName = QString::fromLatin1(pair[1]);
        if (!m_source.TableDefs().Contains(sourceName)) {
            if (!m_targetDb.Execute(QStringLiteral("DELETE FROM ") + targetName))
                lost(targetName);
            continue;
        }
        dao::Recordset t = m_targetDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        dao::Recordset s = m_source.OpenRecordset(sourceName, {}, dao::dbOpenSnapshot);
        if (!t || !s) {
            lost(targetName);
            continue;
        }
        t = dao::Recordset();
        bool written = m_targetDb.Execute(QStringLiteral("DELETE FROM ") + targetName);
        t = m_targetDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        written = written && t;
        const dao::Fields sourceFields = m_source.TableDefs()[sourceName].Fields();
        const dao::Fields targetFields = m_targetDb.TableDefs()[targetName].Fields();
        for (; written && !s.Eof(); s.MoveNext()) {
            written = t.AddNew();
            for (int f = 0; written && f < sourceFields.Count(); ++f) {
                const dao::Field sf = sourceFields[f];
                if (!targetFields.Contains(sf.Name()))
                    continue;
                QVariant v = s.Value(sf.Name());
                if (IsCounter(sf))
                    v = TaskDb::CountRecords(m_targetDb, targetName, QString(), QString()) + 1;
                else if (sf.Type() == dao::dbLong && !dao::IsNull(v))
                    v = v.toInt();
                if (!t.SetValue(sf.Name(), v))
                    Err::Clear();  // a field that cannot be written keeps its default; the row still goes in
            }
            written = written && t.Update();
        }
        if (!written)
            lost(targetName);
    }
    return true;
}

}  // namespace DvXMLD2
