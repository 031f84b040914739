#pragma once
// The designer's library-wide state, one value per process, beside the layouts and label data of
// LibraryState.h: the active designer window, the control lock, the insert tool, the current item,
// the designer's clipboard, the arrow-key steps, and the shown flags of the property window and the
// move palette.
#include "label/designer/DesignItem.h"

#include <QList>
#include <QPointer>

namespace DvLBL2 {

class frmDesign;

namespace DesignerState {

extern QPointer<frmDesign> ActiveDesigner;
extern bool ControlLock;
extern qint16 InsertKind;  // 0 the select tool, else the item kind the next drag draws
extern ItemRef CurrentItem;
extern quint8 CurrentItemKind;
extern qint32 DrawnRadius;  // the radius of the arc being drawn, sheet twips

// The designer's clipboard: references to the copied items, and the selection's rectangle then.
extern QList<ItemRef> Clipboard;
extern qint32 ClipLeft, ClipTop, ClipRight, ClipBottom;

// Arrow-key steps in sheet twips: alone, with Shift, with Ctrl.
extern float KeyMvNoShift;
extern float KeyMvShift;
extern float KeyMvCtrl;

extern bool PropertyWindowShown;
extern bool MovePaletteShown;

// The zoom factor the tool bar's zoom field reads ("50%" gives 0.5); 0 when it cannot be read or no
// designer is active.
float ZoomFieldFactor();
// The factor of a zoom text: the number without its last character, divided by 100; 0 when unreadable.
float ZoomOfText(const QString& text);

void Reset();

// Answers the floors below for the active designer (ActiveDesignerWindow.h); registered by the
// designer window.
void RegisterActiveWindow();

}  // namespace DesignerState
}  // namespace DvLBL2
