#pragma once
// "業務情報" / "工事情報": the label data edited on four pages (the work, the orderer and contractor,
// the disc, the reserve texts), with the address and orderer pickers. OK commits the focused field,
// stores every field into the label data and marks the style file changed; Cancel keeps the data.
// Address rows with empty code and address are not stored (none left: one empty entry).
#include "platform/dao/Workspace.h"

#include <QDialog>

#include <array>

class DatePicker;
class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace DvLBL2 {

class frmSelectAddress;
class frmSelectOrder;

class frmKojiInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmKojiInfo(QWidget* parent = nullptr);
    ~frmKojiInfo() override;

    QTabWidget* tabMain = nullptr;
    QLabel* lblContexts = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QComboBox* cboKojiNendo = nullptr;
    QLineEdit* txtKojiNo = nullptr;
    QLineEdit* txtKojiRosen = nullptr;
    QLineEdit* txtKojiName = nullptr;
    QLineEdit* txtKojiPlace = nullptr;
    FlexGrid* vfaKojiAddress = nullptr;
    QPushButton* cmdAddAddress = nullptr;
    QPushButton* cmdEditAddress = nullptr;
    QPushButton* cmdDelAddress = nullptr;
    DatePicker* dtpKojiBegin = nullptr;
    DatePicker* dtpKojiEnd = nullptr;
    QLineEdit* txtOrderCode = nullptr;
    QPushButton* cmdOrder = nullptr;
    QLineEdit* txtOrderL = nullptr;
    QLineEdit* txtOrderM = nullptr;
    QLineEdit* txtOrderS = nullptr;
    QLineEdit* txtOrderLbl = nullptr;
    QLineEdit* txtOrderChargeName = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* txtOrderChargeEmail = nullptr;
    QLineEdit* txtOrderNote = nullptr;
    QLineEdit* txtCompCode = nullptr;
    QLineEdit* txtCompName = nullptr;
    QLineEdit* txtCompNote = nullptr;
    DatePicker* dtpCreateDate = nullptr;
    QLineEdit* txtPage = nullptr;
    QLineEdit* txtVirusSoft = nullptr;
    QLineEdit* txtVirusDef = nullptr;
    DatePicker* dtpCheckDate = nullptr;
    QLineEdit* txtFormat = nullptr;
    std::array<QLineEdit*, 10> txtKojiReserve{};
    QTimer* tmrOK = nullptr;

    static constexpr int kColCode = 0;
    static constexpr int kColAddress = 1;

    bool FillControls();
    bool StoreControls();
    void AddAddressRow(const QString& code, const QString& address);
    void cmdDelAddress_Click();
    void cmdEditAddress_Click();
    void cmdAddAddress_Click();
    void cmdOrder_Click();
    // The e-mail label: mailto: the typed address (nothing when empty).
    void lblEmail_Click();
    // The OK timer's tick: the focused field committed, the fields stored.
    void tmrOK_Timer();
    // The pickers, made and opened on first use; null when the code list cannot be opened.
    frmSelectOrder* OrderPicker();
    frmSelectAddress* AddressPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWorkPage();
    void BuildPartiesPage();
    void BuildDiscPage();
    void BuildReservePage();
    void ConnectControls();
    QLineEdit* NewText(QWidget* page, const QString& name, int maxLength = 255);
    DatePicker* NewDate(QWidget* page, const QString& name);
    bool IsDataRow(int row) const;
    void OnGridKeyDown(int& keyCode, int shift);

    // The window's own database workspace, handed to the pickers.
    dao::Workspace& Workspace();

    dao::Workspace ws_;
    frmSelectOrder* orderPicker_ = nullptr;
    frmSelectAddress* addressPicker_ = nullptr;
};

}  // namespace DvLBL2
