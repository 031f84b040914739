#include "xmltools/export/CExportXML.h"

#include "platform/base/CaseFold.h"
#include "platform/base/Contract.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXmlTextFile.h"
#include "common/ComponentFactory.h"
#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/RunTempFolder.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "taskdb/ExportRun.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/CopyQueue.h"
#include "xmltools/export/IStyleSheet.h"
#include "xmltools/shared/TargetFolder.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace DvXMLD2 {

using DeliveryXml::Edition;
using DeliveryXml::Part;
using DeliveryXml::Writer;
namespace TaskDb = DvD20::mdlDBAccess;
namespace StandardCode = DvD20::StandardCode;

namespace {

CExportXML::DriveProbes DefaultProbes() {
    CExportXML::DriveProbes p;
    p.DriveType = [](const QString& path) { return basFileIO::GetDriveType(path); };
    // Only the space an ordinary user may write counts (not the blocks kept for the superuser).
    p.FreeBytes = [](const QString& path) {
        return static_cast<qint64>(basFileIO::GetDiskAvailableBytes(path).value_or(0));
    };
    p.IsReady = [](const QString& path) { return basFileIO::IsDriveReady(path); };
    p.SectorSize = [](const QString& path) { return basFileIO::GetSectorSize(path); };
    return p;
}

CExportXML::DriveProbes& Probes() {
    static CExportXML::DriveProbes probes = DefaultProbes();
    return probes;
}

// Makes what the run wrote at path durable: through the target, never through a link put in place of
// one of its folders, unless a test stands in for the sync; false with the reason.
bool SyncWritten(TargetFolder& target, const QString& path, QString* reason) {
    if (!Probes().Sync)
        return target.Sync(path, reason);
    if (Probes().Sync(path))
        return true;
    if (reason)
        *reason = FileSteps::SystemReason(EIO);  // a stand-in says nothing of why
    return false;
}

// The medium's index file is written under this name in its folder, then given its own once the
// run's claim is gone: a finished medium holds no mark of the run, and one whose run was killed just
// before it was finished holds this one.
const QString kPendingIndex = QStringLiteral(".dvexport-index");

// Whether folder holds an index a run wrote under kPendingIndex and never named: a file, no link,
// holding an XML document as the run writes it. A file of the name holding anything else is the
// user's, no mark.
bool HoldsPendingIndex(const QString& folder) {
    const QFileInfo info(folder + QLatin1Char('/') + kPendingIndex);
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile file(info.filePath());
    return file.open(QIODevice::ReadOnly) && file.read(5) == "<?xml";
}

// Whether the entries of the target hold a killed run's index not yet named: in the target itself, or
// in one of the divided mode's disc folders ("DISK1", ...), where the last disc's index is named after
// the run's claim is gone.
bool HoldsAKilledRunsIndex(const QString& target, const QStringList& entries) {
    static const QRegularExpression disc(QStringLiteral("^DISK[1-9][0-9]*$"));
    for (const QString& name : entries) {
        if (name == kPendingIndex) {
            if (HoldsPendingIndex(target))
                return true;
            continue;
        }
        const QFileInfo folder(target + QLatin1Char('/') + name);
        if (disc.match(name).hasMatch() && folder.isDir() && !folder.isSymLink() &&
            HoldsPendingIndex(folder.filePath()))
            return true;
    }
    return false;
}

// The run's work files are written whole through the file steps, which say the system's reason.
bool WriteWorkFile(const QString& path, const QByteArray& bytes, QString* reason) {
    return FileSteps::Write(path, bytes, reason);
}

const qint64 kNoDivideCapacity = 1000000000000LL;
const qint64 kFolderEntrySize = 2048;

const QString kNoRoom = QStringLiteral("保存先にデータが収まらないため、提出データの作成を中断します。");
const QString kCannotWriteDisc =
    QStringLiteral("ディスクに書き込みできません。\r\n\r\n書き込み保護されている場合は、書き込み可能な状態にしてディ"
                   "スクを挿入し直してください。");

// The style-sheet extension set: each file and the folder of the medium's root it goes into.
const char* const kExtSet[6][2] = {{"Menu.htm", ""},      {"Autorun.inf", ""},   {"Menu1.htm", "XSLS"},
                                   {"Menu2.htm", "XSLS"}, {"INDEX.XSL", "XSLS"}, {"INDEX2.XSL", "XSLS"}};

qint64 SizeOf(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QString Fold(const QString& text) { return CaseFold::ToCaseFolded(text); }

// The cancel flag of the owner and its answers are read with the caller's state of the database layer
// current, so that whatever the owner runs meanwhile sees the user's task.
struct CallerScope {
    explicit CallerScope(TaskDb::State& caller) : scope(caller) {}
    TaskDb::StateScope scope;
};

}  // namespace

// ---- One run -----------------------------------------------------------------------------------------

struct CExportXML::Run {
    struct DocPart {
        std::unique_ptr<DocumentWriter> writer;
        Edition edition;
        QString folder;   // on the medium, e.g. "REPORT" or "SURVEY/KITEN"
        QString xmlName;  // e.g. "REPORT.XML"
        QString word;     // the part's word in the failure message
        qint32 category = 0;
        QString temp;
        bool hasXml = false;
        bool namesInTask = false;  // its files are named by their place in the task folder (photographs)
    };
    struct GeoPart {
        std::unique_ptr<GeologyWriter> writer;
        Edition edition;
        QString folder;
        QString xmlName;
        qint32 category = 0;
        qint32 threshold = 2;
        QString temp;
        bool hasXml = false;
    };

    CExportXML& x;
    TaskDb::State& caller;
    // The run's steps, in the order Execute takes them: each begins where the one before it ended
    // (a data check skips the size test), and every run, however it ends, ends with its clean-up.
    enum class Phase {
        Created,
        Prepared,
        Measured,    // the capacity of a medium is known
        SizeTested,  // no delivered file is larger than a medium
        Placed,      // every file has its medium; used holds each medium's space
        IndexWritten,
        Copied,
        CleanedUp
    };
    Phase phase = Phase::Created;
    // Private, and held by a lock of its own while the run lives, so that the next open or export
    // removes it when the run was killed.
    RunTempFolder tempDir{DvD20::ExportRun::TempFolderPrefix()};
    // The management files are built in the private folder and copied to the medium from there:
    // they are scratch, written without waiting for the disk.
    DvXml::ScratchFolder scratch{tempDir.IsValid() ? tempDir.Path() : QString(), &WriteWorkFile};
    int tempCounter = 0;

    DvD20::AppliedStandards codes;
    bool discMode = false;
    bool divide = false;
    qint64 capacity = 0;
    QString saveFolder;
    QString kojiFolder;
    QString designPath;
    // The database the writers read and write their delivered names back into: the task's own, or,
    // when the task cannot be written, a copy in the private folder that goes with the run.
    QString writtenDatabase;
    // The folder that takes the list of delivered files: the task folder, or the private folder when
    // the task folder cannot be written.
    QString fileListFolder;
    // The folder the boring exchange files are written into when the task's own BORING/DATA cannot
    // take them: in the private folder, from which the medium (and a data check's copy) takes them.
    // Empty: the task's own.
    QString exchangeFolder;
    // A part the task holds could not be prepared: the run ends before anything is written.
    bool partFailed = false;
    // The folder the medium is written into (the disc in the drive, in disc mode), claimed for the run;
    // everything below it is written through it, and what the run made there is removed again when
    // the run fails.
    TargetFolder target;

    std::unique_ptr<DocumentWriter> indexWriter;
    Edition indexEdition;
    QString indexTemp;
    DocPart report, drawing, photo, survey, surveyDocs;
    DocPart results[6];
    std::unique_ptr<GeologyWriter> boringData;
    GeoPart boring, corePic, groundTest, resultList, otherFiles;

    // Placement.
    qint32 n = 1;
    QList<qint64> used;  // used[m - 1]
    qint64 indexSetSize = 0;
    bool partPlaced = false;
    QSet<QString> takenTargets;  // folded "m#resolved target"
    QSet<QString> runSources;    // folded resolved sources of every writer
    QString resolvedKoji;
    QStringList indexTempFiles;
    QSet<QString> foldersThere;  // folders of the target made or found by the run
    QHash<QString, QString> resolvedFolders;
    QHash<QString, QString> resolvedSources;

    // The task's databases stay open for the whole run, as they are while the main program holds the
    // task: every open and close of a writer then shares that connection instead of reading the
    // file's layout afresh.
    dao::Workspace keepWorkspace;
    QList<dao::Database> keptOpen;
    dao::Database KeepOpen(const QString& path) {
        if (!QFileInfo(path).isFile())
            return {};
        if (!keepWorkspace)
            keepWorkspace = dao::DBEngine::CreateWorkspace();
        if (!keepWorkspace)
            return {};
        dao::Database db = keepWorkspace.OpenDatabase(path, false, true);
        if (db)
            keptOpen.append(db);
        Err::Clear();  // one not kept open is opened by each writer, which tells its own failure
        return db;
    }
    // The task database, opened once for the whole run and read by every writer of it.
    dao::Database taskDatabase;
    template <class WriterPointer>
    void HandTask(const WriterPointer& writer) {
        writer->SetTaskFolder(kojiFolder);
        if (writtenDatabase != designPath)
            writer->SetTaskDatabase(writtenDatabase);
        if (taskDatabase)
            writer->ShareTaskDatabase(taskDatabase);
    }
    void ReleaseKept() {
        for (dao::Database& db : keptOpen)
            db.Close();
        keptOpen.clear();
        if (keepWorkspace)
            keepWorkspace.Close();
        keepWorkspace = dao::Workspace();
        Err::Clear();  // closing read-only connections: nothing of the run is lost
    }

    // A target's path with the links of its folders resolved (the target itself is replaced, never
    // followed, by the copy's rename); each folder is resolved once.
    QString ResolvedTarget(const QString& path) {
        const QString clean = QDir::cleanPath(path);
        const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return PathRule::Resolved(clean);
        return ResolvedFolder(clean.left(slash)) + clean.mid(slash);
    }
    QString ResolvedFolder(const QString& folder) {
        auto it = resolvedFolders.find(folder);
        if (it == resolvedFolders.end())
            it = resolvedFolders.insert(folder, PathRule::Resolved(folder));
        return *it;
    }
    // A source's path with its links resolved: its folder resolved once for all its files, the file
    // itself only looked up in its folder's listing to see whether it is a link; each source is
    // resolved once.
    QString ResolvedSource(const QString& path) {
        auto it = resolvedSources.find(path);
        if (it != resolvedSources.end())
            return *it;
        const QString clean = QDir::cleanPath(path);
        const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
        QString resolved;
        if (slash > 0 && IsPlainEntry(clean.left(slash), clean.mid(slash + 1)))
            resolved = ResolvedFolder(clean.left(slash)) + clean.mid(slash);
        else
            resolved = PathRule::Resolved(clean);
        return *resolvedSources.insert(path, resolved);
    }
    // Whether name is in folder and is no symbolic link: the folder is read once.
    QHash<QString, QHash<QString, bool>> folderEntries;  // entry -> no link
    bool IsPlainEntry(const QString& folder, const QString& name) {
        auto listed = folderEntries.find(folder);
        if (listed == folderEntries.end()) {
            QHash<QString, bool> entries;
            PathRule::ReadFolderEntries(folder, [&](const QString& entry, bool link) { entries.insert(entry, !link); });
            listed = folderEntries.insert(folder, entries);
        }
        return listed->value(name, false);
    }
    // The program's own DTD and style sheet folder, resolved once.
    QString resolvedKkd;
    const QString& ResolvedKkd() {
        if (resolvedKkd.isEmpty())
            resolvedKkd = PathRule::Resolved(DefineFolder() + QStringLiteral("/KKD"));
        return resolvedKkd;
    }

    // Lets go of the target (a finished disc, or one refused): the folders known there go with it.
    void CloseTarget() {
        target.Close();
        foldersThere.clear();
    }
    // A folder of the target made where it is missing, through the target (never through a link);
    // false, with the reason, when it cannot be.
    bool EnsureFolder(const QString& folder, QString* reason = nullptr) {
        if (foldersThere.contains(folder))
            return true;
        if (!target.MakeFolder(folder, reason))
            return false;
        foldersThere.insert(folder);
        return true;
    }
    // The copies into the target: each a new file, never one written over.
    CopyQueue::Copier TargetCopier() {
        return [this](const QString& source, const QString& file, QString* reason, QString* failed) {
            return target.Copy(source, file, reason, failed);
        };
    }
    // The syncs of the copies, through the target.
    CopyQueue::Sync TargetSyncer() {
        return [this](const QString& path, QString* reason) { return SyncWritten(target, path, reason); };
    }

    // Copies made ahead. Into a folder (no disc, one medium, no data check), each part's files are
    // copied as soon as the part is prepared, while the next parts are read. The placement that
    // follows decides as ever what the medium holds; the copy phase takes over the copy made ahead of
    // each file it lists from the same source. A copy it does not take is removed, and so is every
    // copy made ahead when the run ends before its copy phase: the folder is left as it was found.
    struct AheadCopy {
        QString target;
        QString source;
        int ticket = -1;
        qint64 size = 0;
        bool settled = false;  // taken by the copy phase, or removed by it for another copy
    };
    std::unique_ptr<CopyQueue> aheadCopies;
    // By target as the placement compares them (links resolved, folded): one copy ahead a name.
    QHash<QString, AheadCopy> ahead;
    QHash<QString, QString> aheadKeys;  // target -> its key in ahead
    qint64 aheadRoom = 0;               // what the copies made ahead may still take
    bool copyPhaseBegun = false;

    Run(CExportXML& owner, TaskDb::State& callerState) : x(owner), caller(callerState) {}
    ~Run() {
        DV_ASSERT(phase == Phase::CleanedUp,
                  "a run ends through its clean-up, which removes its copies made ahead and its private folder");
    }

    // ---- owner calls ----
    void Progress(float p) {
        if (!x.m_owner)
            return;
        CallerScope scope(caller);
        x.m_owner->UpdateProgress(p);
    }
    void Status(const QString& a, const QString& b) {
        if (!x.m_owner)
            return;
        CallerScope scope(caller);
        x.m_owner->UpdateStatus(a, b);
    }
    bool AskCancel() {
        if (!x.m_owner)
            return false;
        CallerScope scope(caller);
        return x.m_owner->QuestionCancel();
    }
    void SetCanceled() {
        if (!x.m_owner)
            return;
        CallerScope scope(caller);
        x.m_owner->SetCanceled(true);
    }
    void Yield() {
        CallerScope scope(caller);
        QCoreApplication::processEvents();
    }
    // True: the run ends.
    bool CancelPoint() {
        Yield();
        return AskCancel();
    }
    // The user cancelled a disc or medium prompt: the owner is told, then asked whether the run ends
    // (true).
    bool UserStops() {
        SetCanceled();
        return AskCancel();
    }
    int Box(const QString& text, int buttons, const QString& title) {
        CallerScope scope(caller);
        const bool hourglass = QApplication::overrideCursor() != nullptr;
        if (hourglass)
            QApplication::restoreOverrideCursor();
        const int answer = MsgBox::Show(text, buttons, title, dynamic_cast<QWidget*>(x.m_owner));
        if (hourglass)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    }

    void Message(const QString& text) { x.m_errorLogs.Add(0, 0, 0, kTextFinding, text); }
    void CopyMessages(CErrorLogs& logs) {
        for (const auto& record : logs) {
            if (!record)
                continue;
            x.m_errorLogs.Add(0, 0, 0, record->ErrType(), record->ShownMessage());
        }
    }
    void FailedMessage(const QString& word) {
        partFailed = true;
        Message(word + QStringLiteral("の提出データを作成できませんでした。"));
    }
    // A medium without a part the task holds is no delivery, though it would look like one: the run
    // ends before anything is written (true then).
    bool StopsForAFailedPart() {
        if (!partFailed)
            return false;
        Message(QStringLiteral("作成できなかったデータがあるため、提出データの作成を中断します。"));
        return true;
    }

    // A new empty file in the run's private folder; empty when none can be made, which is said with
    // the file and the system's reason (the run ends).
    QString MakeTemp() {
        if (!tempDir.IsValid())
            return QString();
        const QString path = tempDir.FilePath(QStringLiteral("~tm%1.TMP").arg(++tempCounter));
        QString reason;
        if (FileSteps::Create(path, &reason))
            return path;
        Message(QStringLiteral("作業用ファイル ") + path +
                QStringLiteral(" を作成できなかったため、提出データの作成を中断します。") + Reason(reason));
        return QString();
    }
    static QString Reason(const QString& reason) {
        return reason.isEmpty() ? QString() : QLatin1Char('(') + reason + QLatin1Char(')');
    }
    // A management file a writer could not save into its work file: both named, with the system's
    // reason. A writer that failed before it wrote (no document) has said why itself.
    void SaveFailedMessage(const QString& temp, const QString& xmlName) {
        const QString reason = scratch.Failure(temp);
        if (!reason.isEmpty())
            Message(xmlName + QStringLiteral(" を作業用ファイル ") + temp +
                    QStringLiteral(" に書き込めませんでした。") + Reason(reason));
    }

    QString KKD(const QString& name) const { return DefineFolder() + QStringLiteral("/KKD/") + name; }
    QString XSLD(const QString& name) const { return DefineFolder() + QStringLiteral("/XSLD/") + name; }

    // The writer of the kind, made by its class name as the library registers it.
    template <typename T>
    std::unique_ptr<T> Make(Writer kind) {
        T* writer = ComponentFactory::CreateAs<T>(QStringLiteral("DvXMLD2.") + DeliveryXml::WriterClass(kind));
        Err::Clear();  // an absent writer is skipped without a message
        return std::unique_ptr<T>(writer);
    }

    void ApplyStyleSheet(DocumentWriter& writer) {
        if (auto* styled = dynamic_cast<IStyleSheet*>(&writer))
            styled->SetExportStyleSheet(x.m_exportStyleSheet);
    }

    DeliveryXml::Options EditionOptions() const {
        DeliveryXml::Options o;
        o.exportStyleSheetEx = x.m_exportStyleSheetEx;
        o.exportPhoto04DTD = x.m_exportPhoto04DTD;
        return o;
    }

    // Picks a document part's edition and writer and names its folder, its file and its word.
    void StartDocPart(DocPart& part, Part kind, qint32 code, const QString& folder, const QString& xmlName,
                      const QString& word, qint32 category) {
        part.edition = DeliveryXml::EditionFor(kind, code, EditionOptions());
        part.writer = Make<DocumentWriter>(part.edition.writer);
        part.folder = folder;
        part.xmlName = xmlName;
        part.word = word;
        part.category = category;
    }
    // Hands a document writer the run's settings: its edition code, the data-check mode, the target
    // (to the writers that name delivered files by it), the task and the style-sheet choice.
    void SetUpWriter(DocumentWriter& writer, qint32 code, bool givesSaveFolder) {
        writer.SetStandardType(code);
        writer.SetDataCheck(x.m_dataCheck);
        if (givesSaveFolder)
            writer.SetSaveFolder(saveFolder);
        HandTask(&writer);
        ApplyStyleSheet(writer);
    }
    // The name of the index guideline, to the writers of the editions that carry it; the others keep
    // their own.
    void HandUpperStandardName(DocumentWriter& writer, Part kind, qint32 code) {
        const QString name = DeliveryXml::UpperStandardName(kind, code, codes.IndexD);
        if (!name.isEmpty())
            writer.SetUpperStandardName(name);
    }
    // Shows the next step and its progress; false when the user has cancelled.
    bool Step(const QString& status, float progress) {
        Status(QString(), status);
        Progress(progress);
        return !CancelPoint();
    }

    bool Execute();
    bool Prepare();
    void TakeTask();
    void BringTaskUpToDate();
    bool KeepWritesBeside();
    void KeepTaskOpen();
    bool JudgeTarget();
    QString TakeTarget();
    QString TakeDisc();
    bool PrepareIndex();
    bool PrepareReport();
    bool PrepareDrawing();
    bool PreparePhoto();
    bool PrepareSurvey();
    bool PrepareSurveyResults();
    bool PrepareSurveyDocs();
    bool PrepareGeology();
    void PrepareBoringData();
    void HandExchangeFolder(GeologyWriter& writer);
    bool PrepareDocPart(DocPart& part, const QString& noDataText,
                        const std::function<void(DocumentWriter&)>& beforeSave = {});
    bool PrepareGeoPart(GeoPart& part, const QString& noDataText, bool alwaysSave, const QString& word);
    bool Capacity();
    bool SizeTest();
    bool Place();
    bool Fit(qint64 need);
    void OpenMedium(qint64 firstFile);
    QString Root(qint32 m) const;
    void ListSet(const QString& root, const QString& folder, const QString& dtd, const QString& xmlTemp,
                 const QString& xmlName, const QString& styleSource, const QString& styleName, qint32 category,
                 qint32 medium, bool countDtd, bool countXml, bool countStyle);
    void FolderEntry(const QString& root, const QString& folder, qint32 category, qint32 medium);
    bool Acceptable(const QString& target, const QString& listedName, const QString& source, qint32 medium);
    bool PlaceDocPart(DocPart& part, bool setsPlaced);
    bool PlacePhoto();
    bool PlaceSurveyDocs();
    bool PlaceGeoPart(GeoPart& part, bool isBoring);
    void NameOnlyWhatIsPlaced();
    bool WriteIndexFiles();

    // The copies of one medium, queued in the list's order; each that failed is said in that order
    // once they are done.
    struct MediumCopies {
        explicit MediumCopies(CopyQueue& q) : queue(q) {}
        CopyQueue& queue;
        struct Outcome {
            int ticket;      // -1: failed before its copy
            QString name;    // the target, as the message names it
            QString reason;  // why it failed before its copy
        };
        QList<Outcome> outcomes;
        QHash<QString, QString> queued;  // target -> source
        bool complete = true;            // no copy of the medium failed
    };
    qint32 copiesHandled = 0;  // entries of the list handled, over all media, for the progress
    bool Copy();
    bool AcceptDisc(qint32 m, const QString& indexPath);
    QString DiscRefusal(qint32 m, const QString& indexPath, qint64 free);
    bool AcceptFolder(qint32 m, const QString& root);
    bool IgnoreShortRoom();
    void QueueIndexSet(MediumCopies& copies, const QString& root);
    void QueueCopy(MediumCopies& copies, const QString& source, const QString& file);
    bool QueueMediumFiles(MediumCopies& copies, qint32 m);
    void QueueDeliveredFile(MediumCopies& copies, const CFile& entry);
    void SayCopies(MediumCopies& copies);
    bool MakeMedium(qint32 m, const QString& root, const QString& indexPath, bool complete);
    void SettleFileList(DvXml::SyncBatch& fileListLog, bool written);
    bool CopyOne(const QString& source, const QString& file, const QString& shownName);
    void StartAhead();
    void CopyAhead(const CFiles& files, bool taskRelative);
    // A document part's files, once it was prepared with its management file.
    void CopyAhead(const DocPart& part) {
        if (part.writer && part.hasXml)
            CopyAhead(part.writer->Files(), part.namesInTask);
    }
    qint64 AheadBytesWritten() const;
    void RemoveAhead(bool all);
    QString AheadKey(const QString& target) {
        const auto known = aheadKeys.constFind(target);
        return known != aheadKeys.cend() ? *known : Fold(ResolvedTarget(target));
    }
    void EndAhead();
    bool SyncFolder(const QString& folder);
    bool SyncFolders(const QString& root, qint32 m);
    void Cleanup();
};

QString CExportXML::Run::Root(qint32 m) const {
    if (discMode || !divide)
        return saveFolder;
    return saveFolder + QStringLiteral("/DISK") + QString::number(m);
}

bool CExportXML::Run::Execute() {
    DV_ASSERT(phase == Phase::Created, "a run is executed once");
    x.m_errorLogs.Clear();
    x.m_deliveryFiles.Clear();
    x.m_mediaCount = 0;
    if (!Prepare() || StopsForAFailedPart())
        return false;
    phase = Phase::Prepared;
    if (!Capacity())
        return false;
    phase = Phase::Measured;
    if (!x.m_dataCheck && !SizeTest())
        return false;
    phase = Phase::SizeTested;
    if (!Place() || StopsForAFailedPart())
        return false;
    phase = Phase::Placed;
    if (!WriteIndexFiles())
        return false;
    phase = Phase::IndexWritten;
    if (!Copy())
        return false;
    phase = Phase::Copied;
    return true;
}

// ---- Copies made ahead -------------------------------------------------------------------------------

void CExportXML::Run::StartAhead() {
    if (x.m_dataCheck || discMode || divide)
        return;
    // Neither the task nor the program's definitions lie in the folder or hold it: no file the run
    // reads can be one a copy made ahead writes.
    const auto apart = [](const QString& a, const QString& b) {
        return a != b && !PathRule::IsInsideResolved(a, b) && !PathRule::IsInsideResolved(b, a);
    };
    const QString resolvedSave = PathRule::Resolved(saveFolder);
    if (resolvedSave.isEmpty() || !apart(resolvedSave, resolvedKoji) || !apart(resolvedSave, ResolvedKkd()))
        return;
    // At most half the free space: a folder that may be short of room is left to the copy phase's test
    // of it, which asks the user before anything is copied.
    aheadRoom = Probes().FreeBytes(saveFolder) / 2;
    if (aheadRoom <= 0)
        return;
    aheadCopies = std::make_unique<CopyQueue>(TargetCopier(), 0, TargetSyncer(), CopyQueue::Room::Any);
}

// Queues the copies of a prepared part's files that the placement will take as they stand: files of
// the task, each to its own name inside the medium's folder, while the free space holds them.
void CExportXML::Run::CopyAhead(const CFiles& files, bool taskRelative) {
    if (!aheadCopies)
        return;
    const QString root = Root(1);
    for (const auto& f : files) {
        if (!f)
            continue;
        const QString source = taskRelative && f->SrcFileName.isEmpty() ? kojiFolder + f->FileName : f->SrcFileName;
        const QString target = root + f->FileName;
        if (source.isEmpty() || aheadKeys.contains(target) ||
            !PathRule::IsInsideResolved(ResolvedSource(source), resolvedKoji))
            continue;
        const QString resolvedTarget = ResolvedTarget(target);
        const QString key = Fold(resolvedTarget);
        if (!PathRule::IsInsideResolved(resolvedTarget, ResolvedFolder(root)) || ahead.contains(key))
            continue;
        if (f->FileLen > aheadRoom) {
            aheadRoom = -1;  // the rest waits for the copy phase and its test of the free space
            return;
        }
        aheadRoom -= f->FileLen;
        const QString folder = QFileInfo(target).path();
        if (EnsureFolder(folder)) {
            ahead.insert(key, {target, source, aheadCopies->Add(source, target), f->FileLen});
            aheadKeys.insert(target, key);
        }
    }
}

qint64 CExportXML::Run::AheadBytesWritten() const {
    qint64 bytes = 0;
    for (const AheadCopy& copy : ahead)
        if (aheadCopies->Succeeded(copy.ticket))
            bytes += copy.size;
    return bytes;
}

// Removes the copies made ahead that the medium does not keep (all: every one of them, and the
// folders made for them), once no copy is under way; a folder goes only when the run made it and
// nothing is left in it.
void CExportXML::Run::RemoveAhead(bool all) {
    aheadCopies->Cancel();
    const bool anyLeft =
        all || std::any_of(ahead.cbegin(), ahead.cend(), [](const AheadCopy& copy) { return !copy.settled; });
    if (!anyLeft)
        return;
    QSet<QString> listedFolders;  // folders the medium holds
    if (!all) {
        for (const auto& entry : x.m_deliveryFiles)
            if (entry)
                for (QString f = entry->SrcFileName.isEmpty() ? entry->FileName : QFileInfo(entry->FileName).path();
                     f.size() > saveFolder.size() && !listedFolders.contains(f); f = QFileInfo(f).path())
                    listedFolders.insert(f);
    }
    QSet<QString> folders;
    for (const AheadCopy& copy : std::as_const(ahead)) {
        if (!all && copy.settled)
            continue;
        target.RemoveFile(copy.target);
        for (QString f = QFileInfo(copy.target).path(); f.size() > saveFolder.size() && !listedFolders.contains(f);
             f = QFileInfo(f).path())
            folders.insert(f);
    }
    QStringList deepestFirst(folders.begin(), folders.end());
    std::stable_sort(deepestFirst.begin(), deepestFirst.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(deepestFirst))
        if (target.RemoveFolder(folder))
            foldersThere.remove(folder);
}

// The copy phase is done with the copies made ahead (or the run ends): what the medium does not
// keep goes, all of it when the copy phase never began.
void CExportXML::Run::EndAhead() {
    if (!aheadCopies)
        return;
    RemoveAhead(!copyPhaseBegun);
    aheadCopies.reset();
    ahead.clear();
    aheadKeys.clear();
}

// ---- Step 0 and step 1: preparation ------------------------------------------------------------------

// The task is taken, brought up to date and kept open, and the target judged; then each part's
// writer is made, builds its document and saves it to a temporary file, so that the part's size is
// known. Each part begins with its status and a cancel point.
bool CExportXML::Run::Prepare() {
    // Every step of the run works in its private folder.
    if (!tempDir.IsValid()) {
        Message(QStringLiteral("作業用のフォルダを ") + QDir::tempPath() +
                QStringLiteral(" に作成できなかったため、提出データの作成を中断します。") + Reason(tempDir.Failure()));
        return false;
    }
    TakeTask();
    BringTaskUpToDate();
    if (!KeepWritesBeside())
        return false;
    KeepTaskOpen();
    if (!JudgeTarget())
        return false;
    return PrepareIndex() && PrepareReport() && PrepareDrawing() && PreparePhoto() && PrepareSurvey() &&
           PrepareSurveyDocs() && PrepareGeology();
}

// The task's folder and the target.
void CExportXML::Run::TakeTask() {
    kojiFolder = PathRule::RemoveTrailingSeparators(x.m_kojiFolder);
    saveFolder = PathRule::RemoveTrailingSeparators(x.m_saveFolder);
    designPath = DvD20::TaskFiles::DatabaseIn(kojiFolder);
    writtenDatabase = designPath;
    fileListFolder = kojiFolder;
    resolvedKoji = PathRule::Resolved(kojiFolder);
}

// The task is opened and closed again through the library's database layer, as the main program
// opens a task, for what the open does to its files: it finishes or rolls back an import that died in
// the task (the journal's recovery), upgrades a task database of an older layout, and stores the
// applied standards in their normal form (a code outside its list replaced). The editions are then
// read from the file as it now stands. A task the open refuses or cannot change (a live import holds
// it, its file is write-protected) is read as it stands.
void CExportXML::Run::BringTaskUpToDate() {
    TaskDb::InitDatabaseEngine(false);
    // The normal form the open made of the record is taken: a task that cannot be written keeps its
    // record as it stands, and is exported in the editions its writable twin would be.
    std::optional<DvD20::AppliedStandards> opened;
    if (TaskDb::OpenTask(kojiFolder)) {
        opened = TaskDb::GetAppliedStandards();
        TaskDb::CloseTask();
    }
    TaskDb::ReleaseDatabases();
    codes = opened ? *opened : TaskDb::ReadTaskStandards(kojiFolder);
    // The reading shows its own failure; the open before it leaves the task as it was when it cannot
    // bring it up to date.
    Err::Clear();
    // A geology code the open could not store in its normal form is taken as that form has it.
    if (codes.Boring != StandardCode::Boring2002 && codes.Boring != StandardCode::Boring2003)
        codes.Boring = StandardCode::Boring2003;
}

// A task that cannot be written (its database write-protected, as after a copy off a disc, or its
// folder on a file system mounted read-only) is exported whole all the same: what the run writes back
// into the task (the delivered names, the report files' dates) goes into a copy of its database in the
// run's private folder, and the list of delivered files there too when the task folder cannot take
// it. Both go with the run. False, with the reason said, when the copy cannot be made: nothing is
// written then.
bool CExportXML::Run::KeepWritesBeside() {
    if (!QFileInfo(kojiFolder).isWritable())
        fileListFolder = tempDir.Path();
    if (!QFileInfo(designPath).isFile() || !TaskDb::IsWriteProtectedDatabase(designPath))
        return true;
    const QString copy = tempDir.FilePath(DvD20::TaskFiles::DatabaseName());
    // The copy keeps the original's mode: it is made writable for the run.
    QFile original(designPath);
    QFile made(copy);
    if (!original.copy(copy) || !made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        Message(QStringLiteral("業務データファイル ") + designPath +
                QStringLiteral(" は書き込みが禁止されているため、作業用の複製を作成しようとしましたが、"
                               "作成できませんでした。提出データの作成を中断します。") +
                Reason(original.error() != QFileDevice::NoError ? original.errorString() : made.errorString()));
        return false;
    }
    writtenDatabase = copy;
    return true;
}

// The task's databases, kept open for the run once the task is up to date: a database opened before
// the recovery would go on reading the file the recovery replaced (an import's photo database).
void CExportXML::Run::KeepTaskOpen() {
    taskDatabase = KeepOpen(writtenDatabase);
    if (x.m_exportPhoto)
        KeepOpen(DvD20::TaskFiles::PhotoDatabaseIn(kojiFolder));
}

// Disc mode and division, and the folder the medium is written into; the copies made ahead begin.
bool CExportXML::Run::JudgeTarget() {
    Yield();
    Status(QStringLiteral("提出データ作成の準備をしています..."), QStringLiteral(" "));
    Progress(0);
    // A fixed disk, or a drive whose kind is unknown, is written as a folder; any other drive as a
    // disc. A data check writes into a private temporary folder: never disc mode.
    const int driveType = Probes().DriveType(saveFolder);
    discMode = !x.m_dataCheck && driveType != basFileIO::DriveKind::Unknown && driveType != basFileIO::DriveKind::Fixed;
    qint32 userDivide = 0;
    if (x.m_owner) {
        CallerScope scope(caller);
        userDivide = x.m_owner->UserDivide();
    }
    divide = mdlXMLExport::IsDivideMedia(userDivide != 0, saveFolder);
    // A link that leads nowhere is no folder to make: the user is told what it is.
    const QFileInfo saveInfo(saveFolder);
    if (saveInfo.isSymLink() && !saveInfo.exists()) {
        Message(QStringLiteral("保存先 ") + saveFolder +
                QStringLiteral(" は、存在しないフォルダへのリンクです (リンク先: ") + saveInfo.symLinkTarget() +
                QStringLiteral(")。提出データの作成を中断します。"));
        return false;
    }
    // A disc is taken when it is inserted.
    if (!discMode) {
        const QString refusal = TakeTarget();
        if (!refusal.isEmpty()) {
            Message(refusal);
            return false;
        }
        // A medium is written into an empty folder only: files of an earlier medium left beside it
        // would be delivered with it though no management file lists them. The folder is claimed
        // first, so no other run counts it empty meanwhile; the claim's mark is the run's own.
        QStringList entries =
            QDir(saveFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.removeAll(TargetFolder::ClaimName());
        if (!x.m_dataCheck && !entries.isEmpty()) {
            // A killed run's mark (its claim, or its index not yet named) says what the rest is.
            const bool cutOff = target.ClaimTakenOver() || HoldsAKilledRunsIndex(saveFolder, entries);
            Message(saveFolder +
                    (cutOff
                         ? QStringLiteral(" には途中で中断された提出データの作成が残したファイル/フォルダがあります。"
                                          "\r\nフォルダの中は空でないといけません。中身を確かめて削除してから、"
                                          "やり直してください。")
                         : QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないと"
                                          "いけません。")));
            return false;
        }
    }
    StartAhead();
    return true;
}

// The save folder taken as the run's target: made where it is missing (with the folders above it
// that are missing, and those the caller made for this run, as the run's own), opened and claimed.
// Empty when it is; otherwise why not, for the user (what was made for it is gone again). A disc that
// cannot be written is told as such, for the user to insert another.
QString CExportXML::Run::TakeTarget() {
    QString reason;
    QString refusal;
    if (!target.Open(saveFolder, x.m_madeFolders, &reason)) {
        refusal = discMode
                      ? kCannotWriteDisc
                      : QStringLiteral("保存先のフォルダ ") + saveFolder +
                            QStringLiteral(" を作成できなかったため、提出データの作成を中断します。") + Reason(reason);
    } else {
        QString detail;
        switch (target.TakeClaim(RunLock::ThisRun(QStringLiteral("提出データの作成 ") + kojiFolder), &detail)) {
        case TargetFolder::Claim::Taken:
            DvD20::ImportJournal::FaultPoint(QStringLiteral("export:claimed"));
            return QString();
        case TargetFolder::Claim::Busy:
            refusal = QStringLiteral("保存先のフォルダ ") + saveFolder +
                      QStringLiteral(" には別の提出データの作成が書き込んでいるため、使用できません。作成が終わってから"
                                     "やり直してください: ") +
                      detail;
            break;
        case TargetFolder::Claim::Foreign:
            refusal =
                QStringLiteral("保存先のフォルダにある '") + saveFolder + QLatin1Char('/') + TargetFolder::ClaimName() +
                QStringLiteral("' がファイルではない (フォルダ、リンクまたはパイプ) ため、提出データを作成できません。"
                               "この項目を削除してからやり直してください。");
            break;
        case TargetFolder::Claim::NotAMark:
            refusal = QStringLiteral("保存先のフォルダにある '") + saveFolder + QLatin1Char('/') +
                      TargetFolder::ClaimName() +
                      QStringLiteral("' は提出データの作成が使うファイルではないため、提出データを作成できません。"
                                     "このファイルを別の場所に移してからやり直してください。");
            break;
        case TargetFolder::Claim::Failed:
            refusal = discMode
                          ? kCannotWriteDisc
                          : QStringLiteral("保存先のフォルダ ") + saveFolder +
                                QStringLiteral(" に書き込めないため、提出データの作成を中断します。") + Reason(detail);
            break;
        }
    }
    target.RemoveMade();
    CloseTarget();
    return refusal;
}

// Disc mode: the disc in the drive taken as the target, unless it is already; empty when it is,
// otherwise why not, for the user.
QString CExportXML::Run::TakeDisc() {
    if (target.IsOpen())
        return QString();
    return TakeTarget();
}

// The index, always: without its index file the medium would be useless, so a failure ends the run.
bool CExportXML::Run::PrepareIndex() {
    if (!Step(QStringLiteral("業務管理データ作成の準備をしています"), 0))
        return false;
    indexEdition = DeliveryXml::EditionFor(Part::Index, codes.IndexD, EditionOptions());
    indexWriter = Make<DocumentWriter>(indexEdition.writer);
    bool indexOk = false;
    if (indexWriter) {
        // The 2004 index names the folders of the parts delivered.
        if (indexEdition.writer == Writer::Index03) {
            indexWriter->SetExportReport(x.m_exportReport);
            indexWriter->SetExportDrawing(x.m_exportDrawing);
            indexWriter->SetDrawingStandardType(codes.Drawing);
            indexWriter->SetExportPhoto(x.m_exportPhoto);
            indexWriter->SetExportSurvey(x.m_exportSurvey);
            indexWriter->SetExportBoring(x.m_exportBoring);
        }
        SetUpWriter(*indexWriter, codes.IndexD, false);
        indexOk = indexWriter->CreateXMLDoc();
        indexTemp = MakeTemp();
        if (indexTemp.isEmpty())
            return false;
        if (indexOk && !indexWriter->SaveXMLDoc(indexTemp)) {
            indexOk = false;
            SaveFailedMessage(indexTemp, indexEdition.xmlFile);
        }
        CopyMessages(indexWriter->ErrorLogs());
    }
    if (!indexOk) {
        Message(QStringLiteral("業務管理ファイルの提出データを作成できませんでした。"));
        return false;
    }
    return true;
}

bool CExportXML::Run::PrepareReport() {
    if (!Step(QStringLiteral("報告書データ作成の準備をしています"), 5))
        return false;
    if (!x.m_exportReport)
        return true;
    StartDocPart(report, Part::Report, codes.IndexD, QStringLiteral("REPORT"), QStringLiteral("REPORT.XML"),
                 QStringLiteral("報告書"), 1);
    if (!report.writer)
        return true;
    SetUpWriter(*report.writer, codes.IndexD, false);
    return PrepareDocPart(report,
                          QStringLiteral("報告書のデータがないため、報告書の提出データは作成されませんでした。"));
}

bool CExportXML::Run::PrepareDrawing() {
    if (!Step(QStringLiteral("図面データ作成の準備をしています"), 10))
        return false;
    if (!x.m_exportDrawing)
        return true;
    StartDocPart(drawing, Part::Drawing, codes.Drawing, QStringLiteral("DRAWING"), QStringLiteral("DRAWING.XML"),
                 QStringLiteral("図面"), 2);
    if (!drawing.writer)
        return true;
    HandUpperStandardName(*drawing.writer, Part::Drawing, codes.Drawing);
    SetUpWriter(*drawing.writer, codes.Drawing, true);
    return PrepareDocPart(drawing, QStringLiteral("図面のデータがないため、図面の提出データは作成されませんでした。"));
}

// The photographs: their own database, their files named by their place in the task folder, and
// media sizes the placement sets once it knows them.
bool CExportXML::Run::PreparePhoto() {
    if (!Step(QStringLiteral("写真データ作成の準備をしています..."), 15))
        return false;
    if (!x.m_exportPhoto)
        return true;
    StartDocPart(photo, Part::Photo, codes.Photo, QStringLiteral("PHOTO"), QStringLiteral("PHOTO.XML"),
                 QStringLiteral("写真管理"), 3);
    photo.namesInTask = true;
    DocumentWriter* w = photo.writer.get();
    if (!w)
        return true;
    if (photo.edition.writer == Writer::Photo02) {
        w->SetPortal(true);
        w->SetMediaInfo(x.m_mediaInfo);
    } else if (photo.edition.writer == Writer::Photo03) {
        HandUpperStandardName(*w, Part::Photo, codes.Photo);
        // The newer DTD is a choice of the 2006 edition alone.
        w->SetExportPhoto04DTD(codes.Photo == StandardCode::Photo2006 && x.m_exportPhoto04DTD);
    }
    w->SetStandardType(codes.Photo);
    w->SetDataCheck(x.m_dataCheck);
    w->SetDatabaseFile(DvD20::TaskFiles::PhotoDatabaseIn(kojiFolder));
    ApplyStyleSheet(*w);
    return PrepareDocPart(photo, QStringLiteral("写真データがないため、写真管理の提出データは作成されませんでした。"),
                          [this](DocumentWriter& writer) {
                              if (!divide)
                                  return;
                              writer.SetFirstMediaSize(0);
                              writer.SetMediaSize(0);
                              CallerScope scope(caller);
                              writer.SetSectorSize(x.m_owner ? x.m_owner->SectorSize() : 0);
                          });
}

// The survey information, then its six results whenever its writer could be made, with data or
// without.
bool CExportXML::Run::PrepareSurvey() {
    if (!Step(QStringLiteral("測量情報データ作成の準備をしています"), 20))
        return false;
    if (!x.m_exportSurvey)
        return true;
    StartDocPart(survey, Part::Survey, codes.Survey, QStringLiteral("SURVEY"), QStringLiteral("SURVEY.XML"),
                 QStringLiteral("測量情報"), 4);
    if (!survey.writer)
        return true;
    HandUpperStandardName(*survey.writer, Part::Survey, codes.Survey);
    SetUpWriter(*survey.writer, codes.Survey, true);
    return PrepareDocPart(survey, QStringLiteral("測量情報のデータがない、または測量成果情報のデータがないため、"
                                                 "測量情報の提出データは作成されませんでした。")) &&
           PrepareSurveyResults();
}

bool CExportXML::Run::PrepareSurveyResults() {
    static const struct {
        const char* name;
        const char* folder;
        const char* file;
    } kResults[6] = {{"基準点測量", "SURVEY/KITEN", "SURV_KTN.XML"}, {"水準測量", "SURVEY/SUIJUN", "SURV_SJN.XML"},
                     {"地形測量", "SURVEY/CHIKEI", "SURV_CHI.XML"},  {"路線測量", "SURVEY/ROSEN", "SURV_RSN.XML"},
                     {"河川測量", "SURVEY/KASEN", "SURV_KSN.XML"},   {"用地測量", "SURVEY/YOUCHI", "SURV_YCH.XML"}};
    for (int i = 0; i < 6; ++i) {
        const QString word = QStringLiteral("測量成果情報-") + QString::fromUtf8(kResults[i].name);
        Yield();
        if (!Step(word + QStringLiteral("データ作成の準備をしています"), 25 + 3 * i))
            return false;
        DocPart& r = results[i];
        StartDocPart(r, Part::SurvResult, codes.Survey, QString::fromLatin1(kResults[i].folder),
                     QString::fromLatin1(kResults[i].file), word, 5);
        if (!r.writer)
            continue;
        r.writer->SetSurvResultType(i);
        SetUpWriter(*r.writer, codes.Survey, true);
        if (!PrepareDocPart(r, word + QStringLiteral("のデータがないため、") + word +
                                   QStringLiteral("の提出データは作成されませんでした。")))
            return false;
    }
    return true;
}

// The survey documents: files of their own, no XML file.
bool CExportXML::Run::PrepareSurveyDocs() {
    if (!Step(QStringLiteral("ドキュメントファイルのデータ作成の準備をしています"), 45))
        return false;
    if (!x.m_exportSurvey)
        return true;
    surveyDocs.writer = Make<DocumentWriter>(Writer::SurveyDocFiles);
    surveyDocs.word = QStringLiteral("測量のドキュメントファイル");
    surveyDocs.folder = QStringLiteral("SURVEY/DOC");
    surveyDocs.category = 4;
    DocumentWriter* w = surveyDocs.writer.get();
    if (!w)
        return true;
    w->SetStandardType(codes.Survey);
    w->SetDataCheck(x.m_dataCheck);
    w->SetSaveFolder(saveFolder);
    HandTask(w);
    const bool ok = w->CreateDOCFiles();
    if (!ok)
        FailedMessage(surveyDocs.word);
    CopyMessages(w->ErrorLogs());
    if (!ok)
        surveyDocs.writer.reset();
    else
        CopyAhead(w->Files(), false);
    return true;
}

// The geology: the boring exchange files, then the five geology parts with a management file each.
bool CExportXML::Run::PrepareGeology() {
    if (!Step(QStringLiteral("地質情報データ作成の準備をしています"), 50))
        return false;
    if (x.m_exportBoring)
        PrepareBoringData();
    // The boring exchange files are made at the step's 50: the progress stays there, never back.
    if (CancelPoint())
        return false;
    static const struct {
        GeoPart Run::*part;
        Part kind;
        const char* folder;
        qint32 category;
        const char* status;  // nullptr: the part goes on under the status before it
        int progress;
        const char* noData;  // nullptr: no message for a part without data
        bool alwaysSave;
        const char* word;  // the part's word in the failure message
    } kSteps[] = {
        {&Run::boring, Part::Boring, "BORING", 6, nullptr, 0,
         "地質情報のデータがないため、地質情報の提出データは作成されませんでした。", false, "地質情報"},
        {&Run::corePic, Part::CorePic, "BORING/PIC", 7, "コア写真データ作成の準備をしています", 50,
         "コア写真のデータがないため、コア写真の提出データは作成されませんでした。", false, "コア写真"},
        {&Run::groundTest, Part::GroundTest, "BORING/TEST", 8, "土質試験及び地盤調査データ作成の準備をしています", 55,
         "土質試験及び地盤調査のデータがないため、土質試験及び地盤調査の提出データは作成されませんでした。", false,
         "土質試験及び地盤調査"},
        {&Run::resultList, Part::ResultList, "BORING/TEST", 8, "土質試験結果一覧表データ作成の準備をしています", 60,
         nullptr, true, "土質試験結果一覧表"},
        {&Run::otherFiles, Part::OtherFiles, "BORING/OTHRS", 9, "その他の地質調査試料データ作成の準備をしています", 65,
         "その他の地質調査資料のデータがないため、その他の地質調査資料の提出データは作成されませんでした。", false,
         "その他の地質調査資料"},
    };
    for (const auto& step : kSteps) {
        if (step.status && !Step(QString::fromUtf8(step.status), step.progress))
            return false;
        if (!x.m_exportBoring)
            continue;
        GeoPart& g = this->*step.part;
        g.edition = DeliveryXml::EditionFor(step.kind, codes.Boring);
        g.folder = QString::fromLatin1(step.folder);
        g.xmlName = g.edition.xmlFile;
        g.category = step.category;
        g.threshold = step.kind == Part::ResultList ? 1 : GeologyWriter::kWrittenListSections;
        if (!PrepareGeoPart(g, step.noData ? QString::fromUtf8(step.noData) : QString(), step.alwaysSave,
                            QString::fromUtf8(step.word)))
            return false;
    }
    return true;
}

// The boring exchange files: the writer keeps them itself, no temporary file. A task folder that
// cannot be written (a read-only copy, a disc) is left as it is: they are written in the private
// folder.
void CExportXML::Run::PrepareBoringData() {
    boringData = Make<GeologyWriter>(Writer::BoringData);
    if (!boringData)
        return;
    QString folder = basFileIO::ResolvePathIgnoreCase(kojiFolder + QStringLiteral("/BORING/DATA"));
    if (folder.isEmpty())
        folder = kojiFolder + QStringLiteral("/BORING/DATA");
    // The nearest folder that is there makes those below it.
    while (!QFileInfo(folder).isDir() && folder.size() > kojiFolder.size())
        folder = QFileInfo(folder).path();
    if (!QFileInfo(folder).isWritable())
        exchangeFolder = tempDir.FilePath(QStringLiteral("BORING/DATA"));
    boringData->SetDataCheck(x.m_dataCheck);
    HandTask(boringData);
    HandExchangeFolder(*boringData);
    boringData->SetStandardType(codes.Boring);
    // A boring whose exchange file could not be named or written is data the task holds that the
    // medium would lack: the part failed.
    if (!boringData->CreateXMLDoc() || boringData->LeftOut() > 0)
        FailedMessage(QStringLiteral("ボーリング交換用データ"));
    CopyMessages(boringData->ErrorLogs());
}

// The writers of the exchange files and of BORING.XML learn where the files are when the private
// folder holds them, and, in a data check, where its copy will hold them, beside its BORING.XML.
void CExportXML::Run::HandExchangeFolder(GeologyWriter& writer) {
    if (!exchangeFolder.isEmpty())
        writer.SetExchangeFolder(exchangeFolder, x.m_dataCheck ? Root(1) + QStringLiteral("/BORING/DATA") : QString());
}

// Builds a part's document, saves it (beforeSave sets what the writer needs first) and queues the
// copies of its files made ahead. False only when no temporary file can be made (the run ends).
bool CExportXML::Run::PrepareDocPart(DocPart& part, const QString& noDataText,
                                     const std::function<void(DocumentWriter&)>& beforeSave) {
    DocumentWriter& w = *part.writer;
    const bool built = w.CreateXMLDoc();
    if (!built) {
        FailedMessage(part.word);
        CopyMessages(w.ErrorLogs());
        part.writer.reset();  // a failing part is left out
        return true;
    }
    if (w.ExportXML()) {
        if (beforeSave)
            beforeSave(w);
        part.temp = MakeTemp();
        if (part.temp.isEmpty())
            return false;
        part.hasXml = w.SaveXMLDoc(part.temp);
        if (!part.hasXml) {
            SaveFailedMessage(part.temp, part.xmlName);
            FailedMessage(part.word);
        }
        CopyMessages(w.ErrorLogs());
        if (!part.hasXml)
            part.writer.reset();
        CopyAhead(part);
        return true;
    }
    Message(noDataText);
    CopyMessages(w.ErrorLogs());
    return true;
}

// Makes a geology part's writer of its edition and builds, saves and queues the part as
// PrepareDocPart does. False only when no temporary file can be made (the run ends).
bool CExportXML::Run::PrepareGeoPart(GeoPart& g, const QString& noDataText, bool alwaysSave, const QString& word) {
    g.writer = Make<GeologyWriter>(g.edition.writer);
    if (!g.writer)
        return true;
    g.writer->SetDataCheck(x.m_dataCheck);
    HandTask(g.writer);
    HandExchangeFolder(*g.writer);
    g.writer->SetStandardType(codes.Boring);
    if (!g.writer->CreateXMLDoc()) {
        // A writer that failed is no part without data: say so and leave the part out.
        FailedMessage(word);
        CopyMessages(g.writer->ErrorLogs());
        g.writer.reset();
        return true;
    }
    if (alwaysSave || g.writer->xmlDocCount() >= g.threshold) {
        g.temp = MakeTemp();
        if (g.temp.isEmpty())
            return false;
        if (!g.writer->SaveXMLDoc(g.temp)) {
            SaveFailedMessage(g.temp, g.xmlName);
            FailedMessage(word);
            CopyMessages(g.writer->ErrorLogs());
            g.writer.reset();
            return true;
        }
    } else if (!noDataText.isEmpty()) {
        Message(noDataText);
    }
    g.hasXml = g.writer->xmlDocCount() >= g.threshold;
    CopyMessages(g.writer->ErrorLogs());
    CopyAhead(g.writer->Files(), false);
    return true;
}

// ---- Step 2: the capacity of one medium --------------------------------------------------------------

bool CExportXML::Run::Capacity() {
    DV_ASSERT(phase == Phase::Prepared, "a medium is measured once the parts are prepared (disc mode, the index file)");
    if (!discMode) {
        qint64 diskSize = 0;
        if (divide && x.m_owner) {
            CallerScope scope(caller);
            diskSize = x.m_owner->DiskSize();
        }
        capacity = divide ? diskSize : kNoDivideCapacity;
        return true;
    }
    const QString title = QStringLiteral("ディスクの準備");
    const QString indexPath = saveFolder + QLatin1Char('/') + indexEdition.xmlFile;
    for (;;) {
        const int answer =
            Box(QStringLiteral("'1 枚目' のディスクを挿入して下さい。\r\n準備ができたら [OK] をクリックしてください。"),
                MsgBox::vbOKCancel | MsgBox::vbInformation, title);
        if (answer != MsgBox::vbOK) {
            if (UserStops())
                return false;
            continue;
        }
        if (!Probes().IsReady(saveFolder))
            continue;
        if (basFileExist::FileExists(basFileIO::ResolvePathIgnoreCase(indexPath))) {
            Box(QStringLiteral("ディスクには既にインデックスファイルが書き込まれています。"), MsgBox::vbExclamation,
                title);
            continue;
        }
        // Test the disc by writing the index file and removing it again, into the folder made when the
        // disc lacks it.
        QString refusal = TakeDisc();
        if (refusal.isEmpty()) {
            QFile index(indexTemp);
            QString reason;
            const bool written = index.open(QIODevice::ReadOnly) && target.Write(indexPath, index.readAll(), &reason);
            if (written && target.RemoveFile(indexPath)) {
                capacity = static_cast<qint64>(0.95 * static_cast<double>(Probes().FreeBytes(saveFolder)));
                return true;
            }
            // Nothing of this disc is kept: the next one is taken afresh.
            target.RemoveMade();
            CloseTarget();
            refusal = kCannotWriteDisc;
        }
        Box(refusal, MsgBox::vbExclamation, title);
    }
}

// ---- Step 3: no delivered file larger than a medium ----------------------------------------------------

bool CExportXML::Run::SizeTest() {
    DV_ASSERT(phase == Phase::Measured, "the files are held against the capacity once it is measured");
    if (!Step(QStringLiteral("ファイルサイズを確認しています..."), 70))
        return false;
    bool tooLarge = false;
    auto test = [&](const CFiles& files) {
        for (const auto& f : files) {
            if (f && f->FileLen > capacity) {
                Message(QStringLiteral("’") + basFileIO::GetFileName(f->SrcFileName) + QStringLiteral("' ") +
                        QStringLiteral("のファイルサイズが分割メディアサイズを超えています。"));
                tooLarge = true;
            }
        }
    };
    std::vector<const CFiles*> lists;
    for (DocPart* p : {&report, &drawing, &photo, &survey, &results[0], &results[1], &results[2], &results[3],
                       &results[4], &results[5], &surveyDocs})
        if (p->writer)
            lists.push_back(&p->writer->Files());
    for (GeoPart* g : {&boring, &corePic, &groundTest, &resultList, &otherFiles})
        if (g->writer)
            lists.push_back(&g->writer->Files());
    for (const CFiles* files : lists) {
        if (CancelPoint())
            return false;
        test(*files);
    }
    if (CancelPoint())
        return false;
    return !tooLarge;
}

// ---- Step 4: placement -------------------------------------------------------------------------------

void CExportXML::Run::OpenMedium(qint64 firstFile) {
    ++n;
    used.append(indexSetSize + firstFile);
}

// The fit test of a part: False ends the run.
bool CExportXML::Run::Fit(qint64 need) {
    if (need + used[n - 1] <= capacity)
        return true;
    if (!divide) {
        Message(kNoRoom);
        return false;
    }
    if (partPlaced)
        OpenMedium(0);
    return true;
}

void CExportXML::Run::ListSet(const QString& root, const QString& folder, const QString& dtd, const QString& xmlTemp,
                              const QString& xmlName, const QString& styleSource, const QString& styleName,
                              qint32 category, qint32 medium, bool countDtd, bool countXml, bool countStyle) {
    const QString dir = root + QLatin1Char('/') + folder + QLatin1Char('/');
    auto insert = [&](const QString& target, const QString& source, bool count) {
        const qint64 size = SizeOf(source);
        x.m_deliveryFiles.Add(target, medium, size, 0, source, category, 1);
        takenTargets.insert(Fold(QString::number(medium) + QLatin1Char('#') + ResolvedTarget(target)));
        if (count)
            used[medium - 1] += size;
    };
    if (!dtd.isEmpty())
        insert(dir + dtd, KKD(dtd), countDtd);
    if (!xmlTemp.isEmpty())
        insert(dir + xmlName, xmlTemp, countXml);
    if (x.m_exportStyleSheet && !styleName.isEmpty())
        insert(dir + styleName, XSLD(styleSource), countStyle);
}

void CExportXML::Run::FolderEntry(const QString& root, const QString& folder, qint32 category, qint32 medium) {
    x.m_deliveryFiles.Add(root + QLatin1Char('/') + folder, medium, kFolderEntrySize, 0, QString(), category, 0);
}

// Whether a writer's file may be placed; says why not.
bool CExportXML::Run::Acceptable(const QString& target, const QString& listedName, const QString& source,
                                 qint32 medium) {
    QString shown = listedName;
    while (shown.startsWith(QLatin1Char('/')))
        shown.remove(0, 1);
    const QString resolvedTarget = ResolvedTarget(target);
    if (!PathRule::IsInsideResolved(resolvedTarget, ResolvedFolder(Root(medium)))) {
        Message(QStringLiteral("'") + shown +
                QStringLiteral("' は提出先の外を指すため、提出データに含まれませんでした。"));
        return false;
    }
    const QString resolvedSource = source.isEmpty() ? QString() : ResolvedSource(source);
    if (!source.isEmpty() && !PathRule::IsInsideResolved(resolvedSource, resolvedKoji) &&
        !PathRule::IsInsideResolved(resolvedSource, ResolvedKkd()) &&
        (exchangeFolder.isEmpty() || !PathRule::IsInsideResolved(resolvedSource, ResolvedFolder(exchangeFolder)))) {
        Message(QStringLiteral("'") + source +
                QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。"));
        return false;
    }
    // Folding goes character by character: the medium's number and '#' stay as they are.
    const QString foldedTarget = Fold(resolvedTarget);
    const QString key = QString::number(medium) + QLatin1Char('#') + foldedTarget;
    bool collision = runSources.contains(foldedTarget);
    if (!collision && takenTargets.contains(key)) {
        // One source listed twice (a drawing of two photographs) is no collision.
        collision = true;
        for (const auto& entry : x.m_deliveryFiles) {
            if (entry && entry->MediaNo == medium && Fold(ResolvedTarget(entry->FileName)) == foldedTarget) {
                collision = ResolvedSource(entry->SrcFileName) != resolvedSource;
                break;
            }
        }
    }
    if (collision) {
        Message(QStringLiteral("ファイル '") + source + QStringLiteral("' の提出データ用ファイル名 '") + shown +
                QStringLiteral("' が他のファイルと重複しているため、提出データに含まれませんでした。"));
        return false;
    }
    takenTargets.insert(key);
    return true;
}

bool CExportXML::Run::PlaceDocPart(DocPart& part, bool setsPlaced) {
    if (!part.writer)
        return true;
    DocumentWriter& w = *part.writer;
    const Edition& e = part.edition;
    const bool oldIndex = StandardCode::IsIndexBefore2004(codes.IndexD);
    bool listedFiles = false;
    if (part.hasXml) {
        if (!Fit(w.NeedSpace()))
            return false;
        if (setsPlaced)
            partPlaced = true;
        ListSet(Root(n), part.folder, e.dtdFile, part.temp, part.xmlName, e.styleSheetSource, e.styleSheet,
                part.category, n, true, true, true);
        if (!x.m_dataCheck) {
            for (const auto& f : w.Files()) {
                if (!f)
                    continue;
                if (!Acceptable(Root(n) + f->FileName, f->FileName, f->SrcFileName, n))
                    continue;
                if (f->FileLen + used[n - 1] > capacity) {
                    if (!divide) {
                        Message(kNoRoom);
                        return false;
                    }
                    OpenMedium(f->FileLen);
                    ListSet(Root(n), part.folder, e.dtdFile, part.temp, part.xmlName, e.styleSheetSource, e.styleSheet,
                            part.category, n, true, true, true);
                } else {
                    used[n - 1] += f->FileLen;
                }
                x.m_deliveryFiles.Add(Root(n) + f->FileName, n, f->FileLen, 0, f->SrcFileName, f->Category, 0);
                listedFiles = true;
            }
        }
    }
    const bool noFiles = !listedFiles || x.m_dataCheck;
    if (&part == &report) {
        if (oldIndex)
            FolderEntry(Root(n), QStringLiteral("REPORT/ORG"), 1, n);
    } else if (&part == &drawing || &part == &survey) {
        if (oldIndex && noFiles)
            FolderEntry(Root(n), part.folder, part.category, n);
    } else if (codes.Survey == StandardCode::Survey2003 && noFiles) {  // survey results
        FolderEntry(Root(n), part.folder, part.category, n);
    }
    return true;
}

bool CExportXML::Run::PlacePhoto() {
    if (!photo.writer)
        return true;
    DocumentWriter& w = *photo.writer;
    const Edition& e = photo.edition;
    w.SetSaveFolder(saveFolder);
    if (divide) {
        w.SetFirstMediaNo(n);
        w.SetFirstMediaSize(capacity - used[n - 1]);
        w.SetMediaSize(capacity);
        qint32 sector = 0;
        if (discMode) {
            sector = Probes().SectorSize(saveFolder);
            if (sector <= 0)
                sector = basFileIO::DefaultSectorSize;
        } else if (x.m_owner) {
            CallerScope scope(caller);
            sector = x.m_owner->SectorSize();
        }
        w.SetSectorSize(sector);
    }
    if (photo.hasXml && !w.UpdateXMLMediaNo()) {
        // A photograph the media cannot hold: the part is left out, not copied in part.
        CopyMessages(w.ErrorLogs());
        FailedMessage(photo.word);
        photo.writer.reset();
        return true;
    }
    if (!photo.hasXml) {
        if (StandardCode::IsIndexBefore2004(codes.IndexD))
            FolderEntry(Root(n), QStringLiteral("PHOTO"), 3, n);
    } else {
        // Written again only where a medium number changed.
        if (!w.IsSavedAs(photo.temp)) {
            QFile::remove(photo.temp);
            if (!w.SaveXMLDoc(photo.temp)) {
                SaveFailedMessage(photo.temp, photo.xmlName);
                FailedMessage(photo.word);
                photo.writer.reset();
                return true;
            }
        }
        const qint32 last = std::max(n, w.NeedMediaCount());
        for (qint32 j = n; j <= last; ++j) {
            while (used.size() < j)
                used.append(indexSetSize);
            ListSet(Root(j), QStringLiteral("PHOTO"), e.dtdFile, photo.temp, photo.xmlName, e.styleSheetSource,
                    e.styleSheet, 3, j, false, false, false);
            FolderEntry(Root(j), QStringLiteral("PHOTO/PIC"), 3, j);
            FolderEntry(Root(j), QStringLiteral("PHOTO/DRA"), 3, j);
        }
    }
    bool listed = false;
    if (!x.m_dataCheck) {
        for (const auto& f : w.Files()) {
            if (!f)
                continue;
            const qint32 medium = f->MediaNo > 0 ? f->MediaNo : n;
            const QString root = (!discMode && divide) ? Root(medium) : Root(n);
            // Photographs are named relative to the task folder; the writer found them without regard to case.
            const QString source = f->SrcFileName.isEmpty() ? kojiFolder + f->FileName : f->SrcFileName;
            if (!Acceptable(root + f->FileName, f->FileName, source, medium))
                continue;
            x.m_deliveryFiles.Add(root + f->FileName, medium, f->FileLen, f->SerialNo, source, f->Category, 0);
            listed = true;
        }
    }
    if (listed || photo.hasXml) {
        if (divide && w.NeedMediaCount() > n) {
            n = w.NeedMediaCount();
            while (used.size() < n)
                used.append(indexSetSize);
        }
        used[n - 1] = w.UseSpace();
    }
    return true;
}

bool CExportXML::Run::PlaceSurveyDocs() {
    if (!surveyDocs.writer)
        return true;
    DocumentWriter& w = *surveyDocs.writer;
    partPlaced = true;
    if (w.NeedSpace() + used[n - 1] > capacity) {
        if (!divide) {
            Message(kNoRoom);
            return false;
        }
        OpenMedium(0);
    }
    if (x.m_dataCheck)
        return true;
    for (const auto& f : w.Files()) {
        if (!f)
            continue;
        if (!Acceptable(Root(n) + f->FileName, f->FileName, f->SrcFileName, n))
            continue;
        if (f->FileLen + used[n - 1] > capacity) {
            if (!divide) {
                Message(kNoRoom);
                return false;
            }
            OpenMedium(f->FileLen);
        } else {
            used[n - 1] += f->FileLen;
        }
        x.m_deliveryFiles.Add(Root(n) + f->FileName, n, f->FileLen, 0, f->SrcFileName, f->Category, 0);
    }
    return true;
}

bool CExportXML::Run::PlaceGeoPart(GeoPart& g, bool isBoring) {
    if (!g.writer)
        return true;
    GeologyWriter& w = *g.writer;
    const bool oldIndex = StandardCode::IsIndexBefore2004(codes.IndexD);
    const QString boringFolders[3] = {QStringLiteral("BORING/DATA"), QStringLiteral("BORING/LOG"),
                                      QStringLiteral("BORING/DRA")};
    if (g.hasXml) {
        if (!Fit(w.NeedSpace()))
            return false;
        partPlaced = true;
        ListSet(Root(n), g.folder, g.edition.dtdFile, QString(), QString(), QString(), QString(), g.category, n, false,
                false, false);
        ListSet(Root(n), g.folder, QString(), g.temp, g.xmlName, QString(), QString(), g.category, n, false, true,
                false);
        if (isBoring && oldIndex)
            for (const QString& folder : boringFolders)
                FolderEntry(Root(n), folder, 6, n);
    }
    bool listed = false;
    bool dataDtdPending = isBoring;
    if (!x.m_dataCheck) {
        for (const auto& f : w.Files()) {
            if (!f)
                continue;
            if (!Acceptable(Root(n) + f->FileName, f->FileName, f->SrcFileName, n))
                continue;
            if (f->FileLen + used[n - 1] > capacity) {
                if (!divide) {
                    Message(kNoRoom);
                    return false;
                }
                OpenMedium(f->FileLen);
                if (isBoring) {
                    for (const QString& folder : boringFolders)
                        FolderEntry(Root(n), folder, 6, n);
                    dataDtdPending = true;
                }
            } else {
                used[n - 1] += f->FileLen;
            }
            if (isBoring && dataDtdPending && f->FileName.contains(QStringLiteral("/DATA/"))) {
                const QString dtd = DeliveryXml::EditionFor(Part::BoringData, codes.Boring).dtdFile;
                ListSet(Root(n), QStringLiteral("BORING/DATA"), dtd, QString(), QString(), QString(), QString(), 6, n,
                        false, false, false);
                dataDtdPending = false;
            }
            x.m_deliveryFiles.Add(Root(n) + f->FileName, n, f->FileLen, 0, f->SrcFileName, f->Category, 0);
            listed = true;
        }
    }
    // The exchange files written in the private folder go with a data check's copy too: the check
    // reads them there, the task holding none of them.
    if (x.m_dataCheck && isBoring && !exchangeFolder.isEmpty())
        for (const auto& f : w.Files())
            if (f && PathRule::IsInsideResolved(ResolvedSource(f->SrcFileName), ResolvedFolder(exchangeFolder)))
                x.m_deliveryFiles.Add(Root(n) + f->FileName, n, f->FileLen, 0, f->SrcFileName, f->Category, 0);
    if (!listed || x.m_dataCheck) {
        if (isBoring) {
            for (const QString& folder : boringFolders)
                FolderEntry(Root(n), folder, 6, n);
        } else if (&g == &corePic) {
            FolderEntry(Root(n), QStringLiteral("BORING/PIC"), 7, n);
        } else if (&g == &groundTest) {
            FolderEntry(Root(n), QStringLiteral("BORING/TEST/ORG"), 8, n);
        } else if (&g == &otherFiles) {
            FolderEntry(Root(n), QStringLiteral("BORING/OTHRS"), 9, n);
        }
    }
    return true;
}

bool CExportXML::Run::Place() {
    DV_ASSERT(phase == Phase::SizeTested, "the placement follows the size test (or its skip for a data check)");
    Status(QString(), QStringLiteral("ファイルリストを作成しています"));
    Progress(71);
    // The index set every medium carries.
    indexSetSize = SizeOf(indexTemp) + SizeOf(KKD(indexEdition.dtdFile));
    if (x.m_exportStyleSheet && !indexEdition.styleSheet.isEmpty())
        indexSetSize += SizeOf(XSLD(indexEdition.styleSheetSource));
    if (x.m_exportStyleSheetEx)
        indexSetSize += GetStyleSheetExtSize(codes.IndexD);
    n = 1;
    used = {indexSetSize};
    partPlaced = false;

    // Every source of the run: no target may overwrite one of them.
    auto collect = [&](const CFiles& files, bool relative) {
        for (const auto& f : files)
            if (f)
                runSources.insert(Fold(
                    ResolvedSource(relative && f->SrcFileName.isEmpty() ? kojiFolder + f->FileName : f->SrcFileName)));
    };
    for (DocPart* p : {&report, &drawing, &survey, &results[0], &results[1], &results[2], &results[3], &results[4],
                       &results[5], &surveyDocs})
        if (p->writer)
            collect(p->writer->Files(), false);
    if (photo.writer)
        collect(photo.writer->Files(), true);
    for (GeoPart* g : {&boring, &corePic, &groundTest, &resultList, &otherFiles})
        if (g->writer)
            collect(g->writer->Files(), false);

    struct Step {
        int progress;
        std::function<bool()> place;
        bool exists;
    };
    const Step steps[] = {
        {72, [&] { return PlaceDocPart(report, true); }, bool(report.writer)},
        {74, [&] { return PlaceDocPart(drawing, true); }, bool(drawing.writer)},
        {76, [&] { return PlacePhoto(); }, bool(photo.writer)},
        {78, [&] { return PlaceDocPart(survey, false); }, bool(survey.writer)},
        {80,
         [&] {
             partPlaced = false;
             for (DocPart& r : results)
                 if (!PlaceDocPart(r, true))
                     return false;
             return true;
         },
         std::any_of(std::begin(results), std::end(results), [](const DocPart& r) { return bool(r.writer); })},
        {88, [&] { return PlaceSurveyDocs(); }, bool(surveyDocs.writer)},
        {90, [&] { return PlaceGeoPart(boring, true); }, bool(boring.writer)},
        {92, [&] { return PlaceGeoPart(corePic, false); }, bool(corePic.writer)},
        {94, [&] { return PlaceGeoPart(groundTest, false); }, bool(groundTest.writer)},
        {96, [&] { return PlaceGeoPart(resultList, false); }, bool(resultList.writer)},
        {98, [&] { return PlaceGeoPart(otherFiles, false); }, bool(otherFiles.writer)},
    };
    for (const Step& step : steps) {
        Progress(step.progress);
        if (!step.exists)
            continue;
        if (CancelPoint())
            return false;
        if (!step.place())
            return false;
    }
    NameOnlyWhatIsPlaced();
    Progress(99);
    return true;
}

// The index names no folder the delivery lacks. A part left out (its writer missing or failing, its
// part not exported, a prediction of the index that the writer did not bear out) is taken out of an
// index that names the folders of the parts delivered; an edition that names every folder whatever
// is delivered gets the folder, empty, on the first medium, as it gets one for a part without data.
void CExportXML::Run::NameOnlyWhatIsPlaced() {
    QSet<QString> held;  // folded, relative to its medium's root
    for (const auto& entry : x.m_deliveryFiles) {
        if (!entry)
            continue;
        const QString root = Root(entry->MediaNo) + QLatin1Char('/');
        QString folder = entry->SrcFileName.isEmpty() ? entry->FileName : QFileInfo(entry->FileName).path();
        if (!folder.startsWith(root))
            continue;
        for (folder = folder.mid(root.size()); !folder.isEmpty() && !held.contains(Fold(folder));
             folder = folder.section(QLatin1Char('/'), 0, -2))
            held.insert(Fold(folder));
    }
    static const QHash<QString, qint32> kCategories{{QStringLiteral("REPORT"), 1},
                                                    {QStringLiteral("DRAWING"), 2},
                                                    {QStringLiteral("PHOTO"), 3},
                                                    {QStringLiteral("SURVEY"), 4},
                                                    {QStringLiteral("BORING"), 6}};
    for (const QString& folder : indexWriter->NamedFolders()) {
        // A data check's copy holds no delivered file: a folder of a part it holds counts as there.
        const QString looked = x.m_dataCheck ? folder.section(QLatin1Char('/'), 0, 0) : folder;
        if (held.contains(Fold(looked)) || indexWriter->LeaveOutFolder(folder))
            continue;
        FolderEntry(Root(1), folder, kCategories.value(folder.section(QLatin1Char('/'), 0, 0)), 1);
        for (QString f = folder; !f.isEmpty(); f = f.section(QLatin1Char('/'), 0, -2))
            held.insert(Fold(f));
    }
}

// ---- Step 5: one index file per medium ---------------------------------------------------------------

bool CExportXML::Run::WriteIndexFiles() {
    DV_ASSERT(phase == Phase::Placed && n >= 1 && used.size() == n,
              "the index files are written once the placement has given every medium its space");
    Yield();
    Status(QStringLiteral("提出データをコピーしています..."), QStringLiteral(" "));
    Progress(0);
    if (CancelPoint())
        return false;
    indexWriter->SetNeedMediaCount(n);
    x.m_mediaCount = n;
    for (qint32 m = 1; m <= n; ++m) {
        indexWriter->SetMediaNo(m);
        const QString temp = MakeTemp();
        if (temp.isEmpty())
            return false;
        indexTempFiles.append(temp);
        if (!indexWriter->SaveXMLDoc(temp)) {
            SaveFailedMessage(temp, indexEdition.xmlFile);
            Message(QStringLiteral("業務管理ファイルの提出データを作成できませんでした。"));
            return false;
        }
    }
    // The index files are the copy phase's first fifth: the copies go on from there.
    Progress(20);
    return true;
}

// ---- Step 6: copy ------------------------------------------------------------------------------------

bool CExportXML::Run::CopyOne(const QString& source, const QString& file, const QString& shownName) {
    QString reason, failed;
    bool ok = EnsureFolder(QFileInfo(file).path(), &reason) && target.Copy(source, file, &reason, &failed);
    if (ok && !x.m_dataCheck)
        ok = SyncWritten(target, file, &reason);
    // The message names the file that failed: the source when it could not be read.
    if (!ok)
        Message(QStringLiteral("ファイル") + (!failed.isEmpty() && failed != file ? failed : shownName) +
                QStringLiteral("のコピーに失敗しました。") + Reason(reason));
    return ok;
}

// The copy phase, one medium after the other: the medium is accepted (a disc inserted, or room in the
// folder), its files copied, then its index file written, which makes it a medium. The list of
// delivered files is written while the last medium's copies run and takes the old list's place once
// every medium is done; a run that stops before leaves the old list.
bool CExportXML::Run::Copy() {
    DV_ASSERT(phase == Phase::IndexWritten && indexTempFiles.size() == n,
              "every medium's index file is ready before its copies: it is copied last and makes the medium");
    copiesHandled = 0;
    bool failed = false;
    DvXml::SyncBatch fileListLog;
    bool fileListWritten = false;
    for (qint32 m = 1; m <= n; ++m) {
        const QString root = Root(m);
        const QString indexPath = root + QLatin1Char('/') + indexEdition.xmlFile;
        if (!(discMode ? AcceptDisc(m, indexPath) : AcceptFolder(m, root)))
            return false;
        Yield();
        if (CancelPoint())
            return false;
        copyPhaseBegun = true;
        QStringList extFailures;
        if (x.m_exportStyleSheetEx)
            CopyStyleSheetExt(codes.IndexD, target, root, &extFailures);
        for (const QString& failure : std::as_const(extFailures))
            Message(failure);

        // The files are copied (and synced) on helper threads; folders are made and judged here, in the
        // list's order. A data check's copy is no medium: it is not synced. The copies made ahead are in
        // their queue.
        std::optional<CopyQueue> ownCopies;
        MediumCopies copies(
            aheadCopies ? *aheadCopies
                        : ownCopies.emplace(TargetCopier(), 0, x.m_dataCheck ? CopyQueue::Sync() : TargetSyncer()));
        // A medium without a file of the set is not made.
        copies.complete = extFailures.isEmpty();
        QueueIndexSet(copies, root);
        if (!QueueMediumFiles(copies, m))
            return false;
        if (m == n && !x.m_dataCheck) {
            fileListWritten = !fileListFolder.isEmpty() && x.WriteFileListLog(fileListFolder, fileListLog);
            DvD20::ImportJournal::FaultPoint(QStringLiteral("export:file-list"));
        }
        SayCopies(copies);
        EndAhead();
        DvD20::ImportJournal::FaultPoint(QStringLiteral("export:copied:") + QString::number(m));
        if (CancelPoint())
            return false;
        const bool made = MakeMedium(m, root, indexPath, copies.complete);
        failed = failed || !made;
        if (made)
            DvD20::ImportJournal::FaultPoint(QStringLiteral("export:made:") + QString::number(m));
        // A disc is let go before the next is asked for, so that it can leave the drive: a finished one
        // keeps what was made on it, one that failed is cleared of it first; a run that fails later
        // removes only what it made on the disc then in the drive.
        if (discMode) {
            if (!made)
                target.RemoveMade();
            CloseTarget();
        }
    }
    SettleFileList(fileListLog, fileListWritten);
    // A copy that failed fails the export: the messages say which files.
    return !failed;
}

// Disc mode: medium m is asked for until a disc is accepted; false when the user stops the run.
bool CExportXML::Run::AcceptDisc(qint32 m, const QString& indexPath) {
    const QString title = QStringLiteral("メディアの挿入");
    if (m > 1) {
        const int answer =
            Box(QStringLiteral("新しいメディアを挿入して [OK] をクリックしてください。\r\n\r\nメディアは '") +
                    QString::number(m) + QStringLiteral(" 枚目' になります。"),
                MsgBox::vbOKCancel | MsgBox::vbInformation, title);
        if (answer != MsgBox::vbOK && UserStops())
            return false;
    }
    for (;;) {
        if (AskCancel())
            return false;
        const qint64 free = Probes().FreeBytes(saveFolder);
        if (!Probes().IsReady(saveFolder))
            continue;
        const QString refusal = DiscRefusal(m, indexPath, free);
        if (refusal.isEmpty())
            return true;
        const int answer = Box(refusal, MsgBox::vbOKCancel | MsgBox::vbInformation, title);
        if (answer != MsgBox::vbOK && UserStops())
            return false;
    }
}

// Why the inserted disc cannot take medium m; empty when it can.
QString CExportXML::Run::DiscRefusal(qint32 m, const QString& indexPath, qint64 free) {
    if (basFileExist::FileExists(basFileIO::ResolvePathIgnoreCase(indexPath)))
        return QStringLiteral("ディスクには既にインデックスファイルが存在しています。別のディスクを挿入してください。");
    if (free < used[m - 1])
        return QStringLiteral("ディスクの空き容量が足りません。別のディスクを挿入してください。");
    return TakeDisc();
}

// A folder: the media from m on are written one after the other into the save folder's drive, which
// should hold them all; false when the user stops the run or the medium's folder cannot be made.
bool CExportXML::Run::AcceptFolder(qint32 m, const QString& root) {
    qint64 need = 0;
    for (qint32 j = m; j <= n; ++j)
        need += used[j - 1];
    // What the copies made ahead took of the free space is the medium's already; where the room looks
    // short, they end before it is measured again.
    qint64 free = Probes().FreeBytes(saveFolder) + (aheadCopies ? AheadBytesWritten() : 0);
    if (free < need && aheadCopies) {
        aheadCopies->Wait();
        free = Probes().FreeBytes(saveFolder) + AheadBytesWritten();
    }
    if (free < need && !IgnoreShortRoom())
        return false;
    QString reason;
    if (!EnsureFolder(root, &reason)) {
        Box(QStringLiteral("ディスクに書き込みできません。提出データ作成を中断します。") + Reason(reason),
            MsgBox::vbCritical, QStringLiteral("提出データ作成"));
        return false;
    }
    return true;
}

// The folder's drive looks too small: the user ignores it (the copies that fail are said one by one)
// or stops the copy, which is asked once more.
bool CExportXML::Run::IgnoreShortRoom() {
    CallerScope scope(caller);
    frmConfirm confirm(dynamic_cast<QWidget*>(x.m_owner));
    confirm.SetBtnType(1);
    confirm.SetImageIcon(2);
    confirm.SetMessage(QStringLiteral("ディスクの空き容量が足りません。"));
    for (;;) {
        if (confirm.ShowModal() == 0)
            return true;
        const int answer = Box(
            QStringLiteral("提出データの読み込みは完了していません。中断した場合は作成をやり直す必要があります。"
                           "\r\n\r\n提出データのコピーを中断しますか?"),
            MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, QStringLiteral("提出データの読み込み"));
        if (answer == MsgBox::vbYes) {
            SetCanceled();
            return false;
        }
    }
}

// The index file's DTD and style sheet, first, into the medium's own folder.
void CExportXML::Run::QueueIndexSet(MediumCopies& copies, const QString& root) {
    QueueCopy(copies, KKD(indexEdition.dtdFile), root + QLatin1Char('/') + indexEdition.dtdFile);
    if (x.m_exportStyleSheet && !indexEdition.styleSheet.isEmpty())
        QueueCopy(copies, XSLD(indexEdition.styleSheetSource), root + QLatin1Char('/') + indexEdition.styleSheet);
}

// A copy queued once its folder is made; a file the medium lists twice from the same source (a
// drawing of two photographs) is copied once.
void CExportXML::Run::QueueCopy(MediumCopies& copies, const QString& source, const QString& file) {
    const auto queued = copies.queued.constFind(file);
    if (queued != copies.queued.cend() && *queued == source)
        return;
    copies.queued.insert(file, source);
    QString reason;
    if (!EnsureFolder(QFileInfo(file).path(), &reason))
        copies.outcomes.append({-1, file, reason});
    else
        copies.outcomes.append({copies.queue.Add(source, file), file, QString()});
}

// Every file and folder placed on medium m, in the list's order, each with its progress; false when
// the user cancelled (the copies not taken yet are not made, and those made are said).
bool CExportXML::Run::QueueMediumFiles(MediumCopies& copies, qint32 m) {
    const qint32 total = x.m_deliveryFiles.Count();
    for (const auto& entry : x.m_deliveryFiles) {
        if (!entry || entry->MediaNo != m)
            continue;
        if (CancelPoint()) {
            if (aheadCopies)
                aheadCopies->Cancel();  // what was not taken yet is not copied
            SayCopies(copies);
            return false;
        }
        Status(QStringLiteral("ファイルをコピーしています..."), QStringLiteral(" "));
        Status(QString(), basFileIO::GetFileName(entry->SrcFileName));
        ++copiesHandled;
        Progress(20.0f + 80.0f * static_cast<float>(copiesHandled) / static_cast<float>(std::max(total, 1)));
        if (entry->SrcFileName.isEmpty()) {
            QString reason;
            if (!EnsureFolder(entry->FileName, &reason))
                copies.outcomes.append({-1, entry->FileName, reason});
            continue;
        }
        QueueDeliveredFile(copies, *entry);
    }
    return true;
}

// One delivered file: followed where it was copied ahead, else queued once its folder is made.
void CExportXML::Run::QueueDeliveredFile(MediumCopies& copies, const CFile& entry) {
    const auto madeAhead = ahead.isEmpty() ? ahead.end() : ahead.find(AheadKey(entry.FileName));
    if (madeAhead != ahead.end()) {
        if (madeAhead->target == entry.FileName && madeAhead->source == entry.SrcFileName) {
            // Copied ahead: followed here as the copies go, the user's events let in meanwhile.
            madeAhead->settled = true;
            while (!copies.queue.WaitFor(madeAhead->ticket, 50))
                Yield();
            copies.outcomes.append({madeAhead->ticket, entry.FileName, QString()});
            return;
        }
        // Copied ahead under this name from another source, or under another case of it: that copy
        // ends and goes before this one is made.
        copies.queue.Wait();
        if (!madeAhead->settled)
            target.RemoveFile(madeAhead->target);
        madeAhead->settled = true;
    }
    QueueCopy(copies, entry.SrcFileName, entry.FileName);
}

// Once the medium's copies are done, each that failed is said, in the list's order.
void CExportXML::Run::SayCopies(MediumCopies& copies) {
    copies.queue.Wait();
    for (const MediumCopies::Outcome& o : std::as_const(copies.outcomes)) {
        if (o.ticket >= 0 && copies.queue.Succeeded(o.ticket))
            continue;
        // The copy names the file it failed at: its source when that could not be read.
        const QString failed = o.ticket >= 0 ? copies.queue.FailedFile(o.ticket) : QString();
        Message(QStringLiteral("ファイル") + (failed.isEmpty() ? o.name : failed) +
                QStringLiteral("のコピーに失敗しました。") +
                Reason(o.ticket >= 0 ? copies.queue.Failure(o.ticket) : o.reason));
        copies.complete = false;
    }
    copies.outcomes.clear();
}

// The index file makes a medium: it is written last, and only when every other file of the medium
// was written (and is on the disk), so that an interrupted or failed export never looks like a
// complete medium. It is written whole under a name of its own and then given its name, the run's
// claim gone before that with the last medium (or the disc's), so that a finished medium holds no mark
// of the run; from then on the folder is no longer empty, and no other run takes it. False when the
// medium is not complete.
bool CExportXML::Run::MakeMedium(qint32 m, const QString& root, const QString& indexPath, bool complete) {
    if (complete && !x.m_dataCheck)
        complete = SyncFolders(root, m);
    if (!complete)
        return false;
    const QString pending = root + QLatin1Char('/') + kPendingIndex;
    if (!CopyOne(indexTempFiles.value(m - 1), pending, indexPath))
        return false;
    if (m == n || discMode) {
        target.ReleaseClaim();
        DvD20::ImportJournal::FaultPoint(QStringLiteral("export:released"));
    }
    QString reason;
    if (!target.Place(pending, indexPath, &reason)) {
        Message(QStringLiteral("ファイル") + indexPath + QStringLiteral("のコピーに失敗しました。") + Reason(reason));
        return false;
    }
    return x.m_dataCheck || SyncFolder(root);
}

// A list that could not be written leaves none behind, not the old one, and says so: the main
// program's list of delivered files reads it.
void CExportXML::Run::SettleFileList(DvXml::SyncBatch& fileListLog, bool written) {
    if (x.m_dataCheck || (written && fileListLog.Commit().isEmpty()))
        return;
    const QString path = CExportXML::FileListLogPath(fileListFolder);
    if (!fileListFolder.isEmpty())
        QFile::remove(path);
    Message(QStringLiteral("提出ファイルの一覧 ") + path + QStringLiteral(" を書き込めませんでした。"));
}

bool CExportXML::Run::SyncFolder(const QString& folder) {
    QString reason;
    if (SyncWritten(target, folder, &reason))
        return true;
    Message(QStringLiteral("ファイル") + folder + QStringLiteral("のコピーに失敗しました。") + Reason(reason));
    return false;
}

// Every folder of medium m that a file or folder was written into, from the deepest up to the save
// folder, which holds the medium's own folder.
bool CExportXML::Run::SyncFolders(const QString& root, qint32 m) {
    QSet<QString> folders{root};
    for (const auto& entry : x.m_deliveryFiles)
        if (entry && entry->MediaNo == m)
            folders.insert(QFileInfo(entry->FileName).path());
    if (x.m_exportStyleSheetEx)
        folders.insert(root + QStringLiteral("/XSLS"));
    const QString top = PathRule::RemoveTrailingSeparators(saveFolder);
    QSet<QString> chain;
    for (QString folder : std::as_const(folders)) {
        while (!chain.contains(folder) && folder.size() > top.size() && folder.startsWith(top)) {
            chain.insert(folder);
            folder = QFileInfo(folder).path();
        }
    }
    chain.insert(top);
    QStringList ordered(chain.begin(), chain.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
    bool synced = true;
    for (const QString& folder : std::as_const(ordered))
        if (QFileInfo(folder).isDir())
            synced = SyncFolder(folder) && synced;
    return synced;
}

void CExportXML::Run::Cleanup() {
    DV_ASSERT(phase != Phase::CleanedUp, "a run is cleaned up once");
    EndAhead();
    // A run that failed leaves the target as it found it: what it made there goes, nothing else.
    if (phase != Phase::Copied)
        target.RemoveMade();
    CloseTarget();
    ReleaseKept();
    // The private folder holds every temporary file of the run.
    tempDir.Remove();
    phase = Phase::CleanedUp;
}

// ---- The class ---------------------------------------------------------------------------------------

CExportXML::CExportXML() = default;
CExportXML::~CExportXML() = default;

void CExportXML::SetDriveProbes(const DriveProbes& probes) {
    DriveProbes merged = DefaultProbes();
    if (probes.DriveType)
        merged.DriveType = probes.DriveType;
    if (probes.FreeBytes)
        merged.FreeBytes = probes.FreeBytes;
    if (probes.IsReady)
        merged.IsReady = probes.IsReady;
    if (probes.SectorSize)
        merged.SectorSize = probes.SectorSize;
    if (probes.Sync)
        merged.Sync = probes.Sync;
    Probes() = merged;
}

void CExportXML::ResetDriveProbes() { Probes() = DefaultProbes(); }

QString CExportXML::DefineFolder() { return mdlAppCommon::GetAppPath() + QStringLiteral("/define"); }

bool CExportXML::ExportXML() {
    // The run rebuilds the lists of this object: a run begun from inside another (through its owner's
    // calls) would pull them from under the outer one.
    DV_ASSERT(!m_running, "one run of an export object at a time");
    m_running = true;
    TaskDb::State& caller = TaskDb::CurrentState();
    TaskDb::StateScope library(mdlDBAccess::LibraryState());
    // What a killed export left goes first (said by the open, not by a run); this run's own lists
    // and folders are held for its length.
    const QString task = PathRule::RemoveTrailingSeparators(m_kojiFolder);
    DvD20::ExportRun::RemoveLeftovers(task);
    bool result = false;
    {
        DvD20::ExportRun::Guard running(task);
        if (!running.Refused().isEmpty()) {
            // A live import may change any of what the run would read: nothing of the task is read.
            m_errorLogs.Clear();
            m_deliveryFiles.Clear();
            m_mediaCount = 0;
            m_errorLogs.Add(0, 0, 0, 99, running.Refused());
        } else {
            Run run(*this, caller);
            result = run.Execute();
            DV_ASSERT(result == (run.phase == Run::Phase::Copied),
                      "a run says it succeeded only once every medium is copied");
            run.Cleanup();
        }
    }
    TaskDb::ReleaseDatabases();
    Err::Clear();  // what went wrong is in the run's messages
    m_running = false;
    return result;
}

QStringList CExportXML::MissingFolders(const QString& path) {
    QStringList missing;
    for (QString folder = PathRule::RemoveTrailingSeparators(QDir::cleanPath(path));
         folder.size() > 1 && !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
        missing.append(folder);
    return missing;
}

qint64 CExportXML::GetStyleSheetExtSize(qint32 indexD) {
    if (!StandardCode::IsIndex2004(indexD))
        return 0;
    qint64 size = 0;
    for (const auto& row : kExtSet)
        size += SizeOf(DefineFolder() + QStringLiteral("/XSLD/") + QLatin1String(row[0]));
    return size;
}

bool CExportXML::CopyStyleSheetExt(qint32 indexD, TargetFolder& target, const QString& rootFolder,
                                   QStringList* failures) {
    // The set is the design-services edition's: the telecommunications edition keeps its room on
    // every medium (GetStyleSheetExtSize) but gets none of its files.
    if (indexD != StandardCode::IndexDesign2004)
        return true;
    const QString root = PathRule::RemoveTrailingSeparators(rootFolder);
    bool copied = true;
    for (const auto& row : kExtSet) {
        const QString source = DefineFolder() + QStringLiteral("/XSLD/") + QLatin1String(row[0]);
        if (!QFileInfo(source).isFile())
            continue;
        const QString folder = row[1][0] ? root + QLatin1Char('/') + QLatin1String(row[1]) : root;
        const QString file = folder + QLatin1Char('/') + QLatin1String(row[0]);
        QString reason;
        const bool ok = target.MakeFolder(folder, &reason) && target.Copy(source, file, &reason) &&
                        SyncWritten(target, file, &reason);
        if (ok)
            continue;
        copied = false;
        if (failures)
            failures->append(QStringLiteral("ファイル") + file + QStringLiteral("のコピーに失敗しました。") +
                             Run::Reason(reason));
    }
    return copied;
}

QString CExportXML::FileListLogPath(const QString& folder) {
    return PathRule::RemoveTrailingSeparators(folder) + QLatin1Char('/') + DvD20::TaskFiles::FileListLogName();
}

bool CExportXML::WriteFileListLog(const QString& folder, DvXml::SyncBatch& batch) {
    auto quoted = [](QString text) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    DvXml::TextFile out;
    if (!out.Open(FileListLogPath(folder), &batch))
        return false;
    // The lines are encoded and written in one piece.
    const QLatin1String lineEnd("\r\n");
    QString text = QLatin1Char(' ') + QString::number(m_deliveryFiles.Count()) + QLatin1Char(' ') + lineEnd;
    for (const auto& f : m_deliveryFiles)
        text += QString::number(f->Category) + QLatin1Char(',') + QString::number(f->SerialNo) + QLatin1Char(',') +
                quoted(f->FileName) + QLatin1Char(',') + quoted(f->SrcFileName) + lineEnd;
    out.Write(text);
    return out.Close();
}

// ---- Helpers -----------------------------------------------------------------------------------------

namespace mdlXMLExport {

bool IsDivideMedia(bool userDivide, const QString& path) {
    if (!userDivide || path.isEmpty())
        return false;
    const int type = Probes().DriveType(path);
    return type == basFileIO::DriveKind::Removable || type == basFileIO::DriveKind::Fixed ||
           type == basFileIO::DriveKind::Network;
}

TreeNode* TreeNode::AddChild(const QString& key, const QString& text) {
    auto node = std::make_unique<TreeNode>();
    node->Key = key;
    node->Text = text;
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

namespace {
TreeNode* NextSibling(TreeNode* node) {
    if (!node || !node->Parent)
        return nullptr;
    auto& siblings = node->Parent->Children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return siblings[i + 1].get();
    return nullptr;
}
}  // namespace

TreeNode* NextNode(TreeNode* node) {
    if (!node)
        return nullptr;
    if (!node->Children.empty())
        return node->Children.front().get();
    if (TreeNode* sibling = NextSibling(node))
        return sibling;
    return NextNodeUp(node);
}

TreeNode* NextNodeUp(TreeNode* node) {
    if (!node || !node->Parent)
        return nullptr;
    if (TreeNode* sibling = NextSibling(node->Parent))
        return sibling;
    return NextNodeUp(node->Parent);
}

}  // namespace mdlXMLExport

}  // namespace DvXMLD2
