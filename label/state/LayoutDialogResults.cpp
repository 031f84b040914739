#include "label/state/LayoutDialogResults.h"

namespace DvLBL2::DesignerState {

qint32 CreateLayoutResult = 0;
qint32 LayoutListResult = 0;

}  // namespace DvLBL2::DesignerState
