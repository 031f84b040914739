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

    QTabWidget* tabMain;
    QLabel* lblContexts;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QComboBox* cboKojiNendo;
    QLineEdit* txtKojiNo;
    QLineEdit* txtKojiRosen;
    QLineEdit* txtKojiName;
    QLineEdit* txtKojiPlace;
    FlexGrid* vfaKojiAddress;
    QPushButton* cmdAddAddress;
    QPushButton* cmdEditAddress;
    QPushButton* cmdDelAddress;
    DatePicker* dtpKojiBegin;
    DatePicker* dtpKojiEnd;
    QLineEdit* txtOrderCode;
    QPushButton* cmdOrder;
    QLineEdit* txtOrderL;
    QLineEdit* txtOrderM;
    QLineEdit* txtOrderS;
    QLineEdit* txtOrderLbl;
    QLineEdit* txtOrderChargeName;
    QLabel* lblEmail;
    QLineEdit* txtOrderChargeEmail;
    QLineEdit* txtOrderNote;
    QLineEdit* txtCompCode;
    QLineEdit* txtCompName;
    QLineEdit* txtCompNote;
    DatePicker* dtpCreateDate;
    QLineEdit* txtPage;
    QLineEdit* txtVirusSoft;
    QLineEdit* txtVirusDef;
    DatePicker* dtpCheckDate;
    QLineEdit* txtFormat;
    std::array<QLineEdit*, 10> txtKojiReserve;
    QTimer* tmrOK;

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
    bool IsDataRow(int row) const;
    void OnGridKeyDown(int& keyCode, int shift);

    // The window's own database workspace, handed to the pickers.
    dao::Workspace& Workspace();

    dao::Workspace ws_;
    frmSelectOrder* orderPicker_ = nullptr;
    frmSelectAddress* addressPicker_ = nullptr;
};

}  // namespace DvLBL2
