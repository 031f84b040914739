#pragma once
// `dvtool label design DIR SCRIPT`: the label designer on the offscreen platform, driven line by
// line from a script, as a user would drive it with the mouse, the keys and the dialogs.
#include <QString>

namespace DvLBL2 {
class frmDesign;
}

namespace DvTool {

// Runs the script against the designer of the task folder; 0, or 1 with the failing line on
// standard error.
int RunLabelDesignScript(const QString& taskFolder, const QString& scriptFile);

// The designer window of the task folder after its first activation (the layout list cancelled),
// with the layout opened when one is named (the first one for "*"); null with the reason in error.
DvLBL2::frmDesign* OpenDesignerWindow(const QString& taskFolder, const QString& layout, QString& error);

}  // namespace DvTool
