#include "frmLEAD.h"

frmLEAD::frmLEAD(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmLEAD"));
}
