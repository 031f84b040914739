#pragma once
// The photo product, started through its launcher component, which is kept from its first creation
// to the end of the program.
class QWidget;

namespace DvD20::mdlIV {

// Starts the photo product on the open task's photo database, or warns why not.
void StartIVProduct(QWidget* owner);
// Releases the kept launcher (program end, tests).
void ReleaseLauncher();
// Whether the photo product started from the main window still runs.
bool IsIVProductBusy();

}  // namespace DvD20::mdlIV
