#include "main/items/DrawListDialog.h"

#include "common/basErrTrap.h"
#include "common/basMSComctlLib.h"
#include "common/basMoveForm.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace DvD20 {

// ---- the single-record dialog ----

DrawRecordDialog::DrawRecordDialog(QWidget* parent, long helpId) : QDialog(parent), m_helpId(helpId) {
    fraDescription = new QGroupBox(QStringLiteral("記入内容"), this);
    lblDescription = new QLabel(fraDescription);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setMinimumHeight(64);
    (new QVBoxLayout(fraDescription))->addWidget(lblDescription);
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    tmrConvStringMessage = new QTimer(this);
    tmrConvStringMessage->setInterval(10);
    connect(tmrConvStringMessage, &QTimer::timeout, this, [this] {
        tmrConvStringMessage->stop();
        mdlStringConv::ShowConvertNotice();
    });
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { PressOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_accepted = false;
        hide();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ItemHost::ShowContextHelp(m_helpId); });
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void DrawRecordDialog::FixSize() {
    ensurePolished();
    adjustSize();
    // Lays out the hidden dialog and its frame, so that the label has its width.
    layout()->activate();
    fraDescription->layout()->activate();
    // The description frame holds the longest of its fields' descriptions whole at the width the
    // fields give the dialog: the dialog grows by what the label lacks. The label measures lines of
    // Japanese text, which fall back to a taller font, short of what it paints: one line of slack.
    const int width = lblDescription->width();
    const QString shown = lblDescription->text();
    int height = lblDescription->height();
    for (const Watched& w : m_watched) {
        lblDescription->setText(w.description);
        height = std::max(height, lblDescription->heightForWidth(width) + lblDescription->fontMetrics().height());
    }
    lblDescription->setText(shown);
    const int grow = height - lblDescription->height();
    lblDescription->setMinimumHeight(height);
    setFixedSize(size() + QSize(0, grow));
}

void DrawListDialog::FixSize() {
    adjustSize();
    setFixedSize(size().expandedTo(minimumSize()));
}

void DrawRecordDialog::WatchField(QWidget* field, const QString& description, std::function<void()> leave) {
    m_watched.append({field, description, std::move(leave)});
    field->installEventFilter(this);
}

bool DrawRecordDialog::eventFilter(QObject* watched, QEvent* event) {
    for (const Watched& w : m_watched) {
        if (watched != w.field)
            continue;
        if (event->type() == QEvent::FocusIn)
            lblDescription->setText(w.description);
        else if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event)) &&
                 w.leave)
            w.leave();
    }
    return QDialog::eventFilter(watched, event);
}

void DrawRecordDialog::StartNotice() {
    if (!mdlStringConv::GetLastDescription().isEmpty())
        tmrConvStringMessage->start();
}

void DrawRecordDialog::RunPendingNotice() {
    if (!tmrConvStringMessage->isActive())
        return;
    tmrConvStringMessage->stop();
    mdlStringConv::ShowConvertNotice();
}

void DrawRecordDialog::ShowWarning(const QString& text) {
    MsgBox::Show(text, MsgBox::vbExclamation, windowTitle(), this);
}

bool DrawRecordDialog::PressOK() {
    m_accepted = false;
    if (!CheckFields())
        return false;
    bool cancel = false;
    emit OKClick(cancel);
    if (cancel) {
        if (QWidget* first = FirstField())
            first->setFocus();
        return false;
    }
    Accepted_();
    m_accepted = true;
    hide();
    return true;
}

void DrawRecordDialog::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        m_accepted = false;
        hide();
        return;
    }
    QDialog::closeEvent(event);
}

void DrawRecordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* first = FirstField())
        QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

// ---- the list dialog ----

DrawListDialog::DrawListDialog(QWidget* parent, const QString& caption, const QString& listLabel, const QString& note,
                               long helpId)
    : QDialog(parent), m_helpId(helpId) {
    setWindowTitle(caption);
    auto* layout = new QGridLayout(this);
    lblList = new QLabel(listLabel, this);
    lvwList = new ListView(this);
    lvwList->SetView(ListView::lvwReport);
    lvwList->SetFullRowSelect(true);
    lvwList->SetHideSelection(false);
    basMSComctlLib::SetHeaderFlat(lvwList);
    lblList->setBuddy(lvwList);
    lblNote = new QLabel(note, this);
    lblNote->setWordWrap(true);
    m_listArea = new QWidget(this);
    auto* listLayout = new QVBoxLayout(m_listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lblList);
    listLayout->addWidget(lvwList, 1);
    listLayout->addWidget(lblNote);
    layout->addWidget(m_listArea, 0, 0);
    auto* side = new QVBoxLayout();
    cmdAdd = new QPushButton(QStringLiteral("追加(&A)..."), this);
    cmdEdit = new QPushButton(QStringLiteral("編集(&E)..."), this);
    cmdDelete = new QPushButton(QStringLiteral("削除(&R)"), this);
    cmdUp = new QPushButton(QStringLiteral("上へ(&U)"), this);
    cmdDown = new QPushButton(QStringLiteral("下へ(&D)"), this);
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdUp, cmdDown})
        side->addWidget(b);
    side->addStretch();
    layout->addLayout(side, 0, 1);
    auto* bottom = new QHBoxLayout();
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    bottom->addWidget(cmdHelp);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom, 1, 0, 1, 2);
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdUp, cmdDown})
        b->setEnabled(false);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdAdd, &QPushButton::clicked, this, &DrawListDialog::PressAdd);
    connect(cmdEdit, &QPushButton::clicked, this, &DrawListDialog::PressEdit);
    connect(cmdDelete, &QPushButton::clicked, this, &DrawListDialog::PressDelete);
    connect(cmdUp, &QPushButton::clicked, this, &DrawListDialog::PressUp);
    connect(cmdDown, &QPushButton::clicked, this, &DrawListDialog::PressDown);
    connect(cmdOK, &QPushButton::clicked, this, [this] { PressOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, &DrawListDialog::PressCancel);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ItemHost::ShowContextHelp(m_helpId); });
    connect(lvwList, &ListView::ItemClick, this, [this] { UpdateButtons(); });
    connect(lvwList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdEdit->isEnabled() && cmdEdit->isVisible())
            PressEdit();
    });
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(560, 360);
    basMoveForm::CenterForm(this, 2, 3);
}

DrawListDialog::~DrawListDialog() { DropRecordDialog(); }

void DrawListDialog::SetFolderType(qint32 type) {
    if (type == m_folderType)
        return;
    m_folderType = type;
    FillList();
}

void DrawListDialog::SetLinkID(qint32 id) {
    if (id == m_linkId)
        return;
    m_linkId = id;
    FillList();
}

void DrawListDialog::SetColumns(const QStringList& captions, const QList<double>& shares) {
    lvwList->ClearColumns();
    const float inner = qMax(6600.0f, basMSComctlLib::GetListInnerWidth(lvwList));
    for (int i = 0; i < captions.size(); ++i)
        lvwList->AddColumn(QStringLiteral("c%1").arg(i), captions.at(i), float(inner * shares.value(i)),
                           ListView::lvwColumnLeft);
}

ListItem* DrawListDialog::AddRow(const QStringList& texts, qint32 storedId) {
    ListItem* item = lvwList->AddItem();
    if (!item)
        return nullptr;
    SetRowTexts(item, texts);
    item->SetTag(QString::number(storedId));
    return item;
}

void DrawListDialog::SetRowTexts(ListItem* item, const QStringList& texts) {
    if (!item)
        return;
    for (int i = 0; i < texts.size(); ++i) {
        if (i == 0)
            item->SetText(texts.at(0));
        else
            item->SetSubItem(i, texts.at(i));
    }
}

QStringList DrawListDialog::RowTexts(ListItem* item) const {
    QStringList texts;
    if (!item)
        return texts;
    texts << item->Text();
    for (int i = 1; i < lvwList->ColumnCount(); ++i)
        texts << item->SubItem(i);
    return texts;
}

qint32 DrawListDialog::StoredId(ListItem* item) const { return item ? item->Tag().toInt() : 0; }

void DrawListDialog::UpdateButtons() {
    ListItem* selected = lvwList->SelectedItem();
    const int count = lvwList->ItemCount();
    cmdAdd->setEnabled(CanAdd());
    cmdEdit->setEnabled(selected != nullptr);
    cmdDelete->setEnabled(count > 0);
    const int position = selected ? selected->Index() : 0;
    cmdUp->setEnabled(count > 1 && position != 1);
    cmdDown->setEnabled(count > 1 && position != count);
}

void DrawListDialog::ShowWarning(const QString& text) {
    MsgBox::Show(text, MsgBox::vbExclamation, windowTitle(), this);
}

void DrawListDialog::PressAdd() {
    if (cmdAdd->isEnabled() && BeforeAdd())
        OpenRecord(true);
}

void DrawListDialog::PressEdit() {
    if (!lvwList->SelectedItem()) {
        ShowWarning(NoSelectionMessage());
        return;
    }
    OpenRecord(false);
}

void DrawListDialog::OpenRecord(bool adding) {
    if (!mEdit) {
        mEdit = CreateRecordDialog();
        connect(mEdit, &DrawRecordDialog::OKClick, this, [this](bool& cancel) {
            QStringList texts;
            if (!AcceptRecord(mEdit, m_adding ? nullptr : m_editedRow, texts)) {
                cancel = true;
                return;
            }
            if (!m_adding && m_editedRow) {
                SetRowTexts(m_editedRow, texts);
            } else if (ListItem* item = AddRow(texts, 0)) {
                lvwList->SetSelectedItem(item);
                item->EnsureVisible();
            }
            UpdateButtons();
        });
    }
    m_adding = adding;
    m_editedRow = adding ? nullptr : lvwList->SelectedItem();
    mEdit->SetFolderType(m_folderType);
    PrepareRecord(mEdit, m_editedRow);
    basMoveForm::CenterForm(mEdit, 2, 3);
    ItemHost::RunDialog(mEdit);
}

void DrawListDialog::PressDelete() {
    ListItem* selected = lvwList->SelectedItem();
    if (!selected)
        return;
    lvwList->RemoveItem(selected);
    if (ListItem* now = lvwList->SelectedItem() ? lvwList->SelectedItem() : lvwList->FocusedItem()) {
        lvwList->SetSelectedItem(now);
        now->EnsureVisible();
    }
    UpdateButtons();
}

void DrawListDialog::PressUp() {
    ListItem* selected = lvwList->SelectedItem();
    if (!selected || selected->Index() <= 1 || !cmdUp->isEnabled())
        return;
    ListItem* other = lvwList->Item(selected->Index() - 1);
    basMSComctlLib::SwapListItems(lvwList, selected, other);
    lvwList->SetSelectedItem(other);
    UpdateButtons();
}

void DrawListDialog::PressDown() {
    ListItem* selected = lvwList->SelectedItem();
    if (!selected || selected->Index() >= lvwList->ItemCount() || !cmdDown->isEnabled())
        return;
    ListItem* other = lvwList->Item(selected->Index() + 1);
    basMSComctlLib::SwapListItems(lvwList, selected, other);
    lvwList->SetSelectedItem(other);
    UpdateButtons();
}

void DrawListDialog::DropRecordDialog() {
    delete mEdit;
    mEdit = nullptr;
}

bool DrawListDialog::PressOK() {
    if (!cmdOK->isEnabled())
        return false;
    DropRecordDialog();
    if (!Save()) {
        m_edit = false;
        return false;
    }
    m_edit = true;
    hide();
    return true;
}

void DrawListDialog::PressCancel() {
    DropRecordDialog();
    m_edit = false;
    hide();
}

bool DrawListDialog::BeginWorkspaceTransaction() {
    dao::Workspace ws = mdlDBAccess::GetWorkspace();
    if (!ws || !mdlDBAccess::GetTaskDatabase()) {
        MsgBox::Show(QStringLiteral("データベースが初期化されていません。"), MsgBox::vbCritical, windowTitle(), this);
        return false;
    }
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    return true;
}

bool DrawListDialog::EndWorkspaceTransaction(bool done) {
    dao::Workspace ws = mdlDBAccess::GetWorkspace();
    if (done && ws.CommitTrans())
        return true;
    if (Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    basErrTrap::ShowErrorMessage();
    ws.Rollback();
    return false;
}

void DrawListDialog::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        PressCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void DrawListDialog::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto run = [&](QPushButton* button, std::function<void()> action) {
        if (button->isEnabled())
            action();
        event->accept();
    };
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Insert)
        return run(cmdAdd, [this] { PressAdd(); });
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F2)
        return run(cmdEdit, [this] { PressEdit(); });
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Delete)
        return run(cmdDelete, [this] { PressDelete(); });
    if (mods != Qt::NoModifier && event->key() == Qt::Key_Up)
        return run(cmdUp, [this] { PressUp(); });
    if (mods != Qt::NoModifier && event->key() == Qt::Key_Down)
        return run(cmdDown, [this] { PressDown(); });
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F1)
        return run(cmdHelp, [this] { cmdHelp->click(); });
    QDialog::keyPressEvent(event);
}

}  // namespace DvD20
