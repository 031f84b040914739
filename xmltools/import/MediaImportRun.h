#pragma once
// What the delivery and geology import runs share: the owner and findings, the media folders in
// the order they became known, the target folder, and copying what the readers listed from one or
// several media, with the undo of a run that fails.
//
// The medium is hostile input. Every name it gives is joined inside its folder (PathRule): a source
// outside the medium is never read, and is asked about as a missing file is (AskOutside); a target
// outside the run's target root, or a target the run did not write from that source, is not copied
// and gives a finding. Findings and prompts name a medium's file by its path on the medium
// ("REPORT/R.PDF"), never by the folder the medium happens to be read from.
//
// A listed file the run does not bring into the task (missing from the medium, a copy that failed,
// the user passing it over; a name leading out of the medium) is left out: after the part's copies
// and before the run's last commit no row of the task names it any more (LeftOutFiles), and the run
// goes on. A file in the way of a copy ends the run instead: it is neither written over nor named.
//
// Everything the run writes goes through its target folder (TargetFolder): each file made new and
// recorded as made, so that a file in the way (the user's, or one that appeared while the run went on)
// fails that copy with its name and the system's reason instead of being written over, and Undo
// removes exactly what the run made (the files it made as it made them, the folders it made when
// they are empty): what the target held before is never touched. A run whose target holds its own
// medium is refused before anything is touched.
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/shared/CFiles.h"
#include "xmltools/import/LeftOutFiles.h"
#include "xmltools/shared/TargetFolder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dao {
class Recordset;
}
namespace DvD20 {
struct AppliedStandards;
}
namespace DvD20::ImportJournal {
class NewTask;
}

namespace DvXMLD2 {

class ImportOwner;

class MediaImportRun {
public:
    MediaImportRun();
    virtual ~MediaImportRun();
    MediaImportRun(const MediaImportRun&) = delete;
    MediaImportRun& operator=(const MediaImportRun&) = delete;

    ImportOwner* Owner() const { return m_owner; }
    void SetOwner(ImportOwner* owner) { m_owner = owner; }
    CErrorLogs& ErrorLogs() { return m_errorLogs; }
    // The folder of the current medium; setting it removes trailing separators and adds the folder
    // to the media folder list.
    QString MediaDir() const { return m_mediaDir; }
    void SetMediaDir(const QString& folder);
    QString SaveFolder() const { return m_saveFolder; }
    void SetSaveFolder(const QString& folder);
    // Levels of the new task's folder made for the run before it started (a wizard's folder page):
    // the run's own, removed with what it made when it fails.
    void SetFoldersMadeForRun(const QStringList& folders) { m_madeForRun = folders; }
    bool CutString() const { return m_cutString; }

    // The media folder list: distinct folders in the order they became known.
    QString MediaDirItem(qint32 index) const;
    qint32 MediaDirCount() const { return static_cast<qint32>(m_mediaDirs.size()); }
    void AddMediaDir(const QString& folder);

    // Copies the listed files from medium (a medium root) in passes; files missing there, and those
    // whose copy failed and was passed over in its box, are asked for with the disc prompt, and the
    // ones passed over there are left out (TakeOutLeftOut). False when the user aborted or a file
    // stood in the way of a copy.
    bool CopyMediaFiles(const CFiles& files, double from, double to, const QString& medium);
    bool CopyMediaFiles(const CFiles& files, double from, double to) {
        return CopyMediaFiles(files, from, to, m_mediaDir);
    }

    // Why a run into target would read a medium below it (target holds one of the media folders or
    // is one, or a folder the run reads of a medium leads into it): the message for the user, naming
    // both; empty when it does not.
    static QString MediumInTarget(const QStringList& media, const QString& target);
    // Why the run may not read folder as a medium: it lies in, or leads into, a folder the run
    // writes. The message, naming both; empty when it may.
    QString MediumRefusal(const QString& folder) const;

    // Takes the names of the files the copies left out since the last call (missing, or failed, and
    // passed over by the user; leading out of the medium) out of the rows of the task's databases
    // that name them (photo: Nothing when the run has none), each file said in one finding with what
    // was done, and removes the copies the run made that only rows now removed named. Called after a
    // part's copies, before the run's last commit. False, the engine's error pending, when a database
    // refused.
    bool TakeOutLeftOut(dao::Database& design, dao::Database& photo);
    // The files left out and not yet taken out of the rows, each said as a finding: the run ends.
    void SayLeftOut();

    // Which drive type a folder lies on (2 = fixed disk); replaceable for tests.
    using DriveTypeProbe = std::function<int(const QString& path)>;
    static void SetDriveTypeProbe(DriveTypeProbe probe);

protected:
    // Where the run may write.
    virtual QString TargetRoot() const { return m_saveFolder; }
    // The folders the run writes, replaces or swaps: no medium may lie in one.
    virtual QStringList WrittenFolders() const { return {m_saveFolder}; }
    // Whether a folder the user gave in the disc prompt, which holds the file asked for, is taken as
    // the next medium: not one the run writes (said in a box).
    virtual bool AcceptMedium(const QString& folder) { return MediumAllowed(folder); }
    // False, the refusal shown, when the run may not read folder as a medium.
    bool MediumAllowed(const QString& folder);
    // The title of the run's boxes: its wizard's caption.
    QString BoxTitle() const;

    void Status(const QString& s1, const QString& s2);
    void Finding(const QString& text);
    bool Check(double progress);
    // A reader's findings, but those the run has said already (except).
    void TakeFindings(CErrorLogs& logs, const QSet<QString>& except = {});
    void TakeCutString(bool cut);
    // Makes the folder with its missing levels, remembering each for the undo.
    bool MakeFolders(const QString& folder, QString* reason = nullptr);
    // A run into a new task: the task folder made with its missing levels and held for the run's
    // life, marked incomplete until EndNewTask(true), and taken as the run's target. False, shown and
    // told as a finding, when the folder holds anything beside a dead run's remains or holds the
    // medium, cannot be made or a live run holds it (nothing of it touched).
    bool StartNewTask();
    // The folder the run writes into (made when missing); false, shown and told as a finding, when
    // it cannot be made or opened. A run that copies without one writes into TargetRoot().
    bool OpenTarget(const QString& root);
    // After the undo of a failed run: a whole run clears the mark, a failed one removes what is left
    // of the folder when the run found it empty. The folder and the target are let go. The run's
    // outcome: succeeded,
    // unless the mark could not be removed (shown and told as a finding), when the run fails and what
    // it made goes as a failed run's does.
    bool EndNewTask(bool succeeded);
    // The folders of a task below folder, BORING and its own aside; and those of a BORING folder. False,
    // shown and told as a finding with the system's reason, when one cannot be made.
    bool MakeTaskFolders(const QString& folder);
    bool MakeGeologyFolders(const QString& boring);
    bool MakeRunFolder(const QString& folder);
    // A database of the task made from its template in the program folder (new, as the copies are),
    // which the run then writes otherwise than by copying; false, shown and told as a finding, when
    // it cannot be made.
    bool MakeFromTemplate(const QString& templateName, const QString& target);

    // Stores the applied-standards record (ID 2, DataType 2, the codes, its comment) in the row rs
    // holds added or in edit; false when a value or the row was refused. A run that cannot record the
    // editions fails with the finding below (with the pending reason, which it takes): the task would
    // open with codes that do not fit its rows.
    static bool StoreStandardsRow(dao::Recordset& rs, const DvD20::AppliedStandards& standards);
    static QString StandardsNotRecorded();
    void Undo();
    // The abort question of a copy box; Yes marks the owner cancelled and writes its log line.
    bool AskAbort(const QString& title);
    // One entry of a copy pass, judged when the pass reaches it: to copy (source empty when it is
    // missing), already copied from that source, or refused with a finding. mediumFolder is the medium's
    // root, or its folder named by inMedium ("PHOTO/") when the names are relative to that folder.
    enum class Judge {
        Copy,
        Done,
        Refused,
        Outside,  // the name leads out of the medium (by its text or through a link): to ask about
        InTheWay  // a file the run did not make stands at the target: the run ends (the finding made)
    };
    Judge JudgeEntry(const QString& mediumFolder, const CFile& file, bool searchAll, QString& source, QString& target,
                     const QString& inMedium = QString());
    // A copy into a new file; false with failure naming the file that failed (the target by its place
    // in the task, or the source when the source is gone) and the system's reason, and with inTheWay
    // set when a file the run did not make stands at the target.
    bool CopyOne(const QString& source, const QString& target, QString* failure, bool* inTheWay = nullptr);
    // The finding of a copy a file in its way ended: the medium's file as shown, the file in the way
    // by its place in the task.
    QString InTheWayFinding(const QString& shown, const QString& target) const;
    // What the user said of a listed file whose name leads out of the medium.
    enum class OutsideAnswer {
        LookAgain,
        LeftOut,
        Stopped
    };
    // Asks about such a file (shown as the medium names it; target where it was to be) with the
    // file-confirmation box ("ファイル 'X' は提出データの外を指すため、読み込めません。"), as a missing file is
    // asked about: 無視 and すべて無視 (and every file after すべて無視) leave it out, said as leading out
    // of the medium; 再試行 looks again; 中止 with Yes ends the run (abortTitle: the question's title).
    OutsideAnswer AskOutside(const QString& shown, const QString& target, const QString& abortTitle);
    static QString OutsideFinding(const QString& shown);
    // A listed file the run does not bring into the task: target, where it was to be; why, the
    // finding's first sentence. Said once a file, when its rows are dealt with (TakeOutLeftOut).
    void LeaveOut(const QString& target, const QString& why);
    // Where the run builds the task: its folder, or a replace's work folder.
    QString TaskRoot() const { return m_builtIn.isEmpty() ? m_saveFolder : m_builtIn; }
    // A path of the task being built as the user finds it once the run is done: by its place in the
    // task (a replace builds it in a work folder of its own, which is no place of the user's).
    QString ShownInTask(const QString& path) const;
    // The finding of a failed copy: the file as the medium names it, and the failure.
    static QString CopyFailed(const QString& shown, const QString& failure, bool quoted = true);
    // A refusal shown and told as a finding.
    void Refuse(const QString& text);
    // Whether something this run did not write lies at target (without regard to case). A target
    // folder's entries are read once a copy pass, as the pass reaches it: its own copies are in
    // m_copiedFrom, and a lookup a file would read a folder of n files n times. A pass begins with
    // NewCopyPass.
    bool PresentAtTarget(const QString& target);
    void NewCopyPass() { m_targetEntries.clear(); }
    bool IsFixed(const QString& path) const;

    ImportOwner* m_owner = nullptr;
    QString m_caption;  // the wizard's caption, for a run without a window
    CErrorLogs m_errorLogs;
    QString m_mediaDir;
    QString m_saveFolder;
    QString m_builtIn;  // where the run builds the task's files, when not in the task folder itself
    bool m_cutString = false;
    bool m_ignoreAllFiles = false;
    QStringList m_mediaDirs;
    // What the run made, for the undo of a failed run; and each target it copied (folded) with its
    // source as found on the medium, and the files it wrote otherwise.
    TargetFolder m_target{QStringLiteral("import")};
    QHash<QString, QString> m_copiedFrom;
    QSet<QString> m_writtenOtherwise;
    QHash<QString, QSet<QString>> m_targetEntries;  // target folder -> its entries (folded) as the pass found them
    std::unique_ptr<DvD20::ImportJournal::NewTask> m_newTask;
    QStringList m_madeForRun;
    QList<LeftOutFiles::File> m_leftOut;  // since the last TakeOutLeftOut
    QSet<QString> m_leftOutTargets;       // every target left out in the run (folded)
};

}  // namespace DvXMLD2
