#include "datacheck/report/frmSetCols.h"

#include "common/basMoveForm.h"
#include "datacheck/report/ReportTables.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UpDown.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace DvDCD2 {

frmSetCols::frmSetCols(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("列の設定"));
    lvwList = new ListView(this);
    cmdUp = new QPushButton(QStringLiteral("上へ(&U)"), this);
    cmdDown = new QPushButton(QStringLiteral("下へ(&D)"), this);
    cmdShow = new QPushButton(QStringLiteral("表示(&S)"), this);
    cmdHide = new QPushButton(QStringLiteral("非表示(&H)"), this);
    txtWidth = new QLineEdit(QStringLiteral("0"), this);
    txtWidth->setMaxLength(3);
    txtWidth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), txtWidth));
    txtWidth->setFixedWidth(60);
    udWidth = new UpDown(txtWidth, this);
    udWidth->SetMin(0);
    udWidth->SetMax(999);
    udWidth->SetIncrement(1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* listLabel = new QLabel(QStringLiteral("列の設定(&L)"), this);
    listLabel->setBuddy(lvwList);
    auto* widthLabel = new QLabel(QStringLiteral("列の幅(&W)"), this);
    widthLabel->setBuddy(txtWidth);

    auto* side = new QVBoxLayout;
    side->addWidget(cmdUp);
    side->addWidget(cmdDown);
    side->addSpacing(8);
    side->addWidget(cmdShow);
    side->addWidget(cmdHide);
    side->addSpacing(8);
    side->addWidget(widthLabel);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(txtWidth);
    widthRow->addWidget(udWidth);
    widthRow->addStretch();
    side->addLayout(widthRow);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(lvwList);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(side);
    resize(400, 340);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);

    connect(lvwList, &ListView::ItemClick, this, &frmSetCols::lvwList_ItemClick);
    connect(lvwList, &ListView::ItemCheck, this, &frmSetCols::lvwList_ItemCheck);
    connect(cmdShow, &QPushButton::clicked, this, &frmSetCols::cmdShow_Click);
    connect(cmdHide, &QPushButton::clicked, this, &frmSetCols::cmdHide_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmSetCols::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmSetCols::cmdDown_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetCols::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetCols::cmdCancel_Click);
    connect(txtWidth, &QLineEdit::textChanged, this, &frmSetCols::txtWidth_Change);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSetCols::InitList(qint32 listKind, qint32 listSubKind, const QStringList& settings, const QString& title) {
    m_filling = true;
    lvwList->ClearAll();
    lvwList->SetView(3);
    lvwList->SetMultiSelect(false);
    lvwList->SetHideSelection(false);
    lvwList->SetFullRowSelect(true);
    lvwList->AddColumn(QStringLiteral("NAME"), QStringLiteral("項目名"), 2250);
    lvwList->AddColumn(QStringLiteral("WIDTH"), QStringLiteral("幅"), 1050);
    m_listData = settings;
    m_screenWidth = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 1024;

    if (m_mode == 1 || m_mode == 4) {
        setWindowTitle(QStringLiteral("列の設定 ") + title);
        lvwList->SetCheckboxes(true);
        // Each column is labelled as the list's header labels it, in the edition shown.
        const ReportTables::ColumnListInfo list =
            m_mode == 4 ? ReportTables::DataSheetList() : ReportTables::InfoList(listKind, listSubKind, m_newer);
        qint32 last = list.LastColumn;
        if (last < 0 && (listKind == 5 || listKind == 6))
            last = 0;
        for (qint32 i = 0; i <= last && i < m_listData.size(); ++i) {
            const qint32 id = m_listData[i].section(QLatin1Char('#'), 0, 0).toInt();
            AddRow(i, m_listData[i], ReportTables::ColumnCaption(list, id));
        }
        for (QPushButton* b : {cmdUp, cmdDown, cmdShow, cmdHide})
            b->setEnabled(true);
    } else {
        setWindowTitle(QStringLiteral("列の設定 ") + title + QStringLiteral("(共通)"));
        lvwList->SetCheckboxes(false);
        ListItem* name = lvwList->AddItem(QStringLiteral("K0"), QStringLiteral("項目名"));
        name->SetSubItem(1, QString::number(m_listData.value(0).toDouble(), 'f', 0));
        ListItem* message = lvwList->AddItem(QStringLiteral("K1"), QStringLiteral("エラーメッセージ"));
        message->SetSubItem(1, QString::number(m_listData.value(1).toDouble(), 'f', 0));
        for (QPushButton* b : {cmdUp, cmdDown, cmdShow, cmdHide})
            b->setEnabled(false);
    }
    if (lvwList->ItemCount() > 0)
        lvwList->SetSelectedItem(lvwList->Item(1));
    m_filling = false;
    lvwList_ItemClick(lvwList->SelectedItem());
}

void frmSetCols::AddRow(qint32 position, const QString& setting, const QString& caption) {
    // The chooser shows every column the settings name, ids the chosen list has as well.
    const QStringList parts = setting.split(QLatin1Char('#'));
    ListItem* item = lvwList->AddItem(QStringLiteral("K") + QString::number(position), caption);
    if (!item)
        return;
    item->SetTag(parts.value(0));
    if (parts.size() >= 3) {
        const int width = qBound(10, parts[2].toInt(), m_screenWidth);
        item->SetSubItem(1, QString::number(width));
    }
    item->SetChecked(parts.value(1) == QLatin1String("VisibleTrue"));
}

void frmSetCols::lvwList_ItemClick(ListItem* item) {
    if (!item)
        return;
    if (m_mode == 1 || m_mode == 4) {
        cmdShow->setEnabled(!item->Checked());
        cmdHide->setEnabled(item->Checked());
        const int index = item->Index();
        cmdUp->setEnabled(index > 1);
        cmdDown->setEnabled(index < lvwList->ItemCount());
    }
    m_filling = true;
    txtWidth->setText(item->SubItem(1));
    m_filling = false;
}

bool frmSetCols::AnyTicked() const {
    for (ListItem* item : lvwList->Items()) {
        if (item->Checked())
            return true;
    }
    return false;
}

// OK stays possible only while one column at least is shown; else the user is told.
void frmSetCols::RequireOneShown() {
    if (!AnyTicked()) {
        MsgBox::Show(
            QStringLiteral("全ての項目を非表示にする事はできません。　\r\n少なくとも一つの項目は表示させて下さい。"),
            MsgBox::vbExclamation, QStringLiteral("表示列の設定"), this);
        cmdOK->setEnabled(false);
    } else {
        cmdOK->setEnabled(true);
    }
}

void frmSetCols::lvwList_ItemCheck(ListItem* item) {
    ListItem* selected = lvwList->SelectedItem();
    if (!selected || m_filling)
        return;
    if (item == selected) {
        cmdShow->setEnabled(!item->Checked());
        cmdHide->setEnabled(item->Checked());
    }
    RequireOneShown();
}

void frmSetCols::cmdShow_Click() { TickSelected(true); }

void frmSetCols::cmdHide_Click() { TickSelected(false); }

void frmSetCols::TickSelected(bool shown) {
    ListItem* item = lvwList->SelectedItem();
    if (!item || (m_mode != 1 && m_mode != 4))
        return;
    m_filling = true;
    item->SetChecked(shown);
    m_filling = false;
    cmdShow->setEnabled(!shown);
    cmdHide->setEnabled(shown);
    RequireOneShown();
}

void frmSetCols::SwapRows(ListItem* a, ListItem* b) {
    const bool checked = a->Checked();
    const QColor color = a->ForeColor();
    const QString tag = a->Tag(), text = a->Text(), width = a->SubItem(1);
    m_filling = true;
    a->SetChecked(b->Checked());
    a->SetForeColor(b->ForeColor());
    a->SetTag(b->Tag());
    a->SetText(b->Text());
    a->SetSubItem(1, b->SubItem(1));
    b->SetChecked(checked);
    b->SetForeColor(color);
    b->SetTag(tag);
    b->SetText(text);
    b->SetSubItem(1, width);
    m_filling = false;
}

void frmSetCols::MoveSelected(int step) {
    ListItem* item = lvwList->SelectedItem();
    if (!item)
        return;
    ListItem* other = lvwList->Item(item->Index() + step);
    if (!other)
        return;
    lvwList->setUpdatesEnabled(false);
    SwapRows(item, other);
    lvwList->SetSelectedItem(other);
    lvwList_ItemClick(other);
    other->EnsureVisible();
    lvwList->setUpdatesEnabled(true);
}

void frmSetCols::cmdUp_Click() { MoveSelected(-1); }
void frmSetCols::cmdDown_Click() { MoveSelected(1); }

void frmSetCols::txtWidth_Change(const QString& text) {
    if (m_filling)
        return;
    if (ListItem* item = lvwList->SelectedItem())
        item->SetSubItem(1, text);
}

void frmSetCols::StoreListData() {
    const QList<ListItem*> items = lvwList->Items();
    if (m_mode == 1 || m_mode == 4) {
        QStringList data;
        for (ListItem* item : items) {
            data.append(QString::number(item->Tag().toInt()) +
                        (item->Checked() ? QStringLiteral("#VisibleTrue#") : QStringLiteral("#VisibleFalse#")) +
                        QString::number(item->SubItem(1).toInt()));
        }
        m_listData = data;
    } else {
        m_listData = {QString::number(items.value(0) ? items[0]->SubItem(1).toInt() : 0),
                      QString::number(items.value(1) ? items[1]->SubItem(1).toInt() : 0)};
    }
}

void frmSetCols::cmdOK_Click() {
    StoreListData();
    m_edit = true;
    hide();
    setResult(QDialog::Accepted);
}

void frmSetCols::cmdCancel_Click() {
    m_edit = false;
    hide();
    setResult(QDialog::Rejected);
}

void frmSetCols::reject() {
    cmdCancel_Click();
    QDialog::reject();
}

}  // namespace DvDCD2
