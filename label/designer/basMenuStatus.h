#pragma once
// The designer's tools: the table of every tool (id, caption, kind, the menu states that enable it,
// description and tool tip), the menus and the eight tool bars built from it, the enable masks
// written into the tools' tags, and the menu states. States, one bit each: 1 started (no style file
// read), 2 a layout previewed from the layout list, 4 a layout open, 8 a style file read and no
// layout open.
#include "platform/ui/CommandBars.h"

#include <QList>
#include <QString>

namespace DvLBL2 {
class frmDesign;
}

namespace DvLBL2::basMenuStatus {

constexpr qint32 kStateStarted = 1;
constexpr qint32 kStatePreviewed = 2;
constexpr qint32 kStateEditing = 4;
constexpr qint32 kStateFileOpen = 8;

struct ToolRow {
    const char* Id;
    const char* Caption;
    CommandTool::Kind Kind;
    qint32 Mask;  // 0: enabled in no state
    const char* Description;
    const char* ToolTip;  // empty: the description
};

const QList<ToolRow>& ToolTable();
// The names of the eight tool bars, in the order of the switches IDM_MNUTLB0 to IDM_MNUTLB7.
const QStringList& BarNames();
// The id of the switch that shows or hides the bar (IDM_MNUTLB and its index).
QString BarSwitchId(int bar);

// Creates every tool, menu and bar of the table on the component.
void BuildTools(CommandBars& bars);
// Writes each tool's enable mask into its tag.
void SetMenuTag(CommandBars& bars);
// Enables the tools whose mask shares a bit with the state; state 1 also closes the move palette.
void MenuStatus(frmDesign* form, qint32 state);

}  // namespace DvLBL2::basMenuStatus
