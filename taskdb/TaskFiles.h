#pragma once
// The names of a task folder's own files, written out here once: the task database and the photo
// database travel under these names between the program, the imports, the export and every tool that
// opens a task.
#include <QList>
#include <QString>

namespace DvD20::TaskFiles {

// The task database's file name.
inline QString DatabaseName() { return QStringLiteral("design.dt"); }

// The task database of the task folder (given without a trailing separator).
inline QString DatabaseIn(const QString& folder) { return folder + QLatin1Char('/') + DatabaseName(); }

// The photo database's file name: it lies beside the task database, in the photo product's schema.
inline QString PhotoDatabaseName() { return QStringLiteral("photo.dt"); }

// The photo database of the task folder (given without a trailing separator).
inline QString PhotoDatabaseIn(const QString& folder) { return folder + QLatin1Char('/') + PhotoDatabaseName(); }

// The list of delivered files the export writes into the task folder, which the Excel list reads.
inline QString FileListLogName() { return QStringLiteral("xmlDsgnFileList.log"); }

// The entries a task folder holds of its own, in the order a task's entries go to the trash: the two
// databases and the workbook as files, the rest as folders (names compared without regard to case).
struct OwnEntry {
    QString name;
    bool isFile;
};
const QList<OwnEntry>& OwnEntries();

// Whether name, an entry of the folder that holds the database file named databaseName, is a file the
// database engine wrote beside it (a journal a failed commit left): it belongs to that database.
bool IsSideFileOf(const QString& databaseName, const QString& name);
// Whether this process has the database file at path open.
bool IsOpenHere(const QString& path);

}  // namespace DvD20::TaskFiles
