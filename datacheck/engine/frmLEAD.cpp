/*
 * Sets up a named, fixed-size tool dialog around the imaging control.
 */
#include "datacheck/engine/frmLEAD.h"

namespace DvDCD2 {

frmLEAD::frmLEAD(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmLEAD"));
}

}  // namespace DvDCD2
