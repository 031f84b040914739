#pragma once
// The start-up splash and, in its second mode, the version box of the help menu.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace DvD20 {

class frmSplash : public QDialog {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    bool VersionInfoMode() const { return versionInfoMode_; }
    void SetVersionInfoMode(bool on);

    // The colours of a link panel's text: normal and under the pointer.
    static QColor LinkColor();
    static QColor LinkHoverColor();

    QLabel* imgBackground = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblSystemType = nullptr;
    QLabel* lblCorporation = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblURLDammy = nullptr;
    QLabel* pnlURL = nullptr;
    QLabel* lblEMail = nullptr;
    QLabel* lblEMailDammy = nullptr;
    QLabel* pnlEMail = nullptr;
    QLabel* lblCopyright = nullptr;  // the legal line
    QLabel* lblDisclaimer = nullptr;
    QPushButton* scmdOK = nullptr;
    QPushButton* scmdSysInfo = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ApplyFirstShow();
    void HideOnClick();
    void RepaintControls();
    void SetLinkHover(QLabel* panel, bool hover);

    bool versionInfoMode_ = false;
    bool shownOnce_ = false;
};

}  // namespace DvD20
