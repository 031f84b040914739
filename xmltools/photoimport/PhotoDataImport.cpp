#include "xmltools/photoimport/PhotoDataImport.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basRegCtrl2.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "taskdb/FailedCommit.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/PhotoRows.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/mdlDBConvDesign.h"
#include "taskdb/TaskFiles.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoFileCopy.h"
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

// The finding of a file passed over because its name leads out of the photo folder.
QString OutsideNotRead(const QString& shown) {
    return QStringLiteral("ファイル '") + shown +
           QStringLiteral("' は提出データの外を指すため、読み込みませんでした。");
}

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

void PhotoDataImport::LogError(const QString& line, const QString& file) {
    // (The engine's reason names the file by its path: by its place in the task instead.)
    QString reason = Err::Take().Description;
    if (!m_photoRoot.isEmpty())
        reason.replace(m_photoRoot + QLatin1Char('/'), QString());
    if (!m_folderSaveTo.isEmpty())
        reason.replace(m_folderSaveTo + QLatin1Char('/'), QString());
    Log(line + QStringLiteral(" (") + file + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) +
        QLatin1Char(')'));
}

void PhotoDataImport::Fail(const QString& line) {
    MsgBox::Show(line, MsgBox::vbExclamation);
    Log(line);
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
    m_committed = false;
    m_keepMade = false;
    m_completed = Run();
    if (!m_completed)
        m_errorFlag = true;
    // What the run wrote into the databases stays only once committed: the close rolls back the rest.
    bool keepMade = m_committed || m_keepMade;
    m_targetDb = dao::Database();
    m_taskDb = dao::Database();
    m_source = dao::Database();
    if (m_workspace)
        m_workspace.Close();
    m_workspace = dao::Workspace();
    // A new task's mark that stays would show the finished task as never finished: the run fails,
    // and the task goes as a failed run's does.
    if (m_committed && m_newTask && !m_newTask->Succeeded()) {
        Fail(m_newTask->Failure());
        m_completed = false;
        keepMade = false;
    }
    // Let go before the task is.
    m_copy.reset();
    if (!keepMade && m_written.RemoveMade() && m_newTask)
        m_newTask->MadeRemoved();  // what stays in a new task's folder is the user's: no cut-off task
    m_written.Close();
    // An add's copies that no stored photograph names go with its record, held till now for a kill.
    for (const QString& line : m_addRecord.End())
        Note(line);
    if (m_committed && m_swap) {
        // The new photographs take the old ones' places; the old go to the trash. Past the commit a
        // failure leaves the journal to finish the swap at the next open.
        const QString message = m_swap->Finish();
        for (const QString& note : m_swap->Notes())
            Note(note);
        if (!message.isEmpty()) {
            Fail(message);
            m_completed = false;
        }
    }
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
        Fail(refusal);
        return false;
    }
    // The copy's questions, whose すべて無視 holds for the whole run, from the look at the medium on.
    m_copy = std::make_unique<PhotoFileCopy>(
        m_written, QString(), m_owner,
        PhotoFileCopy::Hooks{[this](const QString& text) { Log(text); }, [this](const QString& text) { Fail(text); },
                             [this]() {
                                 Log(QStringLiteral("ユーザーによりImvaraデータの読み込みが中断されました。"));
                                 m_cancelled = true;
                             }});
    // The medium, looked at before the task is touched.
    std::optional<PathRule::ListingScope> listings;
    if (!LookAtMedium(listings))
        return false;

    // 2. The target.
    if (m_target == kTargetNewTask) {
        m_newTask = std::make_unique<DvD20::ImportJournal::NewTask>(m_folderSaveTo, m_madeForRun);
        if (!m_newTask->Start()) {
            Fail(m_newTask->Failure());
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
        // What the task's open would have repaired is no failure of this run's.
        for (const QString& line : repairs)
            Note(line);
        if (!failure.isEmpty()) {
            Fail(failure);
            return false;
        }
        m_photoRoot = m_swap ? m_swap->NewFolder() : m_folderSaveTo;
    }
    QString reason;
    // A folder named by its place in the task: never by the folder a replace builds in.
    const auto notWritten = [&]() {
        Fail(QStringLiteral("保存先のフォルダに書き込めません。読み込みを中止します。 (") +
             reason.replace(m_photoRoot + QLatin1Char('/'), QString()) + QLatin1Char(')'));
        return false;
    };
    if (!m_written.Open(m_photoRoot, {}, &reason) ||
        (m_target == kTargetNewTask && !PhotoTaskSteps::CreateNewTaskFolders(m_written, m_photoRoot, &reason)))
        return notWritten();
    // An add writes into the task in place: what it makes there is recorded before it is made.
    if (m_target == kTargetAdd) {
        if (!m_addRecord.Begin(m_folderSaveTo, &reason)) {
            Fail(reason);
            return false;
        }
        m_written.SetRecord(&m_addRecord);
    }
    m_copy->SetRoot(m_photoRoot);
    if (m_target == kTargetNewTask &&
        !PhotoTaskSteps::CopyTemplateIfMissing(GetDesignTemplateName(),
                                               m_folderSaveTo + QLatin1Char('/') + GetDesignDatabaseName(), &m_written,
                                               &reason)) {
        Log(QStringLiteral("コピー先ファイルを開くことができませんでした。 (") + GetDesignDatabaseName() +
            QStringLiteral(": ") + reason + QLatin1Char(')'));
        return false;
    }
    if (m_target != kTargetAdd) {
        for (const char* sub : {"PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"})
            if (!m_written.MakeFolder(m_photoRoot + QLatin1Char('/') + QLatin1String(sub), &reason))
                return notWritten();
        if (!ConvertDataFile(DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot)))
            return false;
    } else if (!PhotoTaskSteps::CopyTemplateIfMissing(
                   QStringLiteral("photo.tpl"), DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot), &m_written, &reason)) {
        // A task without photographs (one the geology import made) gets its photo database as every
        // other way of making a task makes it; the run's own, it goes when the run fails.
        Log(QStringLiteral("コピー先ファイルを開くことができませんでした。 (") + DvD20::TaskFiles::PhotoDatabaseName() +
            QStringLiteral(": ") + reason + QLatin1Char(')'));
        return false;
    }

    // 3 to 5.
    if (Cancelled())
        return false;
    Progress(5);
    if (!OpenDatabases())
        return false;
    Status(QStringLiteral("Imvaraデータを読み込んでいます..."), QStringLiteral(" "));
    Progress(10);
    // Everything the run writes into the two databases from here on is one transaction: a run that
    // ends before its commit leaves them as they were.
    Err::Clear();  // what is pending is no failure of the transaction's
    if (!m_workspace.BeginTrans()) {
        LogError(QStringLiteral("写真データベースを更新できませんでした。"));
        return false;
    }

    // 6.
    if (m_target == kTargetAdd) {
        // The names the task's picture folders hold are passed over: a file of the user's, or a copy
        // a killed run left, is neither written over nor named by a new row.
        for (const auto& [letter, sub] : {std::pair{'P', "PIC"}, std::pair{'D', "DRA"}, std::pair{'F', "FIG"}}) {
            QSet<QString>& taken = m_takenNames[QLatin1Char(letter)];
            const QDir folder(m_folderSaveTo + QStringLiteral("/PHOTO/") + QLatin1String(sub));
            for (const QString& name :
                 folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                taken.insert(name.section(QLatin1Char('.'), 0, 0).toUpper());
        }
        CopyManageInfo();
        CopySokuten();
        // A merge that stopped half-way leaves pictures out that no count has seen.
        if (!ReadSourceRows() || !JoinFolderTree())
            return false;
        // A photograph the database refused would be missing from a task that looked whole; one whose
        // picture did not arrive has its finding.
        RecordCount counted = m_photos;
        counted.stored += m_passedOver;
        if (counted.Short()) {
            Log(RecordCountFinding(QStringLiteral("写真データファイル"), QFileInfo(m_dataFile).fileName(),
                                   QStringLiteral("写真"), m_photos));
            return false;
        }
    } else if (!CopyWholeFolder() || !DropWhatDidNotArrive()) {
        return false;
    }

    // 7.
    if (!TaskDatabaseSteps())
        return false;

    // 8.
    Progress(100);
    Status(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    return Commit();
}

bool PhotoDataImport::LookAtMedium(std::optional<PathRule::ListingScope>& listings) {
    Status(QString(), QStringLiteral("写真ファイルを確認しています..."));
    // The rows the run takes, from one read of the data file: an add takes the photographs of the
    // folders its merge walks (ten levels deep at most, and those outside any folder), the other ways
    // every photograph.
    Err::Clear();  // what is pending is no failure of the data file's
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = QFileInfo(m_dataFile).isFile() ? ws.OpenDatabase(m_dataFile, false, true) : dao::Database();
    dao::Recordset photos = db && (m_target != kTargetAdd || LoadTree(db))
                                ? db.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo ORDER BY PicInfoID"))
                                : dao::Recordset();
    if (!photos) {
        LogError(QStringLiteral("コピー元ファイルを開くことができませんでした。"), m_dataFile);
        ws.Close();
        return false;
    }
    QSet<qint32> folders{0, -1};
    for (const FolderNode& node : std::as_const(m_tree))
        if (node.parent >= 0 && node.depth - 1 <= kMaxFolderLevel)
            folders.insert(node.folderId);
    // (A field an older data file lacks names no file.)
    const auto text = [](const dao::Recordset& rows, const char* field) {
        const QString value = Text(rows.Value(field));
        Err::Clear();
        return value;
    };
    // A data file without drawings has none to look for; the add says so per photograph.
    QHash<qint32, QStringList> drawingsOf;
    for (dao::Recordset drawings =
             db.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfoDra ORDER BY PicInfoID, ViewNo"));
         drawings && !drawings.Eof(); drawings.MoveNext())
        if (const QString name = text(drawings, "DraFileName"); !name.isEmpty())
            drawingsOf[drawings.Value("PicInfoID").toInt()] << name;
    Err::Clear();
    // Each photograph's picture, then its figure and drawings, each file once.
    struct Named {
        QString sub, name;
        bool picture;
    };
    QList<Named> names;
    for (; !photos.Eof(); photos.MoveNext()) {
        const QVariant folder = photos.Value("FolderID");
        if (m_target == kTargetAdd && (dao::IsNull(folder) || !folders.contains(folder.toInt())))
            continue;
        const QString picture = text(photos, "PicFileName");
        if (picture.isEmpty())
            continue;  // stored by no way: it has no picture to look for
        names.append({QStringLiteral("PIC"), picture, true});
        if (const QString figure = text(photos, "FigFileName"); !figure.isEmpty())
            names.append({QStringLiteral("FIG"), figure, false});
        for (const QString& drawing : drawingsOf.value(photos.Value("PicInfoID").toInt()))
            names.append({QStringLiteral("DRA"), drawing, false});
    }
    Err::Clear();
    photos = dao::Recordset();
    db = dao::Database();
    ws.Close();

    if (!FindPhotoFolder(!names.isEmpty()))
        return false;
    // The photo folder read as it stands now: each of its folders listed once from here on.
    if (!m_photoFolder.isEmpty())
        listings.emplace(PathRule::ListingScope::Looks::Once, m_photoFolder);
    QSet<QString> looked;
    bool pictureThere = true;
    for (const Named& n : std::as_const(names)) {
        // A photograph whose picture was passed over is not stored: its other files are not asked for.
        if (!n.picture && !pictureThere)
            continue;
        const QString key = n.sub + QLatin1Char('/') + n.name;
        if (looked.contains(key)) {
            if (n.picture)
                pictureThere = !m_missing.contains(key) && !m_outside.contains(key);
            continue;
        }
        looked.insert(key);
        if (Cancelled())
            return false;
        if (m_photoFolder.isEmpty()) {
            // Passed over at the disc prompt: each file named, none asked for.
            Log(QStringLiteral("ファイル '") + Shown(n.sub, n.name) + QStringLiteral("' は見つかりませんでした。"));
            m_missing.insert(key);
        } else if (!LookFor(n.sub, n.name)) {
            return false;
        }
        if (n.picture)
            pictureThere = !m_missing.contains(key) && !m_outside.contains(key);
    }
    return true;
}

bool PhotoDataImport::FindPhotoFolder(bool needed) {
    const auto photoFolderIn = [](const QString& folder) {
        const QString photo = PathRule::FindPath(folder + QStringLiteral("/PHOTO"));
        if (!photo.isEmpty() && QFileInfo(photo).isDir())
            return photo;
        // The user may point at the photo folder itself.
        for (const char* sub : {"PIC", "DRA", "FIG"})
            if (const QString found = PathRule::FindPath(folder + QLatin1Char('/') + QLatin1String(sub));
                !found.isEmpty() && QFileInfo(found).isDir())
                return PathRule::RemoveTrailingSeparators(QDir::cleanPath(folder));
        return QString();
    };
    m_photoFolder.clear();
    const QString beside = PathRule::FindPath(m_mediaDir + QStringLiteral("/PHOTO"));
    if (!beside.isEmpty() && QFileInfo(beside).isDir()) {
        m_photoFolder = beside;
        return true;
    }
    if (!needed)
        return true;
    QString path = m_mediaDir;
    for (;;) {
        if (Cancelled())
            return false;
        const PhotoTaskSteps::DiscAnswer answer = PhotoTaskSteps::AskForDisc(
            m_owner,
            QStringLiteral(
                "Imvaraデータの写真フォルダ 'PHOTO' のあるディスクを挿入し [続行] をクリックしてください。\r\n"
                "読み込み元が異なる場合は場所を指定してください。"),
            &path);
        if (answer == PhotoTaskSteps::DiscAnswer::Ignore)
            return true;
        if (answer == PhotoTaskSteps::DiscAnswer::Cancel)
            continue;  // the cancel question comes next
        const QString folder = photoFolderIn(path);
        if (folder.isEmpty())
            continue;
        // Read as the folder beside the data file is: never where it leads into what the run writes.
        const QString refusal =
            PhotoTaskSteps::OwnSourceRefusal(folder, m_folderSaveTo, m_target == kTargetNewTask, true);
        if (refusal.isEmpty()) {
            m_photoFolder = folder;
            return true;
        }
        MsgBox::Show(refusal, MsgBox::vbExclamation, QString(), m_owner ? m_owner->OwnerForm() : nullptr);
    }
}

bool PhotoDataImport::LookFor(const QString& sub, const QString& name) {
    const QString key = sub + QLatin1Char('/') + name;
    bool outside = false;
    QString joined = SourceInside(sub, name, &outside);
    // A name that leads out of the photo folder is never read: asked about as a missing file is.
    if (outside) {
        const PhotoFileCopy::Outcome outcome =
            m_copy->AskOutside(Shown(sub, name), OutsideNotRead(Shown(sub, name)), [&]() {
                joined = SourceInside(sub, name, &outside);
                return outside;
            });
        if (outcome == PhotoFileCopy::Stopped)
            return false;
        if (outcome == PhotoFileCopy::PassedOver) {
            m_outside.insert(key);  // said: not said again when the copy comes to it
            return true;
        }
    }
    // The add copies every file of the picture (PictureFiles, kept for its copy), the other ways the
    // file named.
    QList<QPair<QString, QString>> files;
    if (m_target == kTargetAdd) {
        PictureFilesOf& kept = m_pictureFiles[joined];
        kept.files = PictureFiles(joined, &kept.outside);
        // A file of another extension beside the picture that leads out of the photo folder is asked
        // about too; passed over, it is said here, and the copy leaves it.
        const QString folder = QFileInfo(joined).absolutePath() + QLatin1Char('/');
        bool mended = false;
        for (const QString& other : std::as_const(kept.outside)) {
            const PhotoFileCopy::Outcome outcome =
                m_copy->AskOutside(ShownFile(folder + other), OutsideNotRead(ShownFile(folder + other)),
                                   [&]() { return !PathRule::IsInside(m_photoFolder, folder + other); });
            if (outcome == PhotoFileCopy::Stopped)
                return false;
            mended = mended || outcome == PhotoFileCopy::Found;
        }
        kept.outside.clear();
        if (mended)  // (one that leads out again by then is said when the copy comes to it)
            kept.files = PictureFiles(joined, &kept.outside);
        files = kept.files;
    }
    if (files.isEmpty())
        files.append({joined, QString()});
    for (const auto& [file, ext] : std::as_const(files)) {
        QString there;
        const PhotoFileCopy::Outcome outcome = m_copy->Look(file, ShownFile(file), &there);
        if (outcome == PhotoFileCopy::Stopped)
            return false;
        if (outcome == PhotoFileCopy::PassedOver) {
            if (there.isEmpty())
                m_missing.insert(key);
            else
                m_unreadable.insert(there);
        }
    }
    return true;
}

bool PhotoDataImport::OpenDatabases() {
    // Each named by its place in the task (the data file by its path): never by the folder a replace
    // builds in.
    const auto notOpened = [this](const QString& what, const QString& file) {
        LogError(what, file);
        return false;
    };
    Err::Clear();  // what is pending is no failure of the opens', whose reasons must be their own
    const QString photoPath = DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot);
    m_targetDb = m_workspace.OpenDatabase(photoPath, true, false, PhotoTaskSteps::ConnectText(photoPath));
    if (!m_targetDb)
        return notOpened(QStringLiteral("コピー先ファイルを開くことができませんでした。"),
                         DvD20::TaskFiles::PhotoDatabaseName());
    if (Cancelled())
        return false;
    m_source = m_workspace.OpenDatabase(m_dataFile, true, true, PhotoTaskSteps::ConnectText(m_dataFile));
    if (!m_source)
        return notOpened(QStringLiteral("コピー元ファイルを開くことができませんでした。"), m_dataFile);
    const QString taskPath = m_folderSaveTo + QLatin1Char('/') + GetDesignDatabaseName();
    m_taskDb = m_workspace.OpenDatabase(taskPath, true, false, PhotoTaskSteps::ConnectText(taskPath));
    if (!m_taskDb)
        return notOpened(QStringLiteral("コピー先ファイルを開くことができませんでした。"), GetDesignDatabaseName());
    return true;
}

bool PhotoDataImport::CopyWholeFolder() {
    const QString photoFolder = m_photoFolder;
    QStringList files;
    if (!photoFolder.isEmpty())
        CollectPhotoFiles(files, photoFolder);
    const QString shownFolder = PathRule::FileNameOf(photoFolder);
    for (int i = 0; i < files.size(); ++i) {
        // Passed over when the medium was looked at: not asked about again.
        if (m_unreadable.contains(files[i]))
            continue;
        const QString below = files[i].mid(photoFolder.size());
        const QString target = m_photoRoot + QStringLiteral("/PHOTO") + below;
        Status(QString(),
               QStringLiteral("'") + QFileInfo(target).fileName() + QStringLiteral("' のデータをコピーしています"));
        Progress(10 + (90.0 / files.size()) * (i + 1));
        if (m_copy->Copy(files[i], target, shownFolder + below, QStringLiteral("PHOTO") + below) ==
                PhotoFileCopy::Stopped ||
            Cancelled())
            return false;
    }
    return true;
}

bool PhotoDataImport::DropWhatDidNotArrive() {
    const QString built = m_photoRoot + QStringLiteral("/PHOTO/");
    // Whether a name of the data file is a file of the built folder sub; *outside for one that leads
    // outside it (by its text or through a link), which is never looked for.
    const auto arrived = [&](const char* sub, const QString& name, bool* outside) {
        QString found;
        // (One passed over when the medium was looked at was said then.)
        const bool said = m_outside.contains(QLatin1String(sub) + QLatin1Char('/') + name);
        *outside = said || !PathRule::IsRelativeName(name) ||
                   PathRule::JoinInside(built + QLatin1String(sub), name, &found).isEmpty();
        if (*outside && !said)
            Log(OutsideNotRead(Shown(QLatin1String(sub), name)));
        return !*outside && !found.isEmpty() && QFileInfo(found).isFile();
    };
    const auto failed = [this](const char* table, const char* what) {
        LogError(QStringLiteral("写真データベースの表 '") + QLatin1String(table) + QString::fromUtf8(what));
        return false;
    };
    QList<QVariantList> photos;
    if (!m_targetDb.Execute(
            QStringLiteral("SELECT PicInfoID, PicFileName, FigFileName FROM tPicInfo ORDER BY PicInfoID"), {},
            dao::dbFailOnError, &photos))
        return failed("tPicInfo", "' を読めませんでした。");
    bool outside = false;
    for (const QVariantList& row : photos) {
        const qint32 id = row.value(0).toInt();
        const QString photo = QStringLiteral("写真 ") + QString::number(id);
        const QString picture = Text(row.value(1)), figure = Text(row.value(2));
        if (picture.isEmpty() || !arrived("PIC", picture, &outside)) {
            Log(picture.isEmpty() ? photo + QStringLiteral(" は写真ファイル名がないため、登録しませんでした。")
                                  : PhotoTaskSteps::PhotographNotStored(photo, Shown(QStringLiteral("PIC"), picture)));
            if (!DvD20::PhotoRows::DropPhotograph(m_targetDb, id))
                return failed("tPicInfo", "' に書き込めませんでした。");
            continue;
        }
        if (!figure.isEmpty() && !arrived("FIG", figure, &outside)) {
            Log(PhotoTaskSteps::FigureNotStored(photo, Shown(QStringLiteral("FIG"), figure)));
            if (!m_targetDb.Execute(QStringLiteral("UPDATE tPicInfo SET FigFileName = NULL WHERE PicInfoID = ?"), {id}))
                return failed("tPicInfo", "' に書き込めませんでした。");
        }
    }
    QList<QVariantList> drawings;
    if (!m_targetDb.Execute(QStringLiteral("SELECT ID, PicInfoID, DraFileName FROM tPicInfoDra WHERE DraFileName <> '' "
                                           "ORDER BY PicInfoID, ID"),
                            {}, dao::dbFailOnError, &drawings))
        return failed("tPicInfoDra", "' を読めませんでした。");
    for (const QVariantList& row : drawings) {
        const QString name = Text(row.value(2));
        if (arrived("DRA", name, &outside))
            continue;
        Log(PhotoTaskSteps::DrawingNotStored(QStringLiteral("写真 ") + row.value(1).toString(),
                                             Shown(QStringLiteral("DRA"), name)));
        if (!DvD20::PhotoRows::DropDrawing(m_targetDb, row.value(0).toInt()))
            return failed("tPicInfoDra", "' に書き込めませんでした。");
    }
    return true;
}

bool PhotoDataImport::TaskDatabaseSteps() {
    // A failed upgrade is rolled back and the run goes on with the layout the task had; the log says so.
    Err::Clear();  // what is pending is no failure of the upgrade's
    if (!m_workspace.BeginTrans()) {
        LogError(QStringLiteral("業務データベースを更新できませんでした。"));
    } else if (DvD20::mdlDBConvDesign::ConvertDesignDatabase(m_taskDb)) {
        m_workspace.CommitTrans();
    } else {
        LogError(QStringLiteral("業務データベースを更新できませんでした。"));
        m_workspace.Rollback();
    }
    // A new task without its applied standards would open with every edition 0, one without its
    // work record without the record the task's windows and export start from.
    if (m_target == kTargetNewTask) {
        if (!SaveAppliedStandards(m_taskDb, NewTaskStandards())) {
            LogError(QStringLiteral("適用要領・基準を業務データに書き込めませんでした。"));
            return false;
        }
        if (!EnsureWorkRecord(m_taskDb)) {
            LogError(QStringLiteral("業務情報を業務データに書き込めませんでした。"));
            return false;
        }
    }
    if (m_readKoji)
        CopyWorkInfo();
    return true;
}

bool PhotoDataImport::Commit() {
    // The copies, made without a sync each, are made durable before the rows that name them are
    // committed (a replace's swap makes its folder durable itself).
    if (m_copy->AnyCopied() && !m_swap && !FileCopy::SyncFileSystem(m_photoRoot)) {
        Fail(QStringLiteral("写真ファイルをディスクに書き込めませんでした。読み込みを中止します。 (") +
             FileSteps::SystemReason(errno) + QLatin1Char(')'));
        return false;
    }
    DvD20::ImportJournal::FaultPoint(QStringLiteral("photoimport:copied"));
    // A replace's token is committed with the rows: that commit is the swap's.
    if (m_swap && (!m_swap->Begin({DvD20::TaskFiles::PhotoDatabaseName(), QStringLiteral("PHOTO")}) ||
                   !m_swap->MarkCommit(m_taskDb))) {
        Fail(m_swap->Failure());
        return false;
    }
    // An add's newest photograph (a number no row holds when it stored none), read before its commit:
    // whether it is stored tells, read afresh, whether a commit the engine could not give stands.
    const qint32 newest = m_target == kTargetAdd
                              ? TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID")) -
                                    (m_photos.stored > 0 ? 1 : 0)
                              : 0;
    if (!m_workspace.CommitTrans()) {
        // A new task goes whole, as any failed one does.
        DvD20::ImportJournal::FailedCommit failed(m_workspace, m_target != kTargetNewTask);
        Fail(failed.Failure());
        if (!failed.Undecided())
            return false;
        failed.ReadBack([&](QString& line) {
            return m_swap ? m_swap->Settle(line)
                          : PhotoTaskSteps::AddedPhotographsStored(DvD20::TaskFiles::PhotoDatabaseIn(m_photoRoot),
                                                                   newest, line);
        });
        Log(failed.Holds());
        // A replace's swap that stands is finished as after a commit.
        m_committed = failed.Stands();
        m_keepMade = failed.KeepsMade();
        return false;  // the disc's error is the run's all the same
    }
    m_committed = true;
    DvD20::ImportJournal::FaultPoint(QStringLiteral("photoimport:committed"));
    return true;
}

// ---- The data file's copy ---------------------------------------------------------------------------

bool PhotoDataImport::ConvertDataFile(const QString& target) {
    auto fail = [&](const QString& what, const QString& file) {
        LogError(what, file);
        return false;
    };
    const QString targetName = DvD20::TaskFiles::PhotoDatabaseName();
    QString why;
    if (!PhotoTaskSteps::CopyTemplateIfMissing(QStringLiteral("photo.tpl"), target,
                                               m_written.IsOpen() ? &m_written : nullptr, &why)) {
        Log(QStringLiteral("コピー先ファイルを開くことができませんでした。 (") + targetName + QStringLiteral(": ") +
            why + QLatin1Char(')'));
        return false;
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database out = ws.OpenDatabase(target, true, false);
    dao::Database in = ws.OpenDatabase(m_dataFile, false, true);
    if (!out)
        return fail(QStringLiteral("コピー先ファイルを開くことができませんでした。"), targetName);
    if (!in)
        return fail(QStringLiteral("コピー元ファイルを開くことができませんでした。"), m_dataFile);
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
                return fail(failed, m_dataFile);
            }
        }
        if ((adding && !out.TableDefs().Append(targetDef)) ||
            !out.Execute(QStringLiteral("DELETE FROM ") + Quote(name))) {
            ws.Rollback();
            return fail(failed, m_dataFile);
        }
        QList<QVariantList> rows;
        if (!in.Execute(QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                            Quote(name),
                        {}, dao::dbFailOnError, &rows)) {
            ws.Rollback();
            return fail(failed, m_dataFile);
        }
        const QString insert = QStringLiteral("INSERT INTO ") + Quote(name) + QStringLiteral(" (") +
                               names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                               marks.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const QVariantList& row : rows) {
            if (!out.Execute(insert, row)) {
                ws.Rollback();
                return fail(failed, m_dataFile);
            }
        }
    }
    const bool committed = ws.CommitTrans();
    ws.Close();
    return committed || fail(QStringLiteral("コピー先ファイルを開くことができませんでした。"), targetName);
}

bool PhotoDataImport::LoadPhotoFolderTree() {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = QFileInfo(m_dataFile).isFile() ? ws.OpenDatabase(m_dataFile, false, true) : dao::Database();
    const bool loaded = LoadTree(db);  // (a failure's error stays pending for the caller)
    ws.Close();
    return loaded;
}

bool PhotoDataImport::LoadTree(dao::Database db) {
    m_tree.clear();
    FolderNode root;
    root.caption = QStringLiteral("(工事名称無し)");
    m_tree.append(root);
    if (!db)
        return false;
    const QString kojiName = Text(db.ScalarValue(QStringLiteral("SELECT KojiName FROM tManageInfo LIMIT 1")));
    if (!kojiName.isEmpty())
        m_tree[0].caption = kojiName;
    QList<QVariantList> rows, counts;
    if (!db.Execute(QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY Level, ViewNo"), {},
                    dao::dbFailOnError, &rows))
        return false;
    // Each folder's pictures counted at once: a count a folder would read the whole table each time.
    QHash<qint32, qint32> pictures;
    if (db.Execute(QStringLiteral("SELECT FolderID, COUNT(*) FROM tPicInfo GROUP BY FolderID"), {}, dao::dbFailOnError,
                   &counts))
        for (const QVariantList& row : counts)
            pictures.insert(row.value(0).toInt(), row.value(1).toInt());
    QHash<qint32, int> nodeOf;  // folder id: its node
    for (const QVariantList& row : rows) {
        FolderNode node;
        node.folderId = row.value(0).toInt();
        node.name = Text(row.value(2));
        const qint32 parentId = dao::IsNull(row.value(1)) ? 0 : row.value(1).toInt();
        node.parent = parentId == 0 ? 0 : nodeOf.value(parentId, -1);
        if (node.parent < 0)
            continue;  // its parent is not in the tree: left out with what is below
        node.depth = m_tree[node.parent].depth + 1;
        const qint32 count = pictures.value(node.folderId);
        node.caption = count > 0 ? node.name + QStringLiteral("  (%1)").arg(count) : node.name;
        nodeOf.insert(node.folderId, int(m_tree.size()));
        m_tree.append(node);
    }
    Err::Clear();  // a count that failed (0) shows only in a caption nobody sees
    return true;
}

namespace {

// CollectPhotoFiles below folder; root: the photo folder with its links resolved, read: the folders
// read so far, by the same.
void CollectFilesBelow(QStringList& list, const QString& folder, const QString& root, QSet<QString>& read) {
    QStringList subFolders;
    const QDir dir(folder);
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QCoreApplication::processEvents();
        // A link is followed only as far as the photo folder reaches: what lies outside it is no file
        // of the data file's, however the link leads there.
        if (fi.isSymLink()) {
            const QString target = fi.canonicalFilePath();
            if (target.isEmpty() || (target != root && !PathRule::IsInsideResolved(target, root)))
                continue;
        }
        if (fi.isFile()) {
            list << folder + QLatin1Char('/') + fi.fileName();
        } else if (fi.isDir()) {
            const QString upper = fi.fileName().toUpper();
            if (upper.startsWith(QLatin1Char('.')) || upper == QLatin1String("PICS") || upper == QLatin1String("PICM"))
                continue;
            // (A link back to a folder read already would read it again, without end.)
            if (!read.contains(fi.canonicalFilePath())) {
                read.insert(fi.canonicalFilePath());
                subFolders << fi.filePath();
            }
        }
    }
    for (const QString& sub : subFolders)
        CollectFilesBelow(list, sub, root, read);
}

}  // namespace

void PhotoDataImport::CollectPhotoFiles(QStringList& list, const QString& folder) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return;
    QSet<QString> read{root};
    CollectFilesBelow(list, folder, root, read);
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

QString PhotoDataImport::SourceInside(const QString& subFolder, const QString& name, bool* outside,
                                      QString* found) const {
    QString there;
    *outside = !name.isEmpty() && !PathRule::IsRelativeName(name);
    if (name.isEmpty() || *outside)
        return QString();
    // Without a photo folder (passed over at the disc prompt) every name is a missing file.
    if (m_photoFolder.isEmpty())
        return PathRule::JoinedName(m_mediaDir + QStringLiteral("/PHOTO/") + subFolder, name);
    // Joined to the photo folder, which it must not leave once links are resolved: a PIC, DRA or FIG
    // folder, or a file, that leads out of it is none of the data file's.
    const QString joined = PathRule::JoinInside(m_photoFolder, subFolder + QLatin1Char('/') + name, &there);
    *outside = joined.isEmpty();
    if (found)
        *found = there;
    return joined;
}

QString PhotoDataImport::FreeName(QChar letter, qint64 number) {
    const QSet<QString>& taken = m_takenNames[letter];
    // Names are only ever added: the numbers found taken stay taken, and are not tried again.
    qint64& below = m_takenBelow[letter];
    below = std::max<qint64>(below, 1);
    qint64 n = std::max(number, below);
    while (taken.contains(QString(letter) + Digits7(n)))
        ++n;
    if (number <= below)
        below = n;
    return QString(letter) + Digits7(n);
}

QString PhotoDataImport::Shown(const QString& subFolder, const QString& name) const {
    return QStringLiteral("PHOTO/") + subFolder + QLatin1Char('/') + name;
}

QString PhotoDataImport::ShownFile(const QString& path) const {
    return path.startsWith(m_photoFolder + QLatin1Char('/'))
               ? QStringLiteral("PHOTO/") + path.mid(m_photoFolder.size() + 1)
               : path;
}

QString PhotoDataImport::CopyNamed(const QString& sub, const QString& name, const QString& newBase, QString* shown,
                                   bool* stopped) {
    *stopped = false;
    *shown = Shown(sub, name);
    Status(QString(), QStringLiteral("'") + name + QStringLiteral("' をコピーしています"));
    QCoreApplication::processEvents();
    // Passed over when the medium was looked at (missing, or leading out of it): not asked about again.
    if (m_missing.contains(sub + QLatin1Char('/') + name) || m_outside.contains(sub + QLatin1Char('/') + name))
        return QString();
    bool outside = false;
    const QString from = SourceInside(sub, name, &outside);
    if (outside) {  // (led out of the photo folder since the look)
        Log(OutsideNotRead(*shown));
        return QString();
    }
    const QString stored =
        CopyPictureFiles(from, m_folderSaveTo + QStringLiteral("/PHOTO/") + sub + QLatin1Char('/') + newBase, stopped);
    if (!stored.isEmpty())
        m_takenNames[newBase.at(0)].insert(newBase.toUpper());
    return stored;
}

QList<QPair<QString, QString>> PhotoDataImport::PictureFiles(const QString& source, QStringList* outside) const {
    const QFileInfo s(source);
    const QString sourceBase = s.absolutePath() + QLatin1Char('/') + s.completeBaseName();
    QList<QPair<QString, QString>> files;  // found, extension of the copy
    const QString named = PathRule::FindPath(source);
    bool namedListed = false;
    // (Most extensions are missing: the folder as listed tells, as it tells which are files.)
    for (const char* ext : kPictureExtensions) {
        const QString found = PathRule::FindOneOfMany(sourceBase + QLatin1String(ext));
        if (found.isEmpty() || !PathRule::IsFile(found))
            continue;
        namedListed = namedListed || found == named;
        // A file of another extension beside the picture is a name of the data file's too: a link
        // among them must not bring in what lies outside the photo folder.
        if (!PathRule::IsInside(m_photoFolder, found)) {
            *outside << QFileInfo(found).fileName();
            continue;
        }
        files.append({found, QLatin1String(ext)});
    }
    if (!named.isEmpty() && !namedListed && PathRule::IsFile(named))
        files.append({named, s.suffix().isEmpty() ? QString() : QLatin1Char('.') + s.suffix()});
    return files;
}

QString PhotoDataImport::CopyPictureFiles(const QString& source, const QString& target, bool* stopped) {
    *stopped = false;
    const QFileInfo s(source), t(target);
    const QString targetBase = t.absolutePath() + QLatin1Char('/') + t.completeBaseName();
    // As they were found when the medium was looked at, if they were.
    PictureFilesOf kept = m_pictureFiles.take(source);
    if (kept.files.isEmpty())
        kept.files = PictureFiles(source, &kept.outside);
    QList<QPair<QString, QString>> files = kept.files;
    const QStringList& outside = kept.outside;
    for (const QString& name : std::as_const(outside))
        Log(OutsideNotRead(ShownFile(s.absolutePath() + QLatin1Char('/') + name)));
    // A file passed over as unreadable when the medium was looked at is not asked about again.
    const qsizetype found = files.size();
    files.removeIf([this](const QPair<QString, QString>& file) { return m_unreadable.contains(file.first); });
    // None there: the file named is missing, and asked about as such (a retry copies it once it is
    // put back).
    if (found == 0)
        files.append({source, s.suffix().isEmpty() ? QString() : QLatin1Char('.') + s.suffix().toUpper()});
    QString first;
    for (const auto& [file, ext] : std::as_const(files)) {
        const QString to = targetBase + ext;
        const QString stored = to.startsWith(m_photoRoot + QLatin1Char('/')) ? to.mid(m_photoRoot.size() + 1) : to;
        const PhotoFileCopy::Outcome outcome = m_copy->Copy(file, to, ShownFile(file), stored);
        if (outcome == PhotoFileCopy::Stopped) {
            *stopped = true;
            return QString();
        }
        if (outcome == PhotoFileCopy::Copied && first.isEmpty())
            first = QFileInfo(to).fileName();
    }
    return first;
}

bool PhotoDataImport::ReadSourceRows() {
    // The tables a data file may lack or hold in another shape are said per photograph, as before.
    const auto read = [this](KeyedRows& rows, const char* table, const char* key, const char* order, QString* unread) {
        Err::Clear();  // what is pending is no failure of this read's
        if (rows.Open(m_source, QLatin1String(table), QLatin1String(key), QLatin1String(order)))
            return true;
        const QString reason = Err::Take().Description;
        if (unread)
            *unread = reason.isEmpty() ? QStringLiteral("?") : reason;
        return false;
    };
    if (!read(m_sourcePhotos, "tPicInfo", "FolderID", "ViewNo", nullptr)) {
        // The pictures would be missing, and no count would have seen them.
        Log(QStringLiteral("写真データファイルの写真を読めませんでした。"));
        return false;
    }
    read(m_sourceDrawings, "tPicInfoDra", "PicInfoID", "ViewNo", &m_drawingsUnread);
    // A file without measurement tables gives its photographs none.
    read(m_sourceHeads, "tPicInfoTable", "ID", "ID", nullptr);
    read(m_sourceTableRows, "tPicInfoTableRow", "KanriID", "ID", &m_tableRowsUnread);
    for (int t = 0; t < 4; ++t)
        read(m_sourceNotes[t], DvD20::PhotoRows::kNoteTables[t], "PicInfoID", "ViewNo", &m_notesUnread[t]);
    m_targetHasTables = m_targetDb.TableDefs().Contains(QStringLiteral("tPicInfoTable"));
    Err::Clear();  // (said per photograph where it matters)
    return true;
}

bool PhotoDataImport::CopyPhotoData(qint32 targetFolder, qint32 sourceFolder, const QStringList& names,
                                    double progressBase) {
    QString rtf[5];
    for (int k = 0; k < 5; ++k) {
        ChangeRichProperty(&m_box, kFolderFontId1 + k, kPrintFontTypeB, names.value(k));
        rtf[k] = mdlRichText::GetRichText(&m_box);
    }
    const qint32 startViewNo = CountFolderPictures(targetFolder);
    const long total = m_sourcePhotos.Count(sourceFolder);
    if (total == 0)
        return true;
    const dao::Recordset& source = m_sourcePhotos.Rows();
    m_photos.held += qint32(total);
    // The new rows, each added whole: a photograph's row never stands without its values.
    dao::Recordset row = m_targetDb.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo WHERE PicInfoID IS NULL"));
    if (!row) {
        LogError(QStringLiteral("写真データベースの表 'tPicInfo' を開けませんでした。"));
        return false;
    }
    qint32 viewNo = startViewNo;
    for (long n = 1; n <= total; ++n) {
        if (progressBase > 0)
            Progress(progressBase + 20.0 * n / total);
        if (Cancelled())
            return false;
        if (!m_sourcePhotos.Seek(sourceFolder, n - 1)) {
            LogError(QStringLiteral("写真データファイルの写真を読めませんでした。"));
            return false;
        }
        const qint32 sourceId = source.Value("PicInfoID").toInt();
        const QString photo = QStringLiteral("写真 ") + QString::number(sourceId);
        qint32 id = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"));

        // The picture first: a photograph is stored only with its picture in the task, under a name
        // no file of the task's holds.
        bool stopped = false;
        QString shown;
        const QString picName = Text(source.Value("PicFileName"));
        const QString picture = picName.isEmpty() ? QString()
                                                  : CopyNamed(QStringLiteral("PIC"), picName,
                                                              FreeName(QLatin1Char('P'), id), &shown, &stopped);
        if (stopped)
            return false;
        if (picture.isEmpty()) {
            Log(picName.isEmpty() ? photo + QStringLiteral(" は写真ファイル名がないため、登録しませんでした。")
                                  : PhotoTaskSteps::PhotographNotStored(photo, shown));
            ++m_passedOver;
            continue;
        }
        QString figure;
        if (const QString fig = Text(source.Value("FigFileName")); !fig.isEmpty()) {
            figure = CopyNamed(QStringLiteral("FIG"), fig, FreeName(QLatin1Char('F')), &shown, &stopped);
            if (stopped)
                return false;
            if (figure.isEmpty())
                Log(PhotoTaskSteps::FigureNotStored(photo, shown));
        }

        // The measurement table's head and rows.
        qint32 tableId = 0;
        const QVariant managedId = source.Value("ManagedTableID");
        const qint32 headId = dao::IsNull(managedId) ? 0 : managedId.toInt();
        if (m_sourceHeads.IsOpen() && m_targetHasTables) {
            // The run alone writes the task: the next key is the last one added + 1.
            if (m_nextTableId == 0)
                m_nextTableId = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoTable"), QStringLiteral("ID"));
            tableId = m_nextTableId;
            QStringList fields{QStringLiteral("ID")};
            dao::Params values{tableId};
            const bool hasHead = !dao::IsNull(managedId) && m_sourceHeads.Seek(headId, 0);
            const dao::Recordset& head = m_sourceHeads.Rows();
            const int ids[3] = {kTableItemFontId, kTableDesignFontId, kTableMeasuredFontId};
            const char* const prefixes[3] = {"km", "sk", "js"};
            for (int c = 0; c < 3; ++c) {
                const QString p = QLatin1String(prefixes[c]);
                PrintFont font;
                quint32 colour = 0;
                if (hasHead) {
                    font.name = Text(head.Value(p + QStringLiteral("FontName")));
                    font.size = head.Value(p + QStringLiteral("FontSize")).toDouble();
                    font.bold = head.Value(p + QStringLiteral("Bold")).toBool();
                    font.italic = head.Value(p + QStringLiteral("Italic")).toBool();
                    font.underline = head.Value(p + QStringLiteral("Underline")).toBool();
                    colour = quint32(head.Value(p + QStringLiteral("ForeColor")).toLongLong());
                } else {
                    // The settings' fonts, read once a run.
                    if (!m_defaultFontsRead) {
                        for (int k = 0; k < 3; ++k)
                            if (!GetRegFontSetting(&m_defaultFonts[k], &m_defaultColours[k], ids[k], kPrintFontTypeB))
                                GetRegFontSetting(&m_defaultFonts[k], &m_defaultColours[k], 0, 0);
                        m_defaultFontsRead = true;
                    }
                    font = m_defaultFonts[c];
                    colour = m_defaultColours[c];
                }
                fields << p + QStringLiteral("FontName") << p + QStringLiteral("FontSize") << p + QStringLiteral("Bold")
                       << p + QStringLiteral("Italic") << p + QStringLiteral("Underline")
                       << p + QStringLiteral("ForeColor");
                values << font.name << font.size << font.bold << font.italic << font.underline << qint32(colour);
            }
            Err::Clear();  // a font field the source lacks gives the column's default
            const QString marks = QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(','));
            const QString tableLost = photo + QStringLiteral(" の計測表を追加できませんでした。");
            if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTable (%1) VALUES (%2)")
                                        .arg(fields.join(QLatin1Char(',')), marks),
                                    values)) {
                LogError(tableLost);
                tableId = 0;
            } else {
                ++m_nextTableId;
            }
            if (tableId != 0 && !m_sourceTableRows.IsOpen())
                Log(tableLost + QStringLiteral(" (") + m_tableRowsUnread + QLatin1Char(')'));
            const dao::Recordset& tableRows = m_sourceTableRows.Rows();
            const long rowCount = tableId != 0 && !dao::IsNull(managedId) ? m_sourceTableRows.Count(headId) : 0;
            for (long r = 0; r < rowCount && m_sourceTableRows.Seek(headId, r); ++r) {
                const qint32 rowId =
                    TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfoTableRow"), QStringLiteral("ID"));
                if (!m_targetDb.Execute(QStringLiteral("INSERT INTO tPicInfoTableRow (ID, KanriID, Komoku, Sekkei, "
                                                       "Jissoku) VALUES (?, ?, ?, ?, ?)"),
                                        {rowId, tableId, tableRows.Value("Komoku"), tableRows.Value("Sekkei"),
                                         tableRows.Value("Jissoku")}))
                    LogError(tableLost);
            }
        }

        // The photograph's row, with all its values at once; a duplicate key takes a fresh id, a few
        // times.
        auto copy = [&](const char* field) {
            if (!row.SetValue(QString::fromLatin1(field), source.Value(field)))
                Err::
                    Clear();  // a field the source lacks, or a value refused, keeps its default (as the file's own copy would)
        };
        const auto fill = [&](qint32 picInfoId) {
            row.SetValue(QStringLiteral("PicInfoID"), picInfoId);
            row.SetValue(QStringLiteral("SerialNo"), QString::number(picInfoId));
            row.SetValue(QStringLiteral("PicFileName"), picture);
            if (!figure.isEmpty())
                row.SetValue(QStringLiteral("FigFileName"), figure);
            row.SetValue(QStringLiteral("ViewNo"), viewNo + 1);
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
        };
        bool added = false;
        QString why;
        for (int attempt = 0; attempt <= kDuplicateRetries && !added; ++attempt) {
            if (attempt > 0)
                id = TaskDb::GetNextId(m_targetDb, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"));
            Err::Clear();  // what is pending is no failure of this attempt's, which is judged by its number
            added = row.AddNew();
            if (added) {
                fill(id);
                added = row.Update();
            }
            if (added)
                break;
            const Err::Record error = Err::Take();
            why = error.Description;
            row.CancelUpdate();
            Err::Clear();  // (a row not begun has nothing to cancel)
            if (error.Number != dao::errDuplicateKey)
                break;
        }
        if (!added) {
            // The run fails on its count of photographs: the copies go with it.
            Log(photo + QStringLiteral(" を追加できませんでした。") +
                (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
            continue;
        }
        ++viewNo;
        ++m_photos.stored;

        // Accompanying drawings, each stored only with its file, and the note lines.
        const dao::Recordset& dra = m_sourceDrawings.Rows();
        const long drawings = m_sourceDrawings.Count(sourceId);
        for (long d = 0; d < drawings && m_sourceDrawings.Seek(sourceId, d); ++d) {
            QString draName = Text(dra.Value("DraFileName"));
            if (!draName.isEmpty()) {
                draName = CopyNamed(QStringLiteral("DRA"), draName, FreeName(QLatin1Char('D')), &shown, &stopped);
                if (stopped)
                    return false;
                if (draName.isEmpty()) {
                    Log(PhotoTaskSteps::DrawingNotStored(photo, shown));
                    continue;
                }
            }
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
        if (!m_sourceDrawings.IsOpen())
            Log(photo + QStringLiteral(" の参考図を読めませんでした。 (") + m_drawingsUnread + QLatin1Char(')'));
        for (int t = 0; t < 4; ++t) {
            const QString table = QLatin1String(DvD20::PhotoRows::kNoteTables[t]);
            if (!m_sourceNotes[t].IsOpen()) {
                Log(photo + QStringLiteral(" の備考 '") + table + QStringLiteral("' を読めませんでした。 (") +
                    m_notesUnread[t] + QLatin1Char(')'));
                continue;
            }
            const dao::Recordset& notes = m_sourceNotes[t].Rows();
            const long lines = m_sourceNotes[t].Count(sourceId);
            for (long l = 0; l < lines && m_sourceNotes[t].Seek(sourceId, l); ++l) {
                const qint32 noteId = TaskDb::GetNextId(m_targetDb, table, QStringLiteral("ID"));
                if (!m_targetDb.Execute(
                        QStringLiteral("INSERT INTO %1 (ID, PicInfoID, Note, ViewNo) VALUES (?, ?, ?, ?)").arg(table),
                        {noteId, id, notes.Value("Note"), notes.Value("ViewNo")}))
                    LogError(photo + QStringLiteral(" の備考 '") + table +
                             QStringLiteral("' を追加できませんでした。"));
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
    dao::Recordset target = m_taskDb.OpenRecordset(QStringLiteral("tGYOMU"), {}, dao::dbOpenTable);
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
            if (!m_taskDb.Execute(QStringLiteral("DELETE FROM ") + targetName))
                lost(targetName);
            continue;
        }
        dao::Recordset t = m_taskDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        dao::Recordset s = m_source.OpenRecordset(sourceName, {}, dao::dbOpenSnapshot);
        if (!t || !s) {
            lost(targetName);
            continue;
        }
        t = dao::Recordset();
        bool written = m_taskDb.Execute(QStringLiteral("DELETE FROM ") + targetName);
        t = m_taskDb.OpenRecordset(targetName, {}, dao::dbOpenTable);
        written = written && t;
        const dao::Fields sourceFields = m_source.TableDefs()[sourceName].Fields();
        const dao::Fields targetFields = m_taskDb.TableDefs()[targetName].Fields();
        for (; written && !s.Eof(); s.MoveNext()) {
            written = t.AddNew();
            for (int f = 0; written && f < sourceFields.Count(); ++f) {
                const dao::Field sf = sourceFields[f];
                if (!targetFields.Contains(sf.Name()))
                    continue;
                QVariant v = s.Value(sf.Name());
                if (IsCounter(sf))
                    v = TaskDb::CountRecords(m_taskDb, targetName, QString(), QString()) + 1;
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
