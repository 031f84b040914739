#pragma once
// The record of the files an add of photographs makes in a task's PHOTO folder (".dvadd-journal" in the
// task folder), so that a run killed after its first copies leaves nothing behind that no photograph
// names once the task is next opened.
//
// The add writes the record, whole and lasting, before it makes anything; each file is then named in
// it by its identity (device, inode and birth time) before it takes its name in the task (it is made
// without a name and linked into place), each folder just after it is made. Repair, run with the
// task's run lock held (the open that has the task alone, the start of the next run that writes, the
// end of the add itself), reads the task's photo database afresh and removes each recorded file that
// is still the file the run made and whose name no photograph, figure or reference drawing row names
// (a picture's other files share its name before the extension), then each recorded folder that is
// empty, and then the record. A file someone put at a recorded name is never the recorded one, and
// stays. Where the photo database cannot be read, nothing is removed and the record stays for the next
// open to decide.
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

struct stat;

namespace DvD20::AddedCopies {

// The record's file name in the task folder.
QString RecordName();
// Whether name, an entry of the task folder, is the record as an add writes it.
bool IsRecord(const QString& taskFolder, const QString& name);

// The record of one add, from Begin to End.
class Record {
public:
    Record() = default;
    ~Record();  // a record not ended stays for the next open (the run's process is going)
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Writes the record (whole and lasting) for an add into taskFolder, or takes up one a dead run left
    // that the repair could not decide; false, with failure saying why for the user, when it cannot.
    bool Begin(const QString& taskFolder, QString* failure);
    bool IsOpen() const { return m_fd >= 0; }
    // Names the entry made (or about to take its name) at path, relative to the task folder, by the
    // identity of the open descriptor fd; entries outside the PHOTO folder are not the record's. False
    // (errno set) when it cannot be written: the entry must then not take its name.
    bool Add(const QString& path, int fd, bool folder);
    // The run has ended: Repair, the record closed. The lines say what was removed or why nothing
    // could be decided (empty when every copy is a stored photograph's, or the run's failure removed
    // them all).
    QStringList End();

private:
    QString m_task;
    int m_fd = -1;
    QMutex m_mutex;  // copies may be made from helper threads
};

// Removes what a dead or ended add made that no stored photograph names, and the record; one line a
// thing done or found, for the user (empty when there was no record, or nothing to remove). Only with
// the task's run lock held.
QStringList Repair(const QString& taskFolder);

}  // namespace DvD20::AddedCopies
