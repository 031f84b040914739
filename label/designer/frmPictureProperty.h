#pragma once
// "図の書式設定": the background picture's zoom (1 ... 200 %) and offsets (-99.9 ... 99.9 mm) of the
// shown page, and the removal of the picture.
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace DvLBL2 {

class frmDesign;

class frmPictureProperty : public QDialog {
    Q_OBJECT
public:
    explicit frmPictureProperty(frmDesign* owner);

    QLineEdit* txtZoom;
    std::array<QLineEdit*, 2> txtMargin{};  // 0 left, 1 top
    QPushButton* cmdOK;
    QPushButton* cmdDelete;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdDelete_Click();
    // The field's number held to its range and shown "0.0".
    void CheckField(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmDesign* owner_;
};

}  // namespace DvLBL2
