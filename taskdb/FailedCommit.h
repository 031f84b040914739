#pragma once
// What an import does once the commit that would make its work the task's failed: one step for every
// run (the photo imports, the geology import, the delivery import, a swap's own commit), with one
// answer for each outcome, so that each run says and does the same.
//
// A commit the engine undid (or one into a new task, which goes whole at any failure) ends the run as
// any failure does: what it made goes. One whose outcome the engine could not give (the disc failed at
// or after its commit point) is read back: the run reads the task afresh, as the open of a killed
// run does, and its work then stands (Committed: a swap is finished as after its commit), goes
// (NotCommitted) or stays for the next open to decide (Unknown: the task could not be read). The run
// fails in every case: the disc's error is its own.
#include "platform/dao/Dao.h"

#include <QString>
#include <functional>

namespace DvD20::ImportJournal {

class FailedCommit {
public:
    // Taken at once after ws.CommitTrans() failed (the engine's reason taken with it). mayStand: the
    // run's work may be the task's though the commit failed; false for an import into a new task.
    FailedCommit(const dao::Workspace& ws, bool mayStand);

    // The engine could not tell whether the commit stands: the run reads the task afresh (ReadBack).
    bool Undecided() const { return m_undecided; }
    // The run's failure, for its log and its box: the commit could not be written, or whether it was
    // is read back now, with the engine's reason.
    QString Failure() const { return m_failure; }

    // The read of the task afresh, as a run reads it: a swap's token (Swap::Settle) or an add's
    // photographs. It gives what the task now holds of the run's work, and a line saying so and
    // what becomes of the run's files. Only for an undecided commit, once the run let go of the
    // databases it committed through.
    using Read = std::function<dao::CommitOutcome(QString& line)>;
    void ReadBack(const Read& read);
    // The read's line for the run's log or findings; empty before it.
    QString Holds() const { return m_holds; }

    // The run's work is the task's: the run ends as after its commit (a swap's renames) and fails.
    bool Stands() const { return m_outcome == dao::CommitOutcome::Committed; }
    // What the run made stays, since the task may hold rows that name it (a file a stored row may
    // name never goes); else the run removes it as any failed run does.
    bool KeepsMade() const { return m_outcome != dao::CommitOutcome::NotCommitted; }

private:
    bool m_undecided = false;
    QString m_failure;
    QString m_holds;
    dao::CommitOutcome m_outcome;
};

}  // namespace DvD20::ImportJournal
