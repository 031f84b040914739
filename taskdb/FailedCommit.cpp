#include "taskdb/FailedCommit.h"

#include "taskdb/ImportJournal.h"

namespace DvD20::ImportJournal {

FailedCommit::FailedCommit(const dao::Workspace& ws, bool mayStand)
    : m_undecided(mayStand && ws.LastCommitOutcome() == dao::CommitOutcome::Unknown),
      m_failure(m_undecided ? CommitUndecided() : CommitFailure()),
      // Unread, an undecided commit keeps what the run made.
      m_outcome(m_undecided ? dao::CommitOutcome::Unknown : dao::CommitOutcome::NotCommitted) {}

void FailedCommit::ReadBack(const Read& read) {
    if (m_undecided && read)
        m_outcome = read(m_holds);
}

}  // namespace DvD20::ImportJournal
