#pragma once
// The program's start: single instance, program folder, master migration, splash, database engine,
// string component, main window. Keeps the two forms the rest of the program reaches.
#include <QString>

class frmMain;
class frmSplash;

namespace mdlMain {

// The program's own version numbers (shown by the splash and the version box).
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 100;

// Runs the start-up. True when the main window is shown and the event loop should run; False when
// another instance already runs (it was brought to the front) and this process should end.
bool Main();

// The main window; nullptr before it exists.
frmMain* GetMainForm();
// The start-up splash; nullptr once start-up has released it.
frmSplash* GetSplashForm();

// The text shown after the version number.
void SetServicePackText();
QString GetServicePackText();

// "Version 2.0.100 Included Service Pack 7" for the given numbers.
QString VersionText(int major, int minor, int revision);

// Forgets both forms without deleting them (tests create their own).
void ResetForms();

}  // namespace mdlMain
