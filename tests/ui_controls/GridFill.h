#pragma once
// The grid the grid tests start from: rows x cols with 1 fixed row and column, text "r,c",
// cell data "dr,c", row data "Rr" and column data 100+c.
#include "platform/ui/FlexGrid.h"

#include <QString>

inline void Fill(FlexGrid& g, int rows = 4, int cols = 3) {
    g.SetRows(rows);
    g.SetCols(cols);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int r = 0; r < rows; ++r) {
        g.SetRowData(r, QStringLiteral("R%1").arg(r));
        for (int c = 0; c < cols; ++c) {
            g.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
            g.SetCellData(r, c, QStringLiteral("d%1,%2").arg(r).arg(c));
        }
    }
    for (int c = 0; c < cols; ++c)
        g.SetColData(c, 100 + c);
}
