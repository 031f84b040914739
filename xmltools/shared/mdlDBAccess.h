#pragma once
// The XML library's own instance of the task database layer: the export and the imports open and
// read a task through it while the main program keeps its own connection state. The library's
// instance never opens or closes the master databases.
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/CErrorLogs.h"

#include <QString>
#include <QVariant>

namespace DvXMLD2::mdlDBAccess {

// The library's state of the layer; make it current with DvD20::mdlDBAccess::StateScope.
DvD20::mdlDBAccess::State& LibraryState();

// The workspace of the state current on this thread, created on first use: the one the photo readers
// write through.
dao::Workspace ImportWorkspace();

// A field's value as text: empty for Null; a text unchanged, a number in its plain decimal form, a
// date in the user's short date form.
QString FieldToText(const QVariant& value);
// The same conversion under the name the import readers use.
inline QString FieldText(const QVariant& value) { return FieldToText(value); }
// A field of the recordset's current row as text: a field the table lacks reads as empty, as a Null
// does, and the engine's error it left is taken.
QString FieldText(const dao::Recordset& rs, const QString& field);

// A table of the task an export writer reads. One that could not be opened leaves its rows off the
// medium: that is told once among the run's messages, with the engine's error, which is taken.
// True when rs is open, or when the task has no such table: that table has no rows (rs then reads
// as empty).
bool TableRead(const dao::Recordset& rs, const QString& table, CErrorLogs& messages);

}  // namespace DvXMLD2::mdlDBAccess
