#pragma once
// The page set-up dialog ("ページ設定"): paper size, paper source and orientation of the print-dialog
// component's printer settings, and four margins (validated, resettable, not applied: the print
// position moves the printout). OK stores the choices in the component and sets Edit; Cancel and a
// close from the title bar leave them and clear Edit. The window is hidden, never unloaded, by both.
#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TabPages;

namespace DvLBL2 {

class MarginSample;

class frmPageSet : public QDialog {
    Q_OBJECT
public:
    explicit frmPageSet(QWidget* parent = nullptr);

    // True when the dialog was closed with OK.
    bool Edit() const { return edit_; }

    TabPages* atbMain;
    QComboBox* cboPapar;
    QComboBox* cboBin;
    std::array<QRadioButton*, 2> optOrientation{};  // 0 portrait "縦", 1 landscape "横"
    QLineEdit* txtMarginT;
    QLineEdit* txtMarginL;
    QLineEdit* txtMarginR;
    QLineEdit* txtMarginB;
    QPushButton* cmdMarginReset;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The leaving step of a margin box: false (the focus stays) for a number outside 0 to 100 mm.
    bool ValidateMargin(QLineEdit* box);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void OnOK();
    void OnMarginReset();
    QList<QLineEdit*> MarginBoxes() const;

    bool edit_ = false;
    MarginSample* sample_;
};

}  // namespace DvLBL2
