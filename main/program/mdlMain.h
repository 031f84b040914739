#pragma once
// The program's start: single instance, program folder, master migration, splash, database engine,
// string component, main window. It makes the main window, so it stands above it.
#include "main/startup/mdlMain.h"

namespace DvD20 {

class frmMain;

namespace mdlMain {

// Runs the start-up. True when the main window is shown and the event loop should run; False when
// another instance already runs (it was brought to the front) and this process should end.
bool Main();

// The main window; nullptr before it exists.
frmMain* GetMainForm();

// Forgets both forms without deleting them (tests create their own).
void ResetForms();

}  // namespace mdlMain

}  // namespace DvD20
