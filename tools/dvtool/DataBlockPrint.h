#pragma once
// The geology data grid as `item show` of a data block prints it: a line "rule" with the column data of
// the columns 1 to last, a line "list" with their edit lists, then per grid row from 0 its number and
// the texts of the columns 1 to last.
class FlexGrid;

namespace DvTool {
void PrintDataBlock(FlexGrid* grid);
}  // namespace DvTool
