#pragma once
// The auxiliary windows of the main window: what goes with it when it closes.
namespace DvD20 {

class frmMain;

namespace AuxWindows {
// Unloads the auxiliary windows and pop-up editors of the main window (data-check progress, search,
// link-lost list, pop-up editors, code pickers) that exist.
void UnloadAll(frmMain* form);
}  // namespace AuxWindows

}  // namespace DvD20
