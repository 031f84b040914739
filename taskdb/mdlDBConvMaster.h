#pragma once
// Carries the previous major version's master data over at start, and adds to the design master the
// word-list tables that older master files lack.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace DvD20::mdlDBConvMaster {

// Copies the previous version's masters and templates while the current masters are the shipped
// ones. Shows nothing.
void MigrateMasterData();
// The previous version's program folder from its application-path entry; "" when there is none.
QString GetPreviousVersionFolder();
// True when a file of that size exists whose last-write time lies within one day of date.
bool IsShippedFile(const QString& path, const QDateTime& date, qint32 size);
// Adds the relative names of folder and, depth first, of its sub-folders ("/", "/A/", "/A/B/").
void CollectSubFolders(QStringList& list, const QString& folder);
// The last n components of path, each with its leading "/"; "" for n = 0 or a path too short.
QString GetPathTail(const QString& path, int n);
// Creates the word-list tables missing from the open design master (reopening it for writing).
void AddMasterWordTables();

// The six word-list tables every design master must hold, in order.
QStringList RequiredWordTables();

}  // namespace DvD20::mdlDBConvMaster
