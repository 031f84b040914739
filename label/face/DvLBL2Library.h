#pragma once
// Records this library (DvLBL2.DLL) with its public class "DvLabel2.LabelEditor" in the component
// registry. Called once by each program at start.
namespace DvLBL2 {

void RegisterLibrary();

}  // namespace DvLBL2
