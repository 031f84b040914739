#pragma once
// The main window's task lent to a window or run of this process that may write it (an import
// wizard, an editor of another library, the backup): the window's database is closed, since a swap
// renames the task's files and no database may stay open behind a rename, while the window's hold of
// the task is kept, so that no other program's run takes the task meanwhile. A run that writes takes
// the task over from that hold and gives it back when it ends. Reopen opens the task again before the
// hold goes, so the task is held from the window's open to its close without a gap.
#include "taskdb/ImportJournal.h"

#include <QString>

namespace DvD20 {

class TaskLentOut {
public:
    // Lends the open task; nothing happens without one.
    TaskLentOut();
    // Lets the hold go; the task stays closed unless Reopen opened it.
    ~TaskLentOut();
    TaskLentOut(const TaskLentOut&) = delete;
    TaskLentOut& operator=(const TaskLentOut&) = delete;

    // The task lent ("" for none).
    QString Folder() const { return m_folder; }
    // Whether folder names the task lent.
    bool IsLentTask(const QString& folder) const;
    // Opens the task lent again (false when none was lent or the open failed; the open's refusal is
    // then pending in the database layer).
    bool Reopen();

private:
    QString m_folder;
    ImportJournal::OpenHold m_hold;
};

}  // namespace DvD20
