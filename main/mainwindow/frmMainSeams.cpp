// The frame's and the panes' names for two document commands (frmMainDocuments.cpp).
#include "main/mainwindow/frmMain.h"

namespace DvD20 {

// The document commands (frmMainDocuments.cpp) behind the core's entries.
bool frmMain::AddFiles(bool fromTemplate, int gridRow, const QStringList& files) {
    return AddFilesToSelection(fromTemplate, gridRow, files);
}
void frmMain::OpenSelectedFile(int what) { OpenSelectedItemFile(what, false); }

}  // namespace DvD20
