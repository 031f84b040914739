#include "main/items/RuleTableGrid.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/ui/FlexGrid.h"

namespace DvD20::RuleTableGrid {

void Fill(FlexGrid* grid, long base, const QStringList& values, bool found) {
    if (!grid)
        return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    if (found)
        mdlRuleCommon::LayoutDetailGrid(grid, base, values);
    else
        mdlRuleCommon::EmptyDetailGrid(grid);
    mdlRuleCommon::FinishDetailGrid(grid);
}

}  // namespace DvD20::RuleTableGrid
