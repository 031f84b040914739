/*
 * Sorts key codes with their shift state for the detail grids: RunClipboardKey acts on the form,
 * StartsCellEdit only answers.
 */
#include "main/mainwindow/DetailGridKeys.h"

#include "main/mainwindow/frmMain.h"
#include "platform/ui/VbKeys.h"

namespace DvD20::DetailGridKeys {

bool RunClipboardKey(frmMain& form, int k, int s) {
    using namespace VbKeys;
    // Shift states are compared for equality, so Ctrl+Shift+X is not a cut.
    if (s == vbCtrlMask && k == vbKeyX) {
        form.CutCells();
        return true;
    }
    if (s == vbCtrlMask && (k == vbKeyC || k == vbKeyInsert)) {
        form.CopyCells();
        return true;
    }
    if ((s == vbCtrlMask && k == vbKeyV) || (s == vbShiftMask && k == vbKeyInsert)) {
        form.PasteCells();
        return true;
    }
    if (s == 0 && (k == vbKeyDelete || k == vbKeyBack)) {
        form.DeleteSelection();
        return true;
    }
    return false;
}

bool StartsCellEdit(int k, int s) {
    using namespace VbKeys;
    // 1 to 47 ends just below the digit keys and includes Enter, Space and the arrows. The silent
    // set counts only without a shift state: F2 alone gives false, Shift+F2 true.
    const bool silent = k == vbKeyEscape || k == vbKeyNumlock || (k >= 1 && k <= 47) || (k >= vbKeyF1 && k <= vbKeyF16);
    return (s != 0 || !silent) && k != vbKeyShift && k != vbKeyControl && k != vbKeyMenu;
}

}  // namespace DvD20::DetailGridKeys
