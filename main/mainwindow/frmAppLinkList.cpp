#include "main/mainwindow/frmAppLinkList.h"

#include "common/basErrTrap.h"
#include "common/basMoveForm.h"
#include "main/mainwindow/frmAppLinkEdit.h"
#include "main/services/TwipsUnits.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/DialogHelpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace DvD20 {

namespace {
int X(double twips) { return TwipsUnits::ToPixelsX(twips); }
int Y(double twips) { return TwipsUnits::ToPixelsY(twips); }
double TX(int pixels) { return TwipsUnits::FromPixelsX(pixels); }
double TY(int pixels) { return TwipsUnits::FromPixelsY(pixels); }
}  // namespace

frmAppLinkList::frmAppLinkList(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAppLinkList"));
    setWindowTitle(QStringLiteral("ファイル作成ソフトウェア名とバージョンの設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(X(9315 - 120), Y(6525 - 400));
    lblInfo1 = new QLabel(
        QStringLiteral("ファイル登録時に、その種類に応じて作成ソフトバージョン名などを自動記入できます。"), this);
    lblInfo2 = new QLabel(QStringLiteral("リストにチェックを付けた設定が有効になります。"), this);
    lvwList = new QTreeWidget(this);
    lvwList->setRootIsDecorated(false);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList->setAllColumnsShowFocus(true);
    lvwList->setHeaderLabels({QStringLiteral("　拡張子"), QStringLiteral("メーカ名"), QStringLiteral("ソフトウェア名"),
                              QStringLiteral("バージョン情報"), QStringLiteral("実行ファイル")});
    lvwList->header()->setSectionsClickable(false);
    lvwList->setStyleSheet(
        QStringLiteral("QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    lvwList->installEventFilter(this);

    struct ButtonSpec {
        QPushButton** Button;
        const char* Caption;
        const char* Tip;
    };
    const ButtonSpec buttons[] = {
        {&cmdAdd, "追加(&A)...", "追加 (Shift+Insert)"},   {&cmdInsert, "挿入(&S)...", "挿入 (Insert)"},
        {&cmdCopy, "コピー(&C)", "コピー (Ctrl+Insert)"},  {&cmdEdit, "編集(&E)...", "編集 (F2)"},
        {&cmdDelete, "削除(&D)", "削除 (Delete)"},         {&cmdEnableAll, "全て有効(&L)", "全て有効(&L) (F4)"},
        {&cmdTop, "先頭へ(&T)", "先頭へ (Ctrl+Shift+Up)"}, {&cmdUp, "上へ(&U)", "上へ (Shift+Up)"},
        {&cmdDown, "下へ(&W)", "下へ (Shift+Down)"},       {&cmdBottom, "最後へ(&B)", "最後へ (Ctrl+Shift+Down)"},
    };
    for (const ButtonSpec& b : buttons) {
        *b.Button = new QPushButton(QString::fromUtf8(b.Caption), this);
        (*b.Button)->setToolTip(QString::fromUtf8(b.Tip));
        (*b.Button)->setAutoDefault(false);
    }
    lblSeparator = new QLabel(QStringLiteral("区切り文字(&P):"), this);
    txtSeparator = new QLineEdit(this);
    txtSeparator->setMaxLength(1);
    lblSeparator->setBuddy(txtSeparator);
    chkReplaceSpace = new QCheckBox(QStringLiteral("半角スペースを置き換える(&H)"), this);
    txtReplaceSpace = new QLineEdit(this);
    txtReplaceSpace->setMaxLength(1);
    for (QLineEdit* box : {txtSeparator, txtReplaceSpace})
        box->installEventFilter(this);
    linDivider1 = new QFrame(this);
    linDivider1->setFrameShape(QFrame::HLine);
    linDivider1->setFrameShadow(QFrame::Sunken);
    linDivider2 = new QFrame(this);
    linDivider2->setFrameShape(QFrame::HLine);
    linDivider2->setFrameShadow(QFrame::Plain);
    linDivider2->hide();  // the sunken line draws both edges
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setAutoDefault(false);

    connect(cmdAdd, &QPushButton::clicked, this, &frmAppLinkList::cmdAdd_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmAppLinkList::cmdInsert_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmAppLinkList::cmdCopy_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAppLinkList::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAppLinkList::cmdDelete_Click);
    connect(cmdEnableAll, &QPushButton::clicked, this, &frmAppLinkList::cmdEnableAll_Click);
    connect(cmdTop, &QPushButton::clicked, this, &frmAppLinkList::cmdTop_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmAppLinkList::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmAppLinkList::cmdDown_Click);
    connect(cmdBottom, &QPushButton::clicked, this, &frmAppLinkList::cmdBottom_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAppLinkList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAppLinkList::cmdCancel_Click);
    connect(chkReplaceSpace, &QCheckBox::toggled, this, &frmAppLinkList::ReplaceSpaceChanged);
    connect(lvwList, &QTreeWidget::itemSelectionChanged, this, &frmAppLinkList::UpdateButtons);
    connect(lvwList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (column == 0) {
            Recolour(row);
            UpdateButtons();
        }
    });
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        if (row && row == lvwList->currentItem())
            cmdEdit_Click();
    });

    resize(X(9315 - 120), Y(6525 - 400));
    SetLinks(AppLinks::LoadAppLinks());
    const AppLinks::LinkSettings settings = AppLinks::LoadSettings();
    txtSeparator->setText(settings.Separator);
    txtReplaceSpace->setText(settings.ReplaceText);
    chkReplaceSpace->setChecked(settings.ReplaceSpace);
    ReplaceSpaceChanged();
    UpdateButtons();
    basMoveForm::CenterForm(this, 2, 3);
}

QTreeWidgetItem* frmAppLinkList::MakeRow(const AppLinks::AppLink& link) const {
    auto* row = new QTreeWidgetItem(
        QStringList{link.FileExt, link.SoftwareMaker, link.SoftwareName, link.SoftwareVersion, link.FileName});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, link.Enabled ? Qt::Checked : Qt::Unchecked);
    Recolour(row);
    return row;
}

AppLinks::AppLink frmAppLinkList::RowLink(const QTreeWidgetItem* row) const {
    AppLinks::AppLink link;
    link.Enabled = row->checkState(0) == Qt::Checked;
    link.FileExt = row->text(0);
    link.SoftwareMaker = row->text(1);
    link.SoftwareName = row->text(2);
    link.SoftwareVersion = row->text(3);
    link.FileName = row->text(4);
    return link;
}

void frmAppLinkList::Recolour(QTreeWidgetItem* row) const {
    const QPalette::ColorRole role =
        row->checkState(0) == Qt::Checked ? QPalette::WindowText : QPalette::PlaceholderText;
    const QColor colour = role == QPalette::WindowText ? palette().color(QPalette::WindowText) : QColor(Qt::gray);
    const QSignalBlocker block(lvwList);
    for (int c = 0; c < 5; ++c)
        row->setForeground(c, colour);
}

QList<AppLinks::AppLink> frmAppLinkList::Links() const {
    QList<AppLinks::AppLink> links;
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i)
        links << RowLink(lvwList->topLevelItem(i));
    return links;
}

void frmAppLinkList::SetLinks(const QList<AppLinks::AppLink>& links) {
    lvwList->clear();
    for (const auto& link : links)
        lvwList->addTopLevelItem(MakeRow(link));
    UpdateButtons();
}

int frmAppLinkList::SelectedRow() const {
    QTreeWidgetItem* row = lvwList->currentItem();
    return row && row->isSelected() ? lvwList->indexOfTopLevelItem(row) : -1;
}

void frmAppLinkList::SelectRow(int row) {
    QTreeWidgetItem* item = lvwList->topLevelItem(row);
    if (!item)
        return;
    lvwList->setCurrentItem(item);
    item->setSelected(true);
    lvwList->scrollToItem(item);
    UpdateButtons();
}

void frmAppLinkList::UpdateButtons() {
    const int count = lvwList->topLevelItemCount();
    const int selected = SelectedRow();
    const bool any = count > 0 && selected >= 0;
    for (QPushButton* b : {cmdCopy, cmdEdit, cmdDelete})
        b->setEnabled(any);
    cmdEnableAll->setEnabled(count > 0);
    const bool movable = count >= 2 && selected >= 0;
    cmdUp->setEnabled(movable && selected > 0);
    cmdTop->setEnabled(movable && selected > 0);
    cmdDown->setEnabled(movable && selected < count - 1);
    cmdBottom->setEnabled(movable && selected < count - 1);
    bool allTicked = count > 0;
    for (int i = 0; i < count; ++i)
        if (lvwList->topLevelItem(i)->checkState(0) != Qt::Checked)
            allTicked = false;
    const QString caption = allTicked ? QStringLiteral("全て無効(&L)") : QStringLiteral("全て有効(&L)");
    cmdEnableAll->setText(caption);
    cmdEnableAll->setToolTip(caption + QStringLiteral(" (F4)"));
}

frmAppLinkEdit* frmAppLinkList::EditWindow() {
    if (!editWindow_)
        editWindow_ = new frmAppLinkEdit(this);
    return editWindow_;
}

void frmAppLinkList::PlaceNewRow(QTreeWidgetItem* row, int at) {
    if (at < 0 || at > lvwList->topLevelItemCount())
        at = lvwList->topLevelItemCount();
    lvwList->insertTopLevelItem(at, row);
    lvwList->clearSelection();
    SelectRow(at);
}

void frmAppLinkList::InsertOrAdd(bool insert) {
    frmAppLinkEdit* edit = EditWindow();
    // Maker and program keep what the edit window last held.
    edit->SetFileExt(QString());
    edit->SetSoftwareName(QString());
    edit->SetSoftwareVersion(QString());
    edit->SetSettingEnabled(1);
    DialogHelpers::ShowModal(edit, this);
    if (!edit->Edit())
        return;
    AppLinks::AppLink link{edit->SettingEnabled() != 0, edit->FileExt(),         edit->SoftwareMaker(),
                           edit->SoftwareName(),        edit->SoftwareVersion(), edit->FileName()};
    PlaceNewRow(MakeRow(link), insert ? SelectedRow() : -1);
}

void frmAppLinkList::cmdAdd_Click() { InsertOrAdd(false); }
void frmAppLinkList::cmdInsert_Click() { InsertOrAdd(true); }

void frmAppLinkList::cmdCopy_Click() {
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    PlaceNewRow(MakeRow(RowLink(lvwList->topLevelItem(selected))), selected);
}

void frmAppLinkList::cmdEdit_Click() {
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    QTreeWidgetItem* row = lvwList->topLevelItem(selected);
    const AppLinks::AppLink link = RowLink(row);
    frmAppLinkEdit* edit = EditWindow();
    edit->SetFileExt(link.FileExt);
    edit->SetSoftwareMaker(link.SoftwareMaker);
    edit->SetSoftwareName(link.SoftwareName);
    edit->SetSoftwareVersion(link.SoftwareVersion);
    edit->SetFileName(link.FileName);
    edit->SetSettingEnabled(link.Enabled ? 1 : 0);
    DialogHelpers::ShowModal(edit, this);
    if (!edit->Edit())
        return;
    const QStringList texts{edit->FileExt(), edit->SoftwareMaker(), edit->SoftwareName(), edit->SoftwareVersion(),
                            edit->FileName()};
    {
        const QSignalBlocker block(lvwList);
        for (int c = 0; c < 5; ++c)
            row->setText(c, texts[c]);
        row->setCheckState(0, edit->SettingEnabled() ? Qt::Checked : Qt::Unchecked);
    }
    Recolour(row);
    UpdateButtons();
}

void frmAppLinkList::cmdDelete_Click() {
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    delete lvwList->takeTopLevelItem(selected);
    const int count = lvwList->topLevelItemCount();
    lvwList->clearSelection();
    if (count > 0)
        SelectRow(std::min(selected, count - 1));
    UpdateButtons();
}

void frmAppLinkList::cmdEnableAll_Click() {
    const bool enable = cmdEnableAll->text() == QStringLiteral("全て有効(&L)");
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvwList->topLevelItem(i);
        {
            const QSignalBlocker block(lvwList);
            row->setCheckState(0, enable ? Qt::Checked : Qt::Unchecked);
        }
        Recolour(row);
    }
    UpdateButtons();
}

void frmAppLinkList::MoveSelected(int to) {
    const int selected = SelectedRow();
    const int count = lvwList->topLevelItemCount();
    if (selected < 0 || count < 2 || to < 0 || to >= count || to == selected)
        return;
    QTreeWidgetItem* row = lvwList->takeTopLevelItem(selected);
    lvwList->insertTopLevelItem(to, row);
    lvwList->clearSelection();
    SelectRow(to);
}

void frmAppLinkList::cmdTop_Click() { MoveSelected(0); }
void frmAppLinkList::cmdUp_Click() { MoveSelected(SelectedRow() - 1); }
void frmAppLinkList::cmdDown_Click() {
    if (SelectedRow() >= 0)
        MoveSelected(SelectedRow() + 1);
}
void frmAppLinkList::cmdBottom_Click() {
    if (SelectedRow() >= 0)
        MoveSelected(lvwList->topLevelItemCount() - 1);
}

void frmAppLinkList::cmdOK_Click() {
    if (!AppLinks::SaveAppLinks(Links()))
        basErrTrap::ShowErrorMessage();
    AppLinks::SaveSettings({txtSeparator->text(), chkReplaceSpace->isChecked(), txtReplaceSpace->text()});
    mdlDBAccess::CloseSoftInfoDatabase();
    accept();
}

void frmAppLinkList::cmdCancel_Click() { QDialog::reject(); }
void frmAppLinkList::reject() { cmdCancel_Click(); }

void frmAppLinkList::ReplaceSpaceChanged() {
    const bool on = chkReplaceSpace->isChecked();
    txtReplaceSpace->setEnabled(on);
    QPalette pal = txtReplaceSpace->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Button));
    txtReplaceSpace->setPalette(pal);
}

bool frmAppLinkList::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtSeparator || watched == txtReplaceSpace) && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    if (watched == lvwList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool shift = mods == Qt::ShiftModifier;
        const bool ctrl = mods == Qt::ControlModifier;
        const bool ctrlShift = mods == (Qt::ShiftModifier | Qt::ControlModifier);
        auto run = [&](QPushButton* button, void (frmAppLinkList::*action)()) {
            if (button->isEnabled())
                (this->*action)();
            return true;
        };
        switch (key->key()) {
        case Qt::Key_Insert:
            if (shift)
                return run(cmdAdd, &frmAppLinkList::cmdAdd_Click);
            if (ctrl)
                return run(cmdCopy, &frmAppLinkList::cmdCopy_Click);
            if (mods == Qt::NoModifier)
                return run(cmdInsert, &frmAppLinkList::cmdInsert_Click);
            break;
        case Qt::Key_Delete:
            if (mods == Qt::NoModifier)
                return run(cmdDelete, &frmAppLinkList::cmdDelete_Click);
            break;
        case Qt::Key_F2:
            if (mods == Qt::NoModifier)
                return run(cmdEdit, &frmAppLinkList::cmdEdit_Click);
            break;
        case Qt::Key_F4:
            if (mods == Qt::NoModifier)
                return run(cmdEnableAll, &frmAppLinkList::cmdEnableAll_Click);
            break;
        case Qt::Key_Up:
            if (ctrlShift)
                return run(cmdTop, &frmAppLinkList::cmdTop_Click);
            if (shift)
                return run(cmdUp, &frmAppLinkList::cmdUp_Click);
            break;
        case Qt::Key_Down:
            if (ctrlShift)
                return run(cmdBottom, &frmAppLinkList::cmdBottom_Click);
            if (shift)
                return run(cmdDown, &frmAppLinkList::cmdDown_Click);
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAppLinkList::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void frmAppLinkList::LayoutControls() {
    const double w = TX(width());
    const double h = TY(height());
    lblInfo1->setGeometry(X(120), Y(105), X(w - 240), Y(255));
    lblInfo2->setGeometry(X(120), Y(360), X(w - 240), Y(255));
    const double listLeft = 120, listTop = 690;
    const double listWidth = std::max(0.0, w - 1635), listHeight = std::max(0.0, h - 1980);
    lvwList->setGeometry(X(listLeft), Y(listTop), X(listWidth), Y(listHeight));
    // The rest of the inner width, less one pixel, goes to the other columns in the ratio 3 : 4 : 4 : 4.
    const int inner = X(listWidth) - 2 * lvwList->frameWidth() - X(990) - 1;
    lvwList->setColumnWidth(0, X(990));
    const int ratios[] = {3, 4, 4, 4};
    for (int c = 1; c <= 4; ++c)
        lvwList->setColumnWidth(c, std::max(0, inner) * ratios[c - 1] / 15);
    const double buttonsLeft = listLeft + listWidth + 135;
    QPushButton* buttons[] = {cmdAdd,       cmdInsert, cmdCopy, cmdEdit, cmdDelete,
                              cmdEnableAll, cmdTop,    cmdUp,   cmdDown, cmdBottom};
    double top = listTop;
    for (int i = 0; i < 10; ++i) {
        if (i == 5 || i == 6)
            top += 120;
        buttons[i]->setGeometry(X(buttonsLeft), Y(top), X(1260), Y(345));
        top += 405;
    }
    const double below = listTop + listHeight;
    lblSeparator->setGeometry(X(listLeft), Y(below + 180), X(1300), Y(255));
    txtSeparator->setGeometry(X(listLeft + 1320), Y(below + 120), X(420), Y(330));
    chkReplaceSpace->setGeometry(X(listLeft + 2100), Y(below + 150), X(3000), Y(285));
    txtReplaceSpace->setGeometry(X(listLeft + 5160), Y(below + 120), X(420), Y(330));
    linDivider1->setGeometry(X(60), Y(below + 525), X(std::max(0.0, w - 120)), 2);
    linDivider2->setGeometry(X(60), Y(below + 525) + 1, X(std::max(0.0, w - 120)), 1);
    const double okLeft = listLeft + listWidth - 1500;
    cmdOK->setGeometry(X(okLeft), Y(below + 525 + 150), X(1215), Y(375));
    cmdCancel->setGeometry(X(okLeft + 1215 + 120), Y(below + 525 + 150), X(1215), Y(375));
}

}  // namespace DvD20
