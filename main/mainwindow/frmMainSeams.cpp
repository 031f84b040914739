// Routines of frmMain that later work fills (the geology data grid, the document commands, backup,
// the component commands and the search); the frame and the panes call them already, and until they
// are built each does what its Part does with nothing to show.
#include "main/mainwindow/frmMain.h"

namespace DvD20 {


// The document commands (frmMainDocuments.cpp) behind the core's entries.
bool frmMain::AddFiles(bool fromTemplate, int gridRow, const QStringList& files) {
    return AddFilesToSelection(fromTemplate, gridRow, files);
}
void frmMain::OpenSelectedFile(int what) { OpenSelectedItemFile(what, false); }

}  // namespace DvD20
