#pragma once
// The photo-product launcher's class made by class identifier.
namespace DvIVED2 {

// Records the library ("DvIVED2.DLL") and registers "DvIVStart2.IVStart".
void RegisterLibrary();

}  // namespace DvIVED2
