#pragma once
// Imports that replace part of an existing task (its geology, its photographs) swap whole files and
// folders, and imports into a new task build the task from nothing. A process may die at any moment
// of either; this module makes every such moment one the next open (or the next import) can finish
// or roll back.
//
// A swap builds the incoming files and folders in a private work folder of the task
// (".dvswap-TOKEN/new"), then writes a journal record (".dvswap-journal") naming the token and the
// entries, then commits the database change together with a row holding the token: that commit is
// the swap's commit. Only then are the entries renamed: each old one into ".dvswap-TOKEN/old", the new
// one into its place. Recover, run at the next open, reads the journal: with the token committed it
// finishes the renames, else it drops the work folder and leaves the task as it was. Work folders
// without a journal are dead runs' and are removed.
//
// A window that has the task open holds the same lock, shared, from its open to its close: a run
// that writes is refused beside it, as beside a live import, and it is refused beside a live run.
//
// Every run that writes into a task (a swap, an import into a new task, an import that adds to a
// task in place) holds the task's run lock (".dvtask-lock", RunLock) exclusively from before it makes
// anything until it is done, so its files are never taken for a dead run's and no other run writes
// beside it: Recover acts only while it can take that lock, and an open or an import that meets a
// live run refuses, naming it, and touches nothing. The lock is one of the descriptor, not of the
// process, so a second open or import in the same process meets it too. An import refuses a task a
// live export reads as well (ExportRun), and an export one a live import holds: each takes its own
// lock before it looks at the other's, so of two that start together at least one sees the other.
//
// A new task carries the marker ".import-incomplete" from before its database is made until the
// import's last commit; the open refuses such a folder.
#include "common/RunLock.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

namespace DvD20::ImportJournal {

// The marker of a new task whose import has not ended (its file name in the task folder).
QString IncompleteMarkerName();
bool MarkIncomplete(const QString& taskFolder);
void ClearIncomplete(const QString& taskFolder);
bool IsIncomplete(const QString& taskFolder);
// The message the open and the task list give for such a task.
QString IncompleteTaskMessage();

// The live run that holds the task folder, named for the user ("" when none does): an import, or a
// window that has the task open.
QString LiveRun(const QString& taskFolder);
// The same for a live run that writes into the task (an import) alone.
QString LiveImport(const QString& taskFolder);
// Whether name in folder is a task's run lock that no live run holds: what a run killed before it
// made anything else leaves. A folder holding only that holds nothing of a task.
bool IsDeadRunLock(const QString& folder, const QString& name);
// The task's run lock as a window that opens the task holds it until it closes the task: shared, so
// that windows read beside each other and no run writes into the task meanwhile. Not held, with
// refused saying why, when a live import holds the task or the lock entry is not a file; neither held
// nor refused where the lock file cannot be made (a task on a read-only disc).
RunLock HoldOpenTask(const QString& taskFolder, QString& refused);

// An import into a new task: Start takes the folder's run lock (making the folder with its missing
// levels when it is not there) and marks it incomplete; Succeeded, after the last commit, clears the
// mark; a run that ends otherwise removes what it made: the folder when the run found it empty (and
// the levels it made), else only the mark. The lock is held until then.
class NewTask {
public:
    explicit NewTask(const QString& taskFolder);
    ~NewTask();
    NewTask(const NewTask&) = delete;
    NewTask& operator=(const NewTask&) = delete;
    bool Start();
    void Succeeded();
    // Why the folder could not be prepared, for the user: a live run that holds it, else the folder
    // not made.
    QString Failure() const { return m_failure; }

private:
    void RemoveMadeLevels();

    QString m_folder;
    QString m_failure = QStringLiteral("作業フォルダの作成に失敗しました。");
    RunLock m_lock;
    QStringList m_madeLevels;  // the folder's levels Start made, the uppermost first
    bool m_started = false;
    bool m_ours = false;
    bool m_succeeded = false;
};

// An import that writes into an existing task in place (one that adds to its photographs): it takes
// the task's run lock, finishes or rolls back what a dead run left (Repairs) and holds the lock for
// its life, so that no swap puts other files over what it writes. Not valid (Failure says why) when a
// live run holds the task, or when a dead run's journal stays that a later open could still act on.
class InPlaceRun {
public:
    InPlaceRun(const QString& taskFolder, const QString& what);
    bool IsValid() const { return m_lock.Held(); }
    QString Failure() const { return m_failure; }
    QStringList Repairs() const { return m_repairs; }

private:
    QString m_failure;
    QStringList m_repairs;
    RunLock m_lock;
};

// The message of an import whose last commit failed, with the engine's reason, which it takes.
QString CommitFailure();

// Finishes or rolls back the swap a dead run left in the task folder and removes dead runs' work
// folders. One line a thing done or found, for the user; empty when there was nothing to do. A task a
// live run holds is left as it is: nothing is done, and refused (when given) names the run.
QStringList Recover(const QString& taskFolder, QString* refused = nullptr);
// What an open task holds from its open to its close: the task's run lock, shared, counted in this
// process, so that a second state of this process (a library that reads the task beside the window)
// opens the task too, while the open of another program is refused.
class OpenHold {
public:
    OpenHold() = default;
    OpenHold(const QString& taskFolder, RunLock lock);
    ~OpenHold();
    OpenHold(OpenHold&& other) noexcept;
    OpenHold& operator=(OpenHold&& other) noexcept;
    OpenHold(const OpenHold&) = delete;
    OpenHold& operator=(const OpenHold&) = delete;
    void Release();

private:
    QString m_key;  // empty when nothing is held
    RunLock m_lock;
};

// Recover as the task open runs it, with what killed exports left removed too; false when a live run
// holds the task or a window has it open (the open is refused). RepairsAtOpen then gives its lines
// and RefusedAtOpen the refusal until the next open. On success held holds the task's run lock as
// HoldOpenTask gives it, taken before the repairs and shared only after them; where this process has
// the task open already, nothing is repaired (no run can have written it since) and the lock shared.
bool RecoverAtOpen(const QString& taskFolder, OpenHold& held);
QStringList RepairsAtOpen();
QString RefusedAtOpen();

// Test hooks. When the environment names a step (DV_FAULT_STEP), the process ends at once as if
// killed when it reaches that step; DV_FAULT_TRACE names a file to which each step reached is
// appended, so a test can first list the steps and then kill the run at each one. DV_FAULT_PAUSE
// names a step at which the run waits (after its trace line) until the file DV_FAULT_RESUME exists,
// or, without one, until a signal ends it: a test can meet a live run there.
void FaultPoint(const QString& step);

class Swap {
public:
    // Takes the task's run lock, finishes or rolls back what a dead run left (Repairs) and makes the
    // work folder in the task folder. Not valid (Failure says why) when a live run holds the task,
    // when a dead run's journal could not be dealt with, or when the folder cannot be made.
    explicit Swap(const QString& taskFolder);
    ~Swap();
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    bool IsValid() const { return m_valid; }
    QString Failure() const { return m_failure; }
    QStringList Repairs() const { return m_repairs; }
    // Where the incoming entries are built, under the names they take in the task folder.
    QString NewFolder() const;

    // The journal record, written before the commit; names are relative to the task folder
    // ("BORING", "photo.dt", "PHOTO"). Each step below answers false with Failure saying why, the
    // engine's reason in it (taken), for the run's log.
    bool Begin(const QStringList& names);
    // The token row, inside the open transaction of db (the task's design.dt) that the caller then
    // commits: that commit is the swap's.
    bool MarkCommit(dao::Database& db);
    // The same in a transaction of its own, for a run whose database changes are already committed.
    bool Commit();
    // After the commit: the renames, the old entries to the trash, the work folder and journal
    // removed. Empty on success, else the message for the user; the journal then stays, so the next
    // open finishes the swap, or says why it cannot (incoming entries that are gone).
    QString Finish();

private:
    // Where the swap stands; each step follows the one before it.
    enum class Stage {
        Made,     // work folder and lock held, nothing written
        Begun,    // the journal record names the token
        Marked,   // the token row is written (committed by the caller or by Commit)
        Finished  // the renames are done, the journal and work folder gone
    };
    QString m_task;
    QString m_token;
    QString m_work;
    QString m_failure;
    QStringList m_names;
    QStringList m_repairs;
    RunLock m_lock;
    Stage m_stage = Stage::Made;
    bool m_valid = false;
};

}  // namespace DvD20::ImportJournal
