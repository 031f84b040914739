#pragma once
// The program's start, the part the start-up forms and the main window share: the version texts and
// the splash form of the running start-up. The start itself, which makes the main window, stands
// above the main window in main/program/mdlMain.h.
#include <QString>

namespace DvD20 {

class frmSplash;

namespace mdlMain {

// The program's own version numbers (shown by the splash and the version box).
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 100;

// The start-up splash; nullptr once start-up has released it.
frmSplash* GetSplashForm();
void SetSplashForm(frmSplash* splash);

// The text shown after the version number.
void SetServicePackText();
QString GetServicePackText();

// "Version 2.0.100 Included Service Pack 7" for the given numbers.
QString VersionText(int major, int minor, int revision);

}  // namespace mdlMain

}  // namespace DvD20
