#pragma once
// The folder a run writes into (its target: the medium an export writes, the task an import fills),
// and what the run made there.
//
// Everything the run writes below the target goes through here, by descriptors: each level is opened
// relative to the one above it, afresh for every file, and a link is never followed, so a link put in
// place of a folder while the run goes on leads nowhere. A file is only ever made new (exclusively),
// never written over: a file someone put in its way fails its copy, named with the system's reason,
// instead of being replaced.
//
// Each folder is recorded at its successful mkdir and each file at its exclusive create, with the
// identity (device and inode) of what was made. A run that fails removes exactly those (a database it
// made with the files the engine wrote beside it: a commit that failed leaves its journal): the files,
// then the folders deepest first, a folder only when it is empty, and never an entry whose identity
// is no longer the one recorded (a folder moved away and another put in its place). Nothing is ever
// removed by a name the run planned.
//
// The target is claimed (an exclusive RunLock on a mark file in it) before the run counts what is in
// it, so that a second run into the same target is refused while this one lives; the claim goes when
// the run lets go of the target, or before the file that finishes what the run writes takes its name
// (Place), so that nothing finished holds the mark; a killed run's claim is taken over by the next run
// into it, which is told so, and which writes its own process into the mark. A file of the mark's name
// that holds what no run writes there is the user's: the claim is refused and the file left as it is.
//
// A test may make the copy at one file step, or the folder of one folder step, fail with a given error
// (DV_FAULT_ERRNO "STEP=N", the step as DV_FAULT_TRACE lists it), as a full disc or an I/O error fails it.
//
// Open, MakeFolder, Claim, the removals and Close are the run's own (one thread); CreateFile and Copy
// may be called from the copies' helper threads meanwhile.
#include "common/RunLock.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>

namespace DvD20::AddedCopies {
class Record;
}

namespace DvXMLD2 {

class TargetFolder {
public:
    // stepPrefix names the run in the test hooks' steps ("export:file:REPORT/REPORT01.PDF").
    explicit TargetFolder(const QString& stepPrefix = QStringLiteral("export")) : m_stepPrefix(stepPrefix) {}
    ~TargetFolder();  // lets go of the target and its claim; removes nothing
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // Takes root as the target. The folders of its path that are missing are made, each the run's own;
    // so are those of madeForRun that lie on root's path (the caller made them for this run). False,
    // with reason, when root cannot be made or opened.
    bool Open(const QString& root, const QStringList& madeForRun, QString* reason);
    bool IsOpen() const { return m_baseFd >= 0; }
    // A lasting record of what the run makes (an add's, which writes into the task in place): each file
    // is named in it by its identity before it takes its name (made without one, then linked into
    // place, where the file system allows), each folder once it is made. Entries are named relative to
    // the target. A file that cannot be named in it is not made.
    void SetRecord(DvD20::AddedCopies::Record* record) { m_record = record; }

    // The mark that claims a target, in the target.
    static QString ClaimName();
    enum class Claim {
        Taken,
        Busy,      // another live run holds the target: detail names it
        Foreign,   // the mark's name is taken by what is no file (a folder, a link, a pipe)
        NotAMark,  // the mark's name is taken by a file that holds what no run writes (the user's)
        Failed     // the mark could not be made: detail is the system's reason
    };
    // Claims the target for a run that describes itself as what.
    Claim TakeClaim(const QString& what, QString* detail);
    // Whether the claim taken was a killed run's mark, left in the target.
    bool ClaimTakenOver() const { return m_claimTakenOver; }
    // Lets go of the claim (its mark goes), keeping the target and what was made there: the medium is
    // finished. A run that gives up instead (RemoveMade, Close) leaves a killed run's mark it took over.
    void ReleaseClaim();

    // Makes folder (the target or a folder below it) with the levels it lacks; false, with reason,
    // when a level cannot be made or opened (a link or a file in its place).
    bool MakeFolder(const QString& folder, QString* reason);
    // Copies source into a new file at target (below the target, in a folder already there), which a
    // failed copy removes again; false with the system's reason, and with failed set to the file that
    // failed: the source when it could not be opened (gone, unreadable, no file), else the target. The
    // copy is dated now and readable by all (a medium's file); keepSource gives it the source's
    // modification time and permissions, with the owner's write permission (a task's file, which the
    // user edits and removes).
    bool Copy(const QString& source, const QString& target, QString* reason, QString* failed = nullptr,
              bool keepSource = false);
    // The bytes written into a new file at path, as Copy does.
    bool Write(const QString& path, const QByteArray& bytes, QString* reason);

    // Gives the file this run made at made the name path in the same folder, never in place of
    // anything there (a file in its way fails it, with the system's reason); it stays the run's.
    bool Place(const QString& made, const QString& path, QString* reason);
    // Makes what was written to the file or folder at path (the target or below it) durable, reached
    // as every write of the run is, never through a link; false with the reason.
    bool Sync(const QString& path, QString* reason);

    // The file this run made at path is one the run goes on writing (a database it opens): it is known
    // from now on by its device and inode alone, which stay its own while the run holds it open; false
    // when the run made no file there.
    bool KeepsWriting(const QString& path);
    // Removes the file this run made at path; false when it made none there, or it is gone.
    bool RemoveFile(const QString& path);
    // Removes the folder this run made at path when it is empty.
    bool RemoveFolder(const QString& path);
    // Removes all the run made, deepest first, the claim let go before the target itself. False when a
    // file the run made stays as it made it (its removal failed).
    bool RemoveMade();
    // Lets go of the target and its claim, and forgets what was made (a finished disc's).
    void Close();

private:
    void DropClaim();
    struct Made {
        dev_t dev = 0;
        ino_t ino = 0;
        qint64 ctimeSec = 0;
        qint64 ctimeNsec = 0;
        qint64 size = 0;
        bool byInode = false;  // a file the run goes on writing: its change time and size are not its own
        bool operator==(const Made&) const = default;
        // Whether what stands at an entry (identified as made) is the entry recorded.
        bool Is(const Made& now) const { return byInode ? dev == now.dev && ino == now.ino : *this == now; }
    };
    static Made Identify(const struct stat& info, bool folder);
    static bool Identity(int fd, bool folder, Made* made);
    // A file recorded as made, as it stands once written.
    void Settle(const QString& key, int fd);
    QString FileKey(const QString& path) const;
    // The levels of path below the base, or false when it is not the target or below it.
    bool Levels(const QString& path, QStringList* levels) const;
    // The folder of the levels opened from the base, level by level, never through a link: a new
    // descriptor, or -1 with reason naming the level that failed. make: missing levels are made and
    // recorded.
    int OpenLevels(const QStringList& levels, qsizetype count, bool make, QString* reason);
    QString PathOf(const QStringList& levels, qsizetype count) const;
    QString StepName(const char* kind, const QStringList& levels, qsizetype count) const;
    // The test hooks' step before a file is made at path; its name (empty outside the target).
    QString FileStep(const QString& path) const;
    // A new file at path below the target, in a folder already there: the open descriptor, which the
    // caller closes; -1, with reason, when it cannot be made (a file in its way: the system's EEXIST).
    int CreateFile(const QString& path, QString* reason);
    // The file made at name in folder, first named in the record (levels: its place below the base):
    // the open descriptor, or -1 with the system's error in *error.
    int CreateRecorded(int folder, const QByteArray& name, const QStringList& levels, int* error);
    // The place of the entry at levels (below the base) as the record names it: below the target.
    QString RecordedPath(const QStringList& levels) const;
    // Removes the file or folder recorded as made at path, and its record.
    bool RemoveRecorded(const QString& path, bool folder);
    // Removes the entry at levels when it is the one recorded as made; stays (when given) tells whether
    // it still stands there as made once the removal failed.
    bool RemoveMadeEntry(const QStringList& levels, const Made& made, bool folder, bool* stays = nullptr);
    // Removes the files the database engine wrote beside the database at levels, which the run made.
    void RemoveSideFiles(const QStringList& levels);

    QString m_stepPrefix;
    QString m_root;              // the target, as the run names it
    QString m_base;              // the deepest folder above or at the target that was there and not made for the run
    int m_baseFd = -1;           // opened once, through the user's own path
    qsizetype m_rootLevels = 0;  // the target's levels below the base
    RunLock m_claim;
    bool m_claimTakenOver = false;
    DvD20::AddedCopies::Record* m_record = nullptr;
    std::mutex m_mutex;            // guards the records while copies run
    QHash<QString, Made> m_files;  // by their levels below the base, joined
    QHash<QString, Made> m_folders;
};

}  // namespace DvXMLD2
