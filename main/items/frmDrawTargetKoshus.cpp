#include "main/items/frmDrawTargetKoshus.h"

#include "common/basComboBox.h"
#include "common/mdlStringConv.h"
#include "main/items/DrawPairCombos.h"
#include "main/items/mdlRuleCommon.h"
#include "main/items/mdlRuleDrawing.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/VbVal.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMap>
#include <QVBoxLayout>

namespace DvD20 {

namespace {
const QString kStandardInfo =
    QStringLiteral("※工種が [基準(案)の対象工種] にない場合は [追加対象工種] にて追加して下さい。");
const QString kAddedInfo = QStringLiteral("※追加対象工種の数値は本ソフトが自動的に並び順で上書きします。");
}  // namespace

// ---- one added kind ----

frmDrawTargetKoshu::frmDrawTargetKoshu(QWidget* parent) : DrawRecordDialog(parent, 105) {
    setWindowTitle(QStringLiteral("追加対象工種のプロパティ"));
    auto* layout = new QGridLayout(this);
    txtNumber = new QLineEdit(this);
    txtNumber->setReadOnly(true);
    txtNumber->setEnabled(false);
    txtNumber->setFixedWidth(60);
    cboSummary = new QComboBox(this);
    cboSummary->setEditable(true);
    cboSummary->setInsertPolicy(QComboBox::NoInsert);
    cboSummary->setMinimumWidth(320);
    basComboBox::LimitComboText(cboSummary, 254);
    auto* summaryLabel = new QLabel(QStringLiteral("概要(&S):"), this);
    summaryLabel->setBuddy(cboSummary);
    layout->addWidget(new QLabel(QStringLiteral("数値 :"), this), 0, 0);
    layout->addWidget(txtNumber, 0, 1, Qt::AlignLeft);
    layout->addWidget(summaryLabel, 1, 0);
    layout->addWidget(cboSummary, 1, 1);
    layout->addWidget(fraDescription, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    WatchField(txtNumber,
               QStringLiteral("半角数字, 3 文字") + kCrLf +
                   QStringLiteral("基準(案)で定義していない工種を追加する場合は 100～999 を記入します。") + kCrLf +
                   QStringLiteral("※本ソフトが自動的に並び順で上書きします。"),
               nullptr);
    WatchField(cboSummary,
               QStringLiteral("全角文字＋半角英数字, 127 文字以内") + kCrLf +
                   QStringLiteral("追加対象工種の概要を具体的に記入します。") + kCrLf + kAddedInfo,
               [this] {
                   cboSummary->setEditText(mdlStringConv::ConvertString(cboSummary->currentText(), 6, 254, 0, false));
                   StartNotice();
               });
    cboSummary->lineEdit()->installEventFilter(this);
    auto update = [this] { cmdOK->setEnabled(!KoshuSummary().isEmpty()); };
    connect(cboSummary, &QComboBox::editTextChanged, this, update);
    connect(cboSummary, qOverload<int>(&QComboBox::activated), this, update);
    update();
    FillSummaryCandidates();
    FixSize();
}

void frmDrawTargetKoshu::SetFolderType(qint32 type) {
    DrawRecordDialog::SetFolderType(type);
    FillSummaryCandidates();
}

void frmDrawTargetKoshu::FillSummaryCandidates() {
    QStringList names;
    if (dao::Database master = mdlDBAccess::GetDesignMasterDatabase()) {
        dao::Recordset rs =
            master.OpenRecordset(QStringLiteral("SELECT [Name] FROM tDrawingUserKoshuNote ORDER BY [viewno]"));
        while (rs && !rs.Eof()) {
            names << mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Name")));
            rs.MoveNext();
        }
    }
    Err::Clear();
    DrawPairCombos::Refill(cboSummary, names);
}

QString frmDrawTargetKoshu::KoshuNumber() const { return txtNumber->text().trimmed(); }
void frmDrawTargetKoshu::SetKoshuNumber(const QString& number) { txtNumber->setText(number); }
QString frmDrawTargetKoshu::KoshuSummary() const { return cboSummary->currentText().trimmed(); }
void frmDrawTargetKoshu::SetKoshuSummary(const QString& summary) { cboSummary->setEditText(summary); }
QWidget* frmDrawTargetKoshu::FirstField() const { return cboSummary; }

void frmDrawTargetKoshu::LeaveFields() {
    cboSummary->setEditText(mdlStringConv::ConvertString(cboSummary->currentText(), 6, 254, 0, false));
}

bool frmDrawTargetKoshu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboSummary->lineEdit() && event->type() == QEvent::KeyPress &&
        DrawPairCombos::RefusedFileNameKey(static_cast<QKeyEvent*>(event), false))
        return true;
    return DrawRecordDialog::eventFilter(watched, event);
}

bool frmDrawTargetKoshu::CheckFields() {
    if (cboSummary->hasFocus())
        LeaveFields();
    RunPendingNotice();
    if (KoshuSummary().isEmpty()) {
        ShowWarning(QStringLiteral("概要を入力して下さい。"));
        cboSummary->setFocus();
        return false;
    }
    return true;
}

void frmDrawTargetKoshu::Accepted_() { mdlDBAccess::AddWordListItem(57, KoshuSummary()); }

// ---- the list ----

frmDrawTargetKoshus::frmDrawTargetKoshus(QWidget* parent)
    : DrawListDialog(parent, QStringLiteral("対象工種一覧"), QString(), QString(), 106) {
    lblList->hide();
    lblNote->hide();
    lvwDefault = new ListView(m_listArea);
    lvwDefault->SetView(ListView::lvwReport);
    lvwDefault->SetFullRowSelect(true);
    lvwDefault->SetHideSelection(false);
    auto* options = new QHBoxLayout();
    optList[0] = new QRadioButton(QStringLiteral("基準(案)の対象工種(&F)"), m_listArea);
    optList[1] = new QRadioButton(QStringLiteral("追加対象工種(&P)"), m_listArea);
    options->addWidget(optList[0]);
    options->addWidget(optList[1]);
    options->addStretch();
    lblInfo = new QLabel(kStandardInfo, m_listArea);
    lblInfo->setWordWrap(true);
    auto* layout = static_cast<QVBoxLayout*>(m_listArea->layout());
    layout->insertLayout(0, options);
    layout->insertWidget(1, lvwDefault, 1);
    layout->addWidget(lblInfo);
    connect(optList[0], &QRadioButton::clicked, this, [this] { ChooseList(0); });
    connect(optList[1], &QRadioButton::clicked, this, [this] { ChooseList(1); });
    connect(lvwDefault, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    setMinimumSize(640, 440);
    FillList();
    FixSize();
}

void frmDrawTargetKoshus::FillStandardList() {
    lvwDefault->ClearItems();
    const qint32 code = mdlDBAccess::GetStandardDrawing();
    const bool telecom = code == 3 || code == 6;
    const int count = telecom ? 25 : 35;
    for (int n = 1; n <= count; ++n) {
        const QString number = mdlRuleCommon::Pad(QString::number(n), 3);
        ListItem* item = lvwDefault->AddItem(QString(), number);
        if (item)
            item->SetSubItem(1, mdlRuleDrawing::FixedKoshuName(number, telecom));
    }
}

void frmDrawTargetKoshus::FillList() {
    auto setup = [](ListView* list) {
        list->ClearColumns();
        const float inner = 6000.0f;
        list->AddColumn(QStringLiteral("c0"), QStringLiteral("数値"), inner / 6, ListView::lvwColumnLeft);
        list->AddColumn(QStringLiteral("c1"), QStringLiteral("概要"), inner * 5 / 6, ListView::lvwColumnLeft);
    };
    setup(lvwDefault);
    setup(lvwList);
    FillStandardList();
    lvwList->ClearItems();
    if (dao::Database db = mdlDBAccess::GetTaskDatabase()) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral(
            "SELECT [AddKosyuID], [AddKosyuValue], [AddKosyuNote] FROM tDRAWING_KOSYU ORDER BY [vno], [AddKosyuID]"));
        while (rs && !rs.Eof()) {
            AddRow({mdlDBAccess::FieldToText(rs.Value(QStringLiteral("AddKosyuValue"))),
                    mdlDBAccess::FieldToText(rs.Value(QStringLiteral("AddKosyuNote")))},
                   mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("AddKosyuID"))));
            rs.MoveNext();
        }
        Err::Clear();
    }
    m_filled = true;
    UpdateButtons();
    Preselect();
}

void frmDrawTargetKoshus::SetKoshuNumber(const QString& number) {
    if (number.trimmed() == m_number)
        return;
    m_number = number.trimmed();
    Preselect();
}

void frmDrawTargetKoshus::Preselect() {
    for (ListItem* item : lvwDefault->Items())
        if (item->Text() == m_number) {
            lvwDefault->SetSelectedItem(item);
            ChooseList(0);
            return;
        }
    for (ListItem* item : lvwList->Items())
        if (item->Text() == m_number) {
            lvwList->SetSelectedItem(item);
            ChooseList(1);
            return;
        }
    ChooseList(0);
}

void frmDrawTargetKoshus::ChooseList(int index) {
    optList[index]->setChecked(true);
    lvwList->setVisible(index == 1);
    lvwList->setEnabled(index == 1);
    lvwDefault->setVisible(index == 0);
    lvwDefault->setEnabled(index == 0);
    lblInfo->setText(index == 1 ? kAddedInfo : kStandardInfo);
    UpdateButtons();
}

void frmDrawTargetKoshus::SetEditMode(qint32 mode) {
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    if (mode == 1) {
        ChooseList(1);
        optList[0]->setEnabled(false);
        optList[1]->setEnabled(false);
    } else {
        optList[0]->setEnabled(true);
        optList[1]->setEnabled(true);
    }
}

bool frmDrawTargetKoshus::BeforeAdd() {
    if (lvwList->ItemCount() < 899)
        return true;
    ShowWarning(QStringLiteral("追加対象工種は最大 899 個までしか追加できません。"));
    return false;
}

bool frmDrawTargetKoshus::CanAdd() const { return optList[1] && optList[1]->isChecked(); }

void frmDrawTargetKoshus::UpdateButtons() {
    if (!optList[1])
        return;
    if (optList[1]->isChecked()) {
        DrawListDialog::UpdateButtons();
        cmdOK->setEnabled(lvwList->SelectedItem() != nullptr);
    } else {
        for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdUp, cmdDown})
            b->setEnabled(false);
        cmdOK->setEnabled(lvwDefault->SelectedItem() != nullptr);
    }
}

DrawRecordDialog* frmDrawTargetKoshus::CreateRecordDialog() { return new frmDrawTargetKoshu(this); }

void frmDrawTargetKoshus::PrepareRecord(DrawRecordDialog* dialog, ListItem* row) {
    auto* d = static_cast<frmDrawTargetKoshu*>(dialog);
    const QStringList texts = RowTexts(row);
    d->SetKoshuNumber(texts.value(0));
    d->SetKoshuSummary(texts.value(1));
}

bool frmDrawTargetKoshus::AcceptRecord(DrawRecordDialog* dialog, ListItem* editedRow, QStringList& texts) {
    auto* d = static_cast<frmDrawTargetKoshu*>(dialog);
    const QString summary = d->KoshuSummary();
    for (ListItem* item : lvwList->Items()) {
        if (item == editedRow)
            continue;
        if (item->SubItem(1).trimmed() == summary) {
            ShowWarning(QStringLiteral("概要には重複しない内容を記入して下さい。"));
            return false;
        }
    }
    texts = {editedRow ? editedRow->Text() : QString(), summary};
    return true;
}

bool frmDrawTargetKoshus::Save() {
    if (!BeginWorkspaceTransaction())
        return false;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    bool done = db.Execute(QStringLiteral("DELETE FROM tDRAWING_KOSYU"));
    dao::Recordset rs;
    if (done) {
        rs = db.OpenRecordset(QStringLiteral("SELECT [AddKosyuID], [AddKosyuValue], [AddKosyuNote], [vno] FROM "
                                             "tDRAWING_KOSYU ORDER BY [vno], [AddKosyuID]"));
        done = static_cast<bool>(rs);
    }
    const QList<ListItem*> items = lvwList->Items();
    QMap<qint32, qint32> renumber;  // old number -> new number of the added kinds kept
    for (int i = 0; done && i < items.size(); ++i) {
        const qint32 number = 99 + i + 1;
        done = rs.AddNew() && rs.SetValue(QStringLiteral("AddKosyuID"), number) &&
               rs.SetValue(QStringLiteral("AddKosyuValue"), mdlRuleCommon::Pad(QString::number(number), 3)) &&
               rs.SetValue(QStringLiteral("AddKosyuNote"), items.at(i)->SubItem(1)) &&
               rs.SetValue(QStringLiteral("vno"), i + 1) && rs.Update();
        if (StoredId(items.at(i)) > 0)
            renumber[StoredId(items.at(i))] = number;
    }
    if (done) {
        dao::Recordset drawings =
            db.OpenRecordset(QStringLiteral("SELECT [TargetKosyu] FROM tDRAWING ORDER BY [vno], [zumenid]"));
        done = static_cast<bool>(drawings);
        while (done && !drawings.Eof()) {
            const QString stored = mdlDBAccess::FieldToText(drawings.Value(QStringLiteral("TargetKosyu"))).trimmed();
            bool numeric = false;
            const qint32 number = stored.toInt(&numeric);
            QString now = stored;
            if (numeric && number > 99) {
                // Only numbers of added kinds are rewritten; the number of a kind deleted here names
                // no kind any more.
                now = renumber.contains(number) ? QString::number(renumber.value(number)) : QString();
            }
            if (now != stored)
                done = drawings.Edit() && drawings.SetValue(QStringLiteral("TargetKosyu"), now) && drawings.Update();
            drawings.MoveNext();
        }
    }
    if (!EndWorkspaceTransaction(done))
        return false;
    if (optList[0]->isChecked()) {
        ListItem* item = lvwDefault->SelectedItem();
        m_number = item ? mdlRuleCommon::Pad(QString::number(item->Index()), 3) : QString();
        m_summary = item ? item->SubItem(1) : QString();
    } else {
        ListItem* item = lvwList->SelectedItem();
        m_number = item ? mdlRuleCommon::Pad(QString::number(99 + item->Index()), 3) : QString();
        m_summary = item ? item->SubItem(1) : QString();
    }
    return true;
}

}  // namespace DvD20
