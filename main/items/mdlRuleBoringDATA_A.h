#pragma once
// The title information (block A) of a boring: one tBORING_DATA_A row per boring, shown one item per row
// of rule block 8500 in the detail grid. Coordinates, the mesh code and the values with a unit are kept
// in the record in parts and shown joined; eleven rows offer the user's word lists, fourteen rows take
// their value from a geology code picker.
#include <QString>

class FlexGrid;

namespace DvD20::mdlRuleBoringDATA_A {

void FillDetailGrid(FlexGrid* grid, qint32 boringId);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 boringId, int row, QString& value, bool& failed);
// True with the code kind (0 to 13) of a code row; false with -1 for every other row.
bool GetRowCodeKind(int row, qint32& kind);
// The eleven cached word lists (24 to 34) of the word-list rows.
void LoadComboLists();

// digits degree digits, two minute digits, two second digits, a separator and four decimals: degrees,
// minutes and "SS.ffff"; text becomes the display form ("" for an empty text).
void SplitCoordinate(QString& text, int digits, QString& degrees, QString& minutes, QString& seconds);
// Four, two and two digits; text becomes the eight digits.
void SplitMeshCode(QString& text, QString& part1, QString& part2, QString& part3);
// The number in a text that may end with the unit; text becomes JoinValueUnit of it.
void SplitValueUnit(QString& text, const QString& unit, QString& value);
// value + " " + unit, "" for an empty value.
QString JoinValueUnit(const QString& value, const QString& unit);

}  // namespace DvD20::mdlRuleBoringDATA_A
