#pragma once
// The hidden window that holds the library's imaging control; loaded, never shown.
#include "CImageControl.h"

#include <QDialog>

class frmLEAD : public QDialog {
    Q_OBJECT
public:
    explicit frmLEAD(QWidget* parent = nullptr);
    CImageControl LEAD1;
};
