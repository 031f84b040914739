#pragma once
// The keys the main window's two detail grids (the item grid and the geology data grid) read alike.

namespace DvD20 {
class frmMain;

namespace DetailGridKeys {

// Ctrl+X cuts, Ctrl+C or Ctrl+Insert copies, Ctrl+V or Shift+Insert pastes, Delete or Backspace alone
// clears the selection; true when the key was one of them (and was run).
bool RunClipboardKey(frmMain& form, int key, int shift);
// Whether a key starts the in-place editor: with a shift state, or a key that types something (not
// Escape, NumLock, a control code or a function key); a shift, control or alt key alone never does.
bool StartsCellEdit(int key, int shift);

}  // namespace DetailGridKeys
}  // namespace DvD20
