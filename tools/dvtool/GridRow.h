#pragma once
// The grid row a command names: a row number, or the title text in the grid's second column.
#include "platform/ui/FlexGrid.h"

#include <QString>

namespace DvTool {

// The row, or -1 when there is no such row.
inline int GridRowOf(FlexGrid& grid, const QString& rowText) {
    bool numeric = false;
    const int row = rowText.toInt(&numeric);
    if (numeric)
        return (row >= 0 && row < grid.Rows()) ? row : -1;
    for (int r = 0; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 1) == rowText)
            return r;
    return -1;
}

}  // namespace DvTool
