#pragma once
// What an export of a task leaves while it runs, and what the next open or export removes after an
// export that was killed: the list of delivered files half written beside its place in the task
// folder (the file list log's name and six letters) and the export's private temporary folders.
//
// An export holds a shared lock on the task's export lock file (".dvexport-lock", RunLock) for its
// run, so that several exports of one task may run at once, and no import writes into the task
// meanwhile; the half-written lists of the task folder are removed only while no export holds it. A temporary folder carries a lock of its own
// (RunTempFolder) and is removed only when that lock is free.
#include "common/RunLock.h"

#include <QString>
#include <QStringList>

namespace DvD20::ExportRun {

// The prefix of an export's private temporary folders (RunTempFolder) in the temporary folder.
QString TempFolderPrefix();

// Held by an export of the task folder for its run. An export does not run beside a live import of
// the task (ImportJournal), which may change any of what it reads: Refused then names the import; nor
// without its lock, which an import would not see: a clean-up that outlasts the wait, an entry that
// is no file under the lock's name.
class Guard {
public:
    explicit Guard(const QString& taskFolder);
    QString Refused() const { return m_refused; }

private:
    RunLock m_lock;
    QString m_refused;
};

// The live export that holds the task folder, named for an import that meets it ("" when none does).
QString LiveExport(const QString& taskFolder);
// The same as the export describes itself ("" when none holds the task folder).
QString LiveExportHolder(const QString& taskFolder);
// Whether name, an entry of a task folder, is what an export keeps there: its lock, the list of
// delivered files, or such a list half written.
bool IsExportEntry(const QString& name);

// Removes what killed exports left in the task folder and, silently, their temporary folders; one
// line a thing removed of the task's, for the user.
QStringList RemoveLeftovers(const QString& taskFolder);

}  // namespace DvD20::ExportRun
