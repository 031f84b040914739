#pragma once
// The rule every writer applies before it names a delivered file: the medium carries a plain file
// name whose extension is made of letters and digits, so the name on disc and the name the
// management file lists are the same. The extension keeps its length: what an edition allows is the
// data check's to say, and today's office files (.docx, .xlsx) are delivered like any other. A
// registered name that breaks the rule gets the writer's naming message instead of a delivered name.
#include <QString>

namespace DvXMLD2::DeliveredNames {

// The upper-cased extension a delivered name takes from a registered file name: the letters and
// digits (A-Z, 0-9, any number of them) after the last ".". Empty when the name has none or other
// characters there (the medium cannot carry them), or is no plain file name ("/", "\\", "..").
QString Extension(const QString& registeredName);

// A name that can stand on the medium as it is: a plain file name with a base and an extension that
// passes the rule.
bool IsDeliverable(const QString& name);

// A single folder name (a drawing's sub folder): no separator, not "." or "..", not empty.
bool IsFolderName(const QString& name);

// A writer's naming message for an item whose delivered name could not be made: what (the kind of
// file, "報告書ファイル") and the item as the user knows it (its name or its file). An item without
// one registered no file: the message says that instead of naming nothing.
QString NameNotMade(const QString& what, const QString& item);

}  // namespace DvXMLD2::DeliveredNames
