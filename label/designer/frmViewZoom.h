#pragma once
// "ズーム": the view zoom picked or typed (75 ... 500 percent).
#include <QDialog>

class QComboBox;
class QPushButton;

namespace DvLBL2 {

class frmDesign;

class frmViewZoom : public QDialog {
    Q_OBJECT
public:
    explicit frmViewZoom(frmDesign* owner);

    QComboBox* cboZoom;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // False (the dialog stays) for an empty text or a value outside 75 ... 500.
    bool cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmDesign* owner_;
    QString saved_;
};

}  // namespace DvLBL2
