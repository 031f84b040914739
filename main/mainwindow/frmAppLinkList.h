#pragma once
// The list of application links with its edit window, and the three settings of the software text.
#include "main/mainwindow/AppLinks.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace DvD20 {

class frmAppLinkEdit;

class frmAppLinkList : public QDialog {
    Q_OBJECT
public:
    explicit frmAppLinkList(QWidget* owner = nullptr);

    // The rows as links, top to bottom.
    QList<AppLinks::AppLink> Links() const;
    void SetLinks(const QList<AppLinks::AppLink>& links);
    int SelectedRow() const;
    void SelectRow(int row);

    void cmdAdd_Click();
    void cmdInsert_Click();
    void cmdCopy_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdEnableAll_Click();
    void cmdTop_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdBottom_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void UpdateButtons();
    // The edit window (made at the first add, insert or edit).
    frmAppLinkEdit* EditWindow();

    QLabel *lblInfo1 = nullptr, *lblInfo2 = nullptr;
    QTreeWidget* lvwList = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdInsert = nullptr, *cmdCopy = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr,
                *cmdEnableAll = nullptr, *cmdTop = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdBottom = nullptr;
    QLabel* lblSeparator = nullptr;
    QLineEdit* txtSeparator = nullptr;
    QCheckBox* chkReplaceSpace = nullptr;
    QLineEdit* txtReplaceSpace = nullptr;
    QFrame *linDivider1 = nullptr, *linDivider2 = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QTreeWidgetItem* MakeRow(const AppLinks::AppLink& link) const;
    AppLinks::AppLink RowLink(const QTreeWidgetItem* row) const;
    void Recolour(QTreeWidgetItem* row) const;
    void PlaceNewRow(QTreeWidgetItem* row, int at);
    void InsertOrAdd(bool insert);
    void MoveSelected(int to);
    void LayoutControls();
    void ReplaceSpaceChanged();
    QPointer<frmAppLinkEdit> editWindow_;
};

}  // namespace DvD20
