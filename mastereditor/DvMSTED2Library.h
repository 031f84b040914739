#pragma once
// The master editor library's class made by class identifier.
namespace DvMSTED2 {

// Records the library ("DvMSTED2.DLL") and registers "DvMasterEditor2.MasterEditor".
void RegisterLibrary();

}  // namespace DvMSTED2
