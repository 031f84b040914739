#pragma once
// The work editors in the entry's registry of editor windows.
namespace DvMNINF2 {

// Registers "frmGyomuInfo" and "frmGyomuInfo2"; called by RegisterLibrary.
void RegisterWorkEditors();

}  // namespace DvMNINF2
