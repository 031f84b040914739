#pragma once
// The removal of a task folder the user asked for (the task list's delete, the main window's offer to
// remove a task an import was cut off in): what is the task's goes to the trash, the folder with it
// where nothing else is in it, and what is not the task's stays where it is, named.
//
// The task's are its own entries (TaskFiles::OwnEntries), the files the database engine wrote beside
// its databases, what the runs keep in a task folder (the run lock, an import's incomplete mark, a
// swap's journal and work folders, markers and journals that never got their names) and what an
// export keeps there (its lock, the list of delivered files). Anything else is the user's (a file put
// into the folder, an old entry a replace kept under a name of its own): it stays, and the folder with
// it. A folder a live run holds (an import, an export, another window or program that has the task
// open) is not touched: the refusal names the run. The removal holds the task's run lock meanwhile,
// so that no import starts in the folder while it goes.
#include <QString>
#include <QStringList>

namespace DvD20::TaskRemoval {

struct Outcome {
    bool removed = false;  // the task's entries are in the trash (with the folder when nothing else was there)
    QStringList kept;      // what stays of the user's, by name (a folder with a trailing separator)
    QString failure;       // why the task, or a part of it, stays, for the user
};

// Moves the task at folder to the trash.
Outcome MoveToTrash(const QString& folder);

// The entries of folder that are not the task's (as Outcome::kept names them): what a removal leaves.
QStringList NotTheTasks(const QString& folder);

// What the user is told of the entries kept in folder.
QString KeptMessage(const QString& folder, const QStringList& kept);

}  // namespace DvD20::TaskRemoval
