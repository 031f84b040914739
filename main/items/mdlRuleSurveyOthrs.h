#pragma once
// The "その他" items of one survey class: the contractor's note on the class's results and the free
// reserve lines, shown in the detail grid under the class's comment node.
#include <QString>

class FlexGrid;

namespace DvD20::mdlRuleSurveyOthrs {

// The rule block of the two rows (note, reserve).
constexpr long kRuleBase = 6800;

// Shows the note and the reserve lines of the class (1 to 6); nothing for a missing grid or another class.
void FillDetailGrid(int surveyClass, FlexGrid* grid);
// Stores one edited row; value comes back as stored (converted; the reserve lines without empty ones).
// cancel is set for a missing grid, another class or a failed save (the message shown, nothing kept).
void SaveDetailCell(int surveyClass, FlexGrid* grid, int row, QString& value, bool& cancel);

}  // namespace DvD20::mdlRuleSurveyOthrs
