#pragma once
// The management-value table of a photograph as one aligned text: a line per row with the item, the
// measured and the design value in the order and layout the options under "Options" set.
#include "platform/dao/Dao.h"

#include <QString>

namespace DvXMLD2::mdlKanriGrid {

// The work grid: 50 rows by 10 columns; row 0 is the title row, rows 1 to 49 the table rows.
struct Grid {
    QString Cells[50][10];
    void Clear();
};

// True when the text holds nothing but carriage returns, line feeds and tabs (the empty text too).
bool IsBlankValueText(const QString& text);
// Loads the table into the grid and returns its text.
QString GetTableText(dao::Database& db, qint32 tableId, Grid& grid);
// The text of a grid; empty for none.
QString FormatTableText(const Grid* grid);
// Decimal places of a numeric text; -1 for an empty or non-numeric text.
qint32 CountDecimalPlaces(const QString& text);
// The table text a photograph writes in place of a blank management value, or the value itself.
QString ManagedValue(dao::Database& db, const QString& value, qint32 tableId, Grid& grid);

}  // namespace DvXMLD2::mdlKanriGrid
