#pragma once
// The results of the layout dialogs, kept with the designer's state (DesignerState.h) but set by the
// dialogs of the style-file floor below it: 1 when the new-layout dialog made a layout, else 0; the
// choice the layout list was closed with, 0 when none.
#include <QtGlobal>

namespace DvLBL2::DesignerState {

extern qint32 CreateLayoutResult;
extern qint32 LayoutListResult;

}  // namespace DvLBL2::DesignerState
