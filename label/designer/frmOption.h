#pragma once
// "オプション": the arrow-key steps in millimetres (0.1 ... 99.9), taken on OK.
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class TabStrip;

namespace DvLBL2 {

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);

    TabStrip* tabOption;
    std::array<QLineEdit*, 3> txtCtrlMove{};  // alone, with Shift, with Ctrl
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void ShowPalam();
    // The field's number held to 0.1 ... 99.9 and shown "0.0".
    void ChecktxtCtrlMove(int index);
    void SetPalam();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace DvLBL2
