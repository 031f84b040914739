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
// one into its place, and the old ones go to the trash; one the trash refuses stays in the task
// folder under a name of its own, said to the user, never removed. Recover, run at the next open,
// reads the journal: with the token committed it finishes the renames, else it drops the work folder
// and leaves the task as it was. Work folders without a journal are dead runs' and are removed.
//
// Every run that writes into a task (a swap, an import into a new task, an import that adds to a
// task in place) holds the task's run lock (".dvtask-lock", RunLock) exclusively from before it makes
// anything until it is done, so its files are never taken for a dead run's and no other run writes
// beside it: Recover acts only while it can take that lock, and an open or an import that meets a
// live run refuses, naming it, and touches nothing. The lock is one of the descriptor, not of the
// process, so a second run in the same process meets it too. Where the run's own process has the
// task open, the run takes the task over from the process's hold: the hold is turned exclusive for
// the run and shared again after it, with no moment in which it is not held, and the run is refused
// when another process has the task open too. An import refuses a task a live export reads as well
// (ExportRun), and an export one a live import holds: each takes its own lock before it looks at the
// other's, so of two that start together at least one sees the other.
//
// Every open of the task (a window, an editor, the label data, the test driver) holds the same lock,
// shared, from its open to its close, once a process: the opens of one process share one hold,
// counted. Opens go on beside each other; a run that writes is refused beside another process's open,
// and an open beside a live run that writes.
//
// A new task carries the marker ".import-incomplete" from before its database is made until the
// import's last commit; the open refuses such a folder as one an import was cut off in, and so does
// the next import into a new task there, unless the mark is all the dead run left (it was killed
// before it made anything else): such a folder is taken over. The marker and the journal are each
// written under a name of their own and renamed into place: such a file that never got its name is a
// dead run's, removed by the next open or run.
#include "common/RunLock.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

namespace DvD20::ImportJournal {

// The marker of a new task whose import has not ended (its file name in the task folder).
QString IncompleteMarkerName();
// The task's run lock (its file name in the task folder).
QString RunLockName();
// Marks the folder; false, with failure (when given) saying why for the user, when the mark could not
// be written whole and lasting.
bool MarkIncomplete(const QString& taskFolder, QString* failure = nullptr);
// The mark removed for good; false, with failure (when given) saying why for the user, when it stays
// or its removal could not be made lasting.
bool ClearIncomplete(const QString& taskFolder, QString* failure = nullptr);
bool IsIncomplete(const QString& taskFolder);
// The message the open gives for such a task: an import was cut off there, and how to go on.
QString IncompleteTaskMessage();

// The live run that holds the task folder, named for the user ("" when none does): an import, or a
// window that has the task open.
QString LiveRun(const QString& taskFolder);
// The same for a live run that writes into the task (an import) alone.
QString LiveImport(const QString& taskFolder);
// Whether name in folder is what a dead run left before it made anything of a task: the task's run
// lock that no live run holds, or a marker or journal that never got its name beside no live run, or
// the incomplete mark as a run writes it when these are all that is beside it. A folder holding only
// such entries holds nothing of a task.
bool IsDeadRemains(const QString& folder, const QString& name);
// Whether name, an entry of a task folder, is what the runs keep in the folder for themselves: the run
// lock, an import's incomplete mark as a run writes it, a swap's journal or work folder, a marker or
// journal that never got its name. With no live run, such an entry is the task's own (its removal
// takes it with the task).
bool IsRunRecord(const QString& folder, const QString& name);
// The entries of folder (files, folders and links, hidden ones too) but such remains: where there
// are none, the folder holds nothing of the user's, and an import into a new task takes it (clearing
// the remains once it holds the lock).
QStringList EntriesBesideDeadRemains(const QString& folder);
// Why an import into a new task refuses folder, for the user: a live run that holds it, named; else
// what it holds beside a dead run's remains, named ("X にはファイルが存在しています。空のフォルダを選択して
// ください。" and the entries), or, where an import was cut off there (its incomplete mark stays beside
// what it made), that it was, with the ways on: another folder, or the cut-off task's folder
// removed. Empty when the folder is not there or holds nothing else: a new task never writes beside
// the user's files, nor takes one of them for a file of its own.
QString NewTaskFolderRefusal(const QString& folder);

// The task's run lock as a run that writes holds it: a lock of its own, or the hold of its process's
// opens taken over (shared again once the run lets go). Let go when it ends.
class WriteHold {
public:
    WriteHold() = default;
    ~WriteHold();
    WriteHold(WriteHold&& other) noexcept;
    WriteHold& operator=(WriteHold&& other) noexcept;
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;
    bool Held() const;
    void Describe(const QString& text);
    void Release();

private:
    friend WriteHold TakeForWriting(const QString& task, const QString& what, QString& failure);
    RunLock m_own;
    QString m_takenOver;  // the key of the process's open hold taken over; empty when none
};
// The task's run lock for a run that writes into the task, described as what; not held, with failure
// saying why, when a live import or export holds the task, another program has it open, or the task
// cannot be written.
WriteHold TakeForWriting(const QString& task, const QString& what, QString& failure);

// Makes folder with the levels of its path it lacks; made takes the levels made, the uppermost first
// (those made before a failure too). False when a level could not be made.
bool MakeFolderLevels(const QString& folder, QStringList* made);
// The levels made for a run (MakeFolderLevels) that ended without its task, removed deepest first,
// each only where it is empty: a run stopped or refused before it took the folder leaves none of them,
// and what anyone put there meanwhile stays.
void RemoveEmptyLevels(const QStringList& made);

// An import into a new task: Start takes the folder's run lock (making the folder with its missing
// levels when it is not there) and marks it incomplete, refused (Failure says why, as
// NewTaskFolderRefusal does) where the folder, judged with the lock held, holds anything but a dead
// run's remains, or where the mark cannot be made lasting (a mark that took its name goes again, and
// so do the levels made); Succeeded, after the last commit, clears the
// mark; a run that ends otherwise, Succeeded refused too (the mark could not be removed: Failure
// says why, and the run must fail with it), has removed what it made, each file and folder as it
// recorded it, and NewTask removes nothing else: where the run removed every file it made
// (MadeRemoved), or the folder holds nothing more, it clears the mark (a failed run is no cut-off one:
// what stays is what others put there, the user's), and removes the folder and the levels it made
// when they are empty. A run that leaves a file it made (one it could not remove, or one it keeps for
// the next open to settle) keeps the mark: the folder holds part of a task, which no open must take
// for a whole one. The lock is held until then.
class NewTask {
public:
    // madeForRun: levels of the folder's path made for this run before it started (a wizard's folder
    // page made them at the user's word), which are the run's as the levels Start makes are.
    explicit NewTask(const QString& taskFolder, const QStringList& madeForRun = {});
    ~NewTask();
    NewTask(const NewTask&) = delete;
    NewTask& operator=(const NewTask&) = delete;
    bool Start();
    bool Succeeded();
    // A failed run has removed every file it made: what stays beside the mark is not the run's.
    void MadeRemoved() { m_madeRemoved = true; }
    // Why the folder could not be prepared or the run not ended, for the user: a live run that holds
    // it, a dead run's record that cannot be removed, what else it holds, the folder not made, the
    // mark not removed.
    QString Failure() const { return m_failure; }

private:
    void RemoveMadeLevels();

    QString m_folder;
    QString m_failure = QStringLiteral("作業フォルダの作成に失敗しました。");
    WriteHold m_lock;
    QStringList m_madeForRun;
    QStringList m_madeLevels;  // the folder's levels made for the run, the uppermost first
    bool m_started = false;
    bool m_succeeded = false;
    bool m_madeRemoved = false;
};

// An import that writes into an existing task in place (one that adds to its photographs): it takes
// the task's run lock, finishes or rolls back what a dead run left (Repairs) and holds the lock for
// its life, so that no swap puts other files over what it writes. Not valid (Failure says why) when a
// live run holds the task, when a dead run's journal stays that a later open could still act on, or
// when the task folder, its database or one of the entries it writes (writes, names relative to the
// task folder) cannot be written.
class InPlaceRun {
public:
    InPlaceRun(const QString& taskFolder, const QString& what, const QStringList& writes = {});
    bool IsValid() const { return m_lock.Held(); }
    QString Failure() const { return m_failure; }
    QStringList Repairs() const { return m_repairs; }

private:
    QString m_failure;
    QStringList m_repairs;
    WriteHold m_lock;
};

// The message of an import whose last commit failed, with the engine's reason, which it takes.
QString CommitFailure();
// The same for a last commit whose outcome the engine could not give (dao::CommitOutcome::Unknown):
// the disc failed at or after its commit point, and the run reads the task afresh to learn what it
// holds.
QString CommitUndecided();

// Finishes or rolls back the swap a dead run left in the task folder and removes dead runs' work
// folders and what a dead add of photographs copied that no photograph names (AddedCopies). One line a thing done or found, for the user; empty when there was nothing to do. A task a
// live run holds is left as it is: nothing is done, and refused (when given) names the run.
QStringList Recover(const QString& taskFolder, QString* refused = nullptr);
// What an open of the task holds from its open to its close: its part in the task's run lock that
// this process holds, shared, for all of its opens of the task, counted, so that a second state of
// this process (a library that reads the task beside the window) opens the task too, and the lock
// goes with the last of them.
class OpenHold {
public:
    OpenHold() = default;
    ~OpenHold();
    OpenHold(OpenHold&& other) noexcept;
    OpenHold& operator=(OpenHold&& other) noexcept;
    OpenHold(const OpenHold&) = delete;
    OpenHold& operator=(const OpenHold&) = delete;
    bool Holds() const { return !m_key.isEmpty(); }
    void Release();

private:
    friend bool RecoverAtOpen(const QString& taskFolder, OpenHold& held);
    QString m_key;  // empty when nothing is held
};

// The open of a task, as every open runs it: the first open of the task in this process takes the
// task's run lock, shared. Where it can have the task alone it first finishes or rolls back what dead
// runs left, killed exports too (Recover); beside other opens nothing is repaired, since no run that
// writes runs beside an open. False when a live run that writes holds the task (in this process too)
// or the lock entry is no file: RefusedAtOpen then says why, RepairsAtOpen gives the repairs' lines,
// each until the next open. A task whose lock file cannot be made (one this user may not write) opens
// without it.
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
    // engine's or the system's reason in it (taken), for the run's log. A record that took its name
    // but could not be made lasting goes again: nothing of the swap is left for an open to roll back.
    bool Begin(const QStringList& names);
    // The token row, inside the open transaction of db (the task's design.dt) that the caller then
    // commits: that commit is the swap's.
    bool MarkCommit(dao::Database& db);
    // The same in a transaction of its own, for a run whose database changes are already committed.
    // A commit whose outcome the engine could not give is settled (Settle) before it answers false.
    bool Commit();
    // After the commit of the token failed where the engine could not tell whether it stands
    // (dao::CommitOutcome::Unknown): the task database, read afresh, decides, as it decides for a dead
    // run's swap. Committed: the swap stands committed, and Finish is next; NotCommitted: the swap is
    // rolled back when it ends, as one whose commit failed, and the task keeps its entries; Unknown
    // (the database cannot be read): the journal and the work folder stay, with what the run built
    // there, for the next open to decide. line takes what the task now holds, for the user.
    dao::CommitOutcome Settle(QString& line);
    // After the commit: the renames, the old entries to the trash, the work folder and journal
    // removed. Empty on success, else the message for the user; the journal then stays, so the next
    // open finishes the swap, or says why it cannot (incoming entries that are gone).
    QString Finish();
    // What Finish has to tell the user beside its outcome, that is no failure: an old entry the trash
    // refused, kept in the task folder under a name of its own ("BORING.置換前-YYYYMMDD-HHMMSS"), one
    // line each, saying where. Recover and the repairs of an open or a swap say the same of a dead
    // run's swap they finish.
    QStringList Notes() const { return m_notes; }

private:
    // Where the swap stands; each step follows the one before it.
    enum class Stage {
        Made,       // work folder and lock held, nothing written
        Begun,      // the journal record names the token
        Marked,     // the token row is written (committed by the caller or by Commit)
        Undecided,  // the token's commit could not be read back: left to the next open
        Finished    // the renames are done, the journal and work folder gone
    };
    QString m_task;
    QString m_token;
    QString m_work;
    QString m_failure;
    QStringList m_names;
    QStringList m_repairs;
    QStringList m_notes;
    WriteHold m_lock;
    Stage m_stage = Stage::Made;
    bool m_valid = false;
};

}  // namespace DvD20::ImportJournal
