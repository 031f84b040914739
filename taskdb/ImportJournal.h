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
// A new task carries the marker ".import-incomplete" from before its database is made until the
// import's last commit; the open refuses such a folder.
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

// An import into a new task: Start marks the folder incomplete (making it when it is not there);
// Succeeded, after the last commit, clears the mark; a run that ends otherwise removes what it made:
// the folder when the run made it or found it empty, else only the mark.
class NewTask {
public:
    explicit NewTask(const QString& taskFolder);
    ~NewTask();
    NewTask(const NewTask&) = delete;
    NewTask& operator=(const NewTask&) = delete;
    bool Start();
    void Succeeded();

private:
    QString m_folder;
    bool m_started = false;
    bool m_ours = false;
    bool m_made = false;
    bool m_succeeded = false;
};

// Finishes or rolls back the swap a dead run left in the task folder and removes dead runs' work
// folders. One line a thing done, for the user; empty when there was nothing to do.
QStringList Recover(const QString& taskFolder);
// Recover as the task open runs it; RepairsAtOpen then gives its lines until the next open.
void RecoverAtOpen(const QString& taskFolder);
QStringList RepairsAtOpen();

// A test hook: when the environment names a step (DV_FAULT_STEP), the process ends at once as if
// killed when it reaches that step; DV_FAULT_TRACE names a file to which each step reached is
// appended, so a test can first list the steps and then kill the run at each one.
void FaultPoint(const QString& step);

class Swap {
public:
    // Makes the work folder in the task folder (after Recover has dealt with a dead run).
    explicit Swap(const QString& taskFolder);
    ~Swap();
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    bool IsValid() const { return m_valid; }
    // Where the incoming entries are built, under the names they take in the task folder.
    QString NewFolder() const;

    // The journal record, written before the commit; names are relative to the task folder
    // ("BORING", "photo.dt", "PHOTO").
    bool Begin(const QStringList& names);
    // The token row, inside the open transaction of db (the task's design.dt) that the caller then
    // commits: that commit is the swap's.
    bool MarkCommit(dao::Database& db);
    // The same in a transaction of its own, for a run whose database changes are already committed.
    bool Commit();
    // After the commit: the renames, the old entries to the trash, the work folder and journal
    // removed. Empty on success, else the message for the user (the journal stays, so the next open
    // finishes the swap).
    QString Finish();

private:
    QString m_task;
    QString m_token;
    QString m_work;
    QStringList m_names;
    bool m_valid = false;
    bool m_begun = false;
    bool m_finished = false;
};

}  // namespace DvD20::ImportJournal
