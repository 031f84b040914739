#pragma once
// The two code-list pickers of the label data editor: "発注者選択" walks the four levels of the
// orderer list (Order.dat) and gives the CORINS and TECRIS codes and names of the orderer chosen;
// "住所選択" picks a prefecture and a municipality (Address.dat) and gives an address code and
// name. Both read through the caller's workspace and write nothing; every value reaches the SQL as
// a bound parameter, so a quote in a code finds nothing, as an unlisted code does. A picker stays
// loaded between uses (its lists and results survive a hide).
//
// Under the lists a line takes a code the lists lack (it says so when the first list is empty): a
// typed code of the list's form is taken in place of a choice, through the same results; a preset code
// the lists lack stands in that line. A click in a list gives the typed code up.
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "label/state/KeyedList.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace DvLBL2 {

// A record of the orderer collection (kept by the library, filled by nothing).
class COrder {
public:
    qint32 CtrlType = 0;
    qint32 OrderNum = 0;
};

class COrders : public KeyedList<COrder> {
public:
    std::shared_ptr<COrder> Add(int index = 0, const QString& key = QString());
};

class frmSelectOrder : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectOrder(QWidget* parent = nullptr);

    std::array<QListWidget*, 4> lstOrder{};
    QLabel* lblTyped;
    QLineEdit* txtCode;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    void SetwsKoji(const dao::Workspace& workspace) { ws_ = workspace; }
    // Opens the file once through wsKoji and fills the first list; false when either fails.
    bool OpenDatabase(const QString& fileName);

    bool Selected() const { return selected_; }
    QString SelectCode() const { return code_; }
    // Stores the CORINS code and chooses its orderer (with the fourth-level name chosen last); a code
    // the lists lack stands in the typed line.
    void SetSelectCode(const QString& code);
    QString SelectCodeGyomu() const { return codeGyomu_; }
    void SetSelectCodeGyomu(const QString& code);
    QString SelectOrder() const { return order_; }
    QString SelectOrder0() const { return orders_[0]; }
    QString SelectOrder1() const { return orders_[1]; }
    QString SelectOrder2() const { return orders_[2]; }
    QString SelectOrder3() const { return orders_[3]; }
    QString SelectOrderName() const { return orderName_; }
    // Whether the last code taken was typed: the level names and the orderer's name are then unknown.
    bool CodeWasTyped() const { return typed_; }

    // Chooses the entry of a level by its row (from 0), filling the next level.
    void ChooseRow(int level, int row);
    bool cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillLevel(int level);
    // Chooses the orderer of the first row the query gives; whether the lists hold it down to level 4.
    bool ChooseByCode(const QString& sql, const dao::Params& params);
    // Chooses the orderer of a CORINS code; false when the lists do not hold it.
    bool SelectListed(const QString& code);
    qint64 CodeOf(int level) const;
    void UpdateSelectButton();

    dao::Workspace ws_;
    dao::Database db_;
    bool selected_ = false;
    bool typed_ = false;
    QString code_, codeGyomu_, order_, orderName_;
    std::array<QString, 4> orders_;
};

class frmSelectAddress : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectAddress(QWidget* parent = nullptr);

    QListWidget* lstAddress1;
    QListWidget* lstAddress2;
    QLabel* lblTyped;
    QLineEdit* txtCode;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    void SetwsKoji(const dao::Workspace& workspace) { ws_ = workspace; }
    bool OpenDatabase(const QString& fileName);

    bool Selected() const { return selected_; }
    QString SelectCode() const { return code_; }
    // Stores the code and chooses its prefecture and, for four characters or more, its municipality; a
    // code the lists lack stands in the typed line.
    void SetSelectCode(const QString& code);
    QString SelectName() const { return name_; }
    void SetSelectName(const QString& name) { name_ = name; }

    void ChoosePrefecture(int row);
    void ChooseMunicipality(int row);
    bool cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Selects the lists from an address code; false when they do not hold it.
    bool SelectListed(const QString& code);
    void FillMunicipalities();
    bool ChoiceComplete() const;
    void UpdateSelectButton();

    dao::Workspace ws_;
    dao::Database db_;
    bool selected_ = false;
    QString code_, name_;
};

}  // namespace DvLBL2
