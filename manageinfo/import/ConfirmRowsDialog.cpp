/*
 * Shows the values read from a registration file as rows of a check box and a text, and lets the
 * user choose which to take over. A caller fills the rows with SetData, may narrow the selection
 * with KeepOnly, runs Confirm, and then reads Check and Data for each row. The widgets themselves
 * hold the values, so there is no second copy to keep in step. The two derived dialogs supply the
 * row lists, and frmCorinsC adds a header with the system name and version.
 */
#include "manageinfo/import/ConfirmRowsDialog.h"

#include "common/basMoveForm.h"
#include "platform/ui/DialogHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvMNINF2 {

namespace {

// Plain text is forced because a QLabel otherwise detects rich text by itself, and a value
// containing tags would be rendered instead of shown as it stands.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

const QString kNote =
    QStringLiteral("読み込むデータにチェックをつけて下さい。（読み込みデータが無いものは空白になります）");

}  // namespace

ConfirmRowsDialog::ConfirmRowsDialog(const QList<Row>& rows, QSize sizeTwips, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("読み込み確認"));
    auto* layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);
    auto* grid = new QGridLayout;
    grid->addWidget(PlainLabel(QStringLiteral("項 目 名"), this), 0, 0);
    grid->addWidget(PlainLabel(QStringLiteral("内　　　　　　　　　容"), this), 0, 1);
    int maxIndex = 0;
    for (const Row& row : rows)
        maxIndex = qMax(maxIndex, row.index);
    m_boxes.resize(maxIndex + 1);
    m_values.resize(maxIndex + 1);
    int line = 1;
    for (const Row& row : rows) {
        auto* box = new QCheckBox(row.caption, this);
        auto* value = PlainLabel(QString(), this);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(300);
        grid->addWidget(box, line, 0);
        grid->addWidget(value, line, 1);
        m_boxes[row.index] = box;
        m_values[row.index] = value;
        ++line;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(PlainLabel(kNote, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Set before done, which ends the modal loop, after which Confirm returns m_edit.
        m_edit = true;
        done(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // A twip is 1/1440 inch, so 8610 by 8190 twips come to 574 by 546 pixels at 96 dpi.
    DialogHelpers::SetInnerSizeTwips(this, sizeTwips.width(), sizeTwips.height());
    Load();
}

// Empties the value texts and resets the answer; the check boxes keep their state until SetData
// sets them.
void ConfirmRowsDialog::Load() {
    for (QLabel* value : m_values)
        if (value)
            value->clear();
    m_edit = false;
    basMoveForm::CenterForm(this, 2, 3);
}

// An index outside the list or without a row yields a null box and so counts as unchecked.
int ConfirmRowsDialog::Check(int index) const {
    QCheckBox* box = m_boxes.value(index);
    return box && box->isChecked() ? 1 : 0;
}

// A text of white space alone counts as missing: the row shows kNoData and its box is cleared and
// disabled, so the user cannot select it. Any other text is shown untrimmed with the box checked.
// An unknown index is ignored.
void ConfirmRowsDialog::SetData(int index, const QString& text) {
    QCheckBox* box = m_boxes.value(index);
    QLabel* value = m_values.value(index);
    if (!box || !value)
        return;
    const bool present = !text.trimmed().isEmpty();
    box->setChecked(present);
    box->setEnabled(present);
    value->setText(present ? text : kNoData);
}

// Turns the kNoData mark back into an empty text, so that it does not reach the caller as a value.
// The check box is not consulted here; a caller that wants only selected rows must ask Check as
// well.
QString ConfirmRowsDialog::Data(int index) const {
    QLabel* value = m_values.value(index);
    if (!value || value->text() == kNoData)
        return QString();
    return value->text();
}

// The target keeps its former date when the row is empty or its text is not a real date in this
// format; "2024/02/30", for example, changes nothing.
void ConfirmRowsDialog::TakeDate(int index, QDate& target) const {
    const QDate date = QDate::fromString(Data(index), QStringLiteral("yyyy/MM/dd"));
    if (date.isValid())
        target = date;
}

namespace {
// One answerer serves all dialogs of this kind, the derived ones included, and stays in force
// until SetAnswerer replaces it.
ConfirmRowsDialog::Answerer& TheAnswerer() {
    static ConfirmRowsDialog::Answerer answerer;
    return answerer;
}
}  // namespace

void ConfirmRowsDialog::SetAnswerer(Answerer answerer) { TheAnswerer() = std::move(answerer); }

// With an answerer set, no window is shown: it receives the filled dialog, may change its rows,
// and its result becomes the answer. Otherwise the modal loop runs and the answer is what the OK
// button left in m_edit.
bool ConfirmRowsDialog::Confirm(QWidget* owner) {
    if (TheAnswerer()) {
        m_edit = TheAnswerer()(*this);
        return m_edit;
    }
    // Centred across, a third of the free height down.
    basMoveForm::CenterForm(this, 2, 3);
    DialogHelpers::ShowModal(this, owner);
    return m_edit;
}

// Only clears checks and never sets one. A listed row keeps its state, so one without data stays
// unchecked.
void ConfirmRowsDialog::KeepOnly(const QList<int>& rows) {
    for (int index = 0; index < m_boxes.size(); ++index)
        if (m_boxes[index] && !rows.contains(index))
            m_boxes[index]->setChecked(false);
}

void ConfirmRowsDialog::closeEvent(QCloseEvent* event) {
    // The close box acts as Cancel; an unload by code goes through.
    event->accept();
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu)
        done(QDialog::Rejected);
}

// Escape arrives here in Qt and ends the dialog with the same result as the Cancel button.
void ConfirmRowsDialog::reject() { done(QDialog::Rejected); }

// The list order is the display order, while the numbers are the keys for SetData, Data and Check.
// Rows can be moved freely, but a changed number must be changed in the callers too. The "&" in a
// caption marks its Alt shortcut.
frmTecris::frmTecris(QWidget* parent)
    : ConfirmRowsDialog(
          {
              {20, QStringLiteral("業務実績システムバージョン番号(&V) :")},
              {0, QStringLiteral("業務実績システム登録番号(&T) :")},
              {1, QStringLiteral("設計書コード(&D) :")},
              {2, QStringLiteral("業務名称(&N) :")},
              {3, QStringLiteral("履行期間-着手(&B) :")},
              {4, QStringLiteral("履行期間-完了(&E) :")},
              {5, QStringLiteral("業務対象地域名称(&E) :")},
              {6, QStringLiteral("対象水系路線名 1(&L) :")},
              {7, QStringLiteral("対象水系路線名 2(&R) :")},
              {8, QStringLiteral("発注者機関コード(&C) :")},
              {9, QStringLiteral("発注者機関事務所名(&O) :")},
              {10, QStringLiteral("主な業務内容(&M) :")},
              {11, QStringLiteral("業務分野コード 1(&X) :")},
              {12, QStringLiteral("業務分野コード 2(&Y) :")},
              {13, QStringLiteral("業務分野コード 3(&Z) :")},
              {14, QStringLiteral("業務キーワード &1 :")},
              {15, QStringLiteral("業務キーワード &2 :")},
              {16, QStringLiteral("業務キーワード &3 :")},
              {17, QStringLiteral("業務キーワード &4 :")},
              {18, QStringLiteral("業務キーワード &5 :")},
              {19, QStringLiteral("業務概要(&S) :")},
          },
          QSize(8610, 8190), parent) {
    setObjectName(QStringLiteral("frmTecris"));
}

// The version row has index 19 but is listed first, so it appears at the top.
frmCorinsC::frmCorinsC(QWidget* parent)
    : ConfirmRowsDialog(
          {
              {19, QStringLiteral("工事実績システムバージョン番号(&V):")},
              {0, QStringLiteral("河川-路線名等(&R):")},
              {1, QStringLiteral("工事名称(&K):")},
              {2, QStringLiteral("工事分野(&N):")},
              {3, QStringLiteral("工事業種(&Y):")},
              {4, QStringLiteral("工種/工法型式 &1 :")},
              {5, QStringLiteral("工種/工法型式 &2 :")},
              {6, QStringLiteral("工種/工法型式 &3 :")},
              {7, QStringLiteral("工種/工法型式 &4 :")},
              {8, QStringLiteral("工種/工法型式 &5 :")},
              {9, QStringLiteral("施工場所 始点(&O):")},
              {10, QStringLiteral("施工場所 終点(&T):")},
              {11, QStringLiteral("工事開始日(&B):")},
              {12, QStringLiteral("工期終了日(&E):")},
              {13, QStringLiteral("工事箇所(&P):")},
              {14, QStringLiteral("発注者コード(&C):")},
              {15, QStringLiteral("発注者-大分類(&L):")},
              {16, QStringLiteral("発注者-中分類(&M):")},
              {17, QStringLiteral("発注者-小分類(&S):")},
              {18, QStringLiteral("請負者名(&G):")},
          },
          QSize(8610, 8415), parent) {
    setObjectName(QStringLiteral("frmCorinsC"));
    // The base constructor has already built its layouts, so the header can be added to the area
    // it reserved above the rows.
    auto* header = new QGridLayout;
    m_systemName = new QLabel(this);
    m_systemName->setTextFormat(Qt::PlainText);
    m_systemVersion = new QLabel(this);
    m_systemVersion->setTextFormat(Qt::PlainText);
    lblSystemNameLabel = new QLabel(QStringLiteral("システム名 :"), this);
    lblSystemVersionLabel = new QLabel(QStringLiteral("バージョン :"), this);
    header->addWidget(lblSystemNameLabel, 0, 0);
    header->addWidget(m_systemName, 0, 1);
    header->addWidget(lblSystemVersionLabel, 1, 0);
    header->addWidget(m_systemVersion, 1, 1);
    header->setColumnStretch(1, 1);
    TopArea()->addLayout(header);
}

// The header texts live only in their labels, so the getters return what is on display.
QString frmCorinsC::SystemName() const { return m_systemName->text(); }
void frmCorinsC::SetSystemName(const QString& text) { m_systemName->setText(text); }
QString frmCorinsC::SystemVersion() const { return m_systemVersion->text(); }
void frmCorinsC::SetSystemVersion(const QString& text) { m_systemVersion->setText(text); }

}  // namespace DvMNINF2
