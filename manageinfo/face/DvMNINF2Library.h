#pragma once
// Records this library (DvMNINF2.DLL) with its public class "DvManageInfo2.Info" in the component
// registry and its editor windows in the registry of editor forms. Called once by each program at
// start.
namespace DvMNINF2 {

void RegisterLibrary();

}  // namespace DvMNINF2
