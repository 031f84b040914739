#pragma once
#include "main/mainwindow/mdlCalsView.h"

namespace DvD20 {
// Routines of modules that the main window calls and that later work builds; until then each gives
// the result its module gives when it has nothing to do.
class frmMain;

namespace mdlIV {
// Whether the photo product started from the main window still runs; no launcher object exists yet.
bool IsIVProductBusy();
}  // namespace mdlIV

namespace AuxWindows {
// Unloads the auxiliary windows and pop-up editors of the main window (data-check progress, search,
// link-lost list, pop-up editors, code pickers) that exist.
void UnloadAll(frmMain* form);
}  // namespace AuxWindows

}  // namespace DvD20
