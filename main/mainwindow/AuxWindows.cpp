#include "main/mainwindow/AuxWindows.h"

#include "main/mainwindow/frmMain.h"
#include "main/search/frmSearch.h"
#include "main/search/frmSearchLinklostD.h"

#include <QWidget>

namespace DvD20::AuxWindows {
void UnloadAll(frmMain* form) {
    // The find dialog and the missing-file list go with the main window.
    if (form->mSearch)
        delete form->mSearch.data();
    if (form->mSearchLinklost) {
        form->mSearchLinklost->Unload();
        delete form->mSearchLinklost.data();
    }
    // The disc-label designer's host (its designer goes with it).
    if (form->mLabelPrint)
        delete form->mLabelPrint.data();
    // The pop-up editors (the code pickers are children of the window and go with it).
    for (const QPointer<QWidget>& popup : std::as_const(form->mPopups))
        if (popup)
            delete popup.data();
    form->mPopups.clear();
    form->PopupTargetRow = form->PopupTargetCol = -1;
}
}  // namespace DvD20::AuxWindows
