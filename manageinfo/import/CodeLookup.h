#pragma once
// Look-ups in the code lists that the readers and pickers share. Values are bound, so a quote in a
// code finds nothing, as a code that is not listed.
#include "platform/dao/Dao.h"

#include <QString>

namespace DvMNINF2::CodeLookup {

// The text of field in the first row of the statement; "" for no row, a Null value or a failure
// (which is cleared).
QString FirstText(dao::Database db, const QString& sql, const dao::Params& params, const QString& field);

// The class names of an orderer code's first three levels (tOrder1 to tOrder3 of an orderer list).
struct OrdererClasses {
    QString order1, order2, order3;
};
OrdererClasses ReadOrdererClasses(dao::Database db, const QString& code1, const QString& code2, const QString& code3);

// Blanks trimmed on both sides (other white space is part of the value).
QString TrimBlanks(const QString& text);

}  // namespace DvMNINF2::CodeLookup
