// The mail command of the main window.
#include "main/mainwindow/frmMain.h"

#include "main/mainwindow/mdlSendMail.h"

namespace DvD20 {

void frmMain::SendMail() {
    if (!mdlSendMail::SendSelectionMail(tvwFolderView, lvwDocView, this))
        return;
    update();
    activateWindow();
}

}  // namespace DvD20
