#pragma once
// The tasks opened last and the places where the user keeps tasks, nine of each, newest first, in
// the settings section Recentd (File1..File9, Folder1..Folder9).
#include <QString>
#include <QStringList>

namespace DvD20::mdlRecent {

// The stored entries that still exist on disk, without repeats, in stored order.
QStringList GetRecentTasks();
void AddRecentTask(const QString& path);
void ClearRecentTasks();
QStringList GetRecentFolders();
void AddRecentFolder(const QString& path);
void ClearRecentFolders();

}  // namespace DvD20::mdlRecent
