#pragma once
// The hidden window that holds the library's imaging control; loaded, never shown.
#include "datacheck/engine/ImageControl.h"

#include <QDialog>

namespace DvDCD2 {

class frmLEAD : public QDialog {
    Q_OBJECT
public:
    explicit frmLEAD(QWidget* parent = nullptr);
    ImageControl LEAD1;
};

}  // namespace DvDCD2
