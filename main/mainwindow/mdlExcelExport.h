#pragma once
// The two spreadsheets of a task: the delivery note (業務納品書.xlsx, laid out from Doc/drvgyomu.json
// and filled from the work record) and the list of delivered files (nine sheets, one per delivery
// category, from the export's xmlDsgnFileList.log). Both are written beside their target and
// renamed over it.
#include "taskdb/TaskSettings.h"

#include <QList>
#include <QString>

class QWidget;

namespace DvD20::mdlExcelExport {

struct FileListEntry {
    qint32 Category = 0;
    qint32 SerialNo = 0;
    QString FileName;
    QString SrcFileName;
};

struct SheetSummary {
    int Number = 0;
    QString Name;
    int Entries = 0;
};

// The last row of a sheet (the format's limit).
constexpr int kLastRow = 1048576;

// The sheet names of the categories 1 to 9.
QString SheetName(int category);
// Reads the log (CP932): the count, then four items per entry; a quoted item is taken whole
// (commas included, "" one quote); the unquoted form is read too. False when it cannot be read.
bool ReadFileListLog(const QString& path, QList<FileListEntry>& entries);
// Writes the nine sheets into target; summary gets each sheet's entries. False (with a reason) when
// the workbook cannot be written; the old file then stays.
bool WriteFileListWorkbook(const QString& target, const QList<FileListEntry>& entries, QList<SheetSummary>* summary,
                           QString* reason);
// Writes the delivery note from the layout with the three cells of the work record.
bool WriteDeliveryNote(const QString& target, const QString& layoutPath, const QString& gyomuName,
                       const QString& compName, const QString& gyomuNo, QString* reason, bool* layoutBad);

// What the note command did.
enum NoteResult {
    NoteCreated,
    NoteExisting,
    NoteFailed
};
// TOOL_STATEMENT: makes the note once, or shows the existing one; opened in the desktop's program
// when openIt.
NoteResult CreateDeliveryNoteBook(QWidget* owner, bool openIt = true, QString* path = nullptr);
// TOOL_EXPFILELIST after its dialog: the list into target.
bool CreateFileListBook(const QString& target, const AppliedStandards& standards, bool openIt = true,
                        QList<SheetSummary>* summary = nullptr);

}  // namespace DvD20::mdlExcelExport
