#include "main/items/frmDrawAddedZumenType.h"

#include "common/basComboBox.h"
#include "common/mdlStringConv.h"
#include "main/items/DrawPairCombos.h"
#include "main/items/ItemHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvD20 {

frmDrawAddedZumenType::frmDrawAddedZumenType(QWidget* parent) : DrawRecordDialog(parent, 100) {
    setWindowTitle(QStringLiteral("追加図面種類"));
    auto* layout = new QGridLayout(this);
    cboMark = new QComboBox(this);
    cboSummary = new QComboBox(this);
    for (QComboBox* box : {cboMark, cboSummary}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    basComboBox::LimitComboText(cboMark, 8);
    basComboBox::LimitComboText(cboSummary, 254);
    cboSummary->setMinimumWidth(320);
    auto* markLabel = new QLabel(QStringLiteral("略語(&M) :"), this);
    markLabel->setBuddy(cboMark);
    auto* summaryLabel = new QLabel(QStringLiteral("概要(&S):"), this);
    summaryLabel->setBuddy(cboSummary);
    layout->addWidget(markLabel, 0, 0);
    layout->addWidget(cboMark, 0, 1, Qt::AlignLeft);
    layout->addWidget(summaryLabel, 1, 0);
    layout->addWidget(cboSummary, 1, 1);
    layout->addWidget(fraDescription, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    const QString crlf = QStringLiteral("\r\n");
    WatchField(cboMark,
               QStringLiteral("半角英数字, 2 文字") + crlf +
                   QStringLiteral("基準(案)で定義していない図面種類を追加する場合に記入します") + crlf +
                   QStringLiteral("ただし、同一工種内での重複は認められていないません"),
               [this] { LeaveMark(); });
    WatchField(cboSummary,
               QStringLiteral("全角文字＋半角英数字, 127 文字以内") + crlf +
                   QStringLiteral("追加図面種類の概要を具体的に記入します"),
               [this] { LeaveSummary(); });
    cboMark->lineEdit()->installEventFilter(this);
    for (QComboBox* box : {cboMark, cboSummary})
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
    connect(cboMark, qOverload<int>(&QComboBox::activated), this, [this] {
        DrawPairCombos::ChoosePartner(cboMark, cboSummary, m_summaries);
        UpdateOK();
    });
    connect(cboSummary, qOverload<int>(&QComboBox::activated), this, [this] { UpdateOK(); });
    FillCandidates();
    UpdateOK();
    FixSize();
}

void frmDrawAddedZumenType::SetFolderType(qint32 type) {
    DrawRecordDialog::SetFolderType(type);
    FillCandidates();
}

void frmDrawAddedZumenType::FillCandidates() {
    QStringList marks;
    DrawPairCombos::ReadPairs(QStringLiteral("tDrawingUserZumenType"), marks, m_summaries);
    DrawPairCombos::Refill(cboMark, marks);
    DrawPairCombos::Refill(cboSummary, m_summaries);
}

QString frmDrawAddedZumenType::AddedZumenTypeMark() const {
    return (cboMark->currentText().trimmed() + QStringLiteral("  ")).left(2);
}
void frmDrawAddedZumenType::SetAddedZumenTypeMark(const QString& mark) { cboMark->setEditText(mark); }
QString frmDrawAddedZumenType::AddedZumenTypeSummary() const { return cboSummary->currentText(); }
void frmDrawAddedZumenType::SetAddedZumenTypeSummary(const QString& summary) { cboSummary->setEditText(summary); }
QWidget* frmDrawAddedZumenType::FirstField() const { return cboMark; }

void frmDrawAddedZumenType::PresetFromCell(const QString& cellText, const QString& fileName) {
    if (!cellText.trimmed().isEmpty()) {
        SetAddedZumenTypeMark(cellText.left(2));
        SetAddedZumenTypeSummary(cellText.mid(4));
    } else if (!fileName.trimmed().isEmpty()) {
        SetAddedZumenTypeMark(fileName.mid(2, 2));
        SetAddedZumenTypeSummary(QString());
    }
}

void frmDrawAddedZumenType::UpdateOK() {
    cmdOK->setEnabled(!cboMark->currentText().trimmed().isEmpty() && !cboSummary->currentText().isEmpty());
}

void frmDrawAddedZumenType::LeaveMark() {
    cboMark->setEditText(mdlStringConv::ConvertString(cboMark->currentText(), 3, 2, 0, true));
    StartNotice();
}

void frmDrawAddedZumenType::LeaveSummary() {
    cboSummary->setEditText(mdlStringConv::ConvertString(cboSummary->currentText(), 6, 254, 0, false));
    StartNotice();
}

void frmDrawAddedZumenType::LeaveFields() {
    LeaveMark();
    LeaveSummary();
}

bool frmDrawAddedZumenType::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboMark->lineEdit() && event->type() == QEvent::KeyPress &&
        DrawPairCombos::RefusedFileNameKey(static_cast<QKeyEvent*>(event), true))
        return true;
    return DrawRecordDialog::eventFilter(watched, event);
}

void frmDrawAddedZumenType::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && cmdHelp->isEnabled()) {
        ItemHost::ShowContextHelp(100);
        return;
    }
    DrawRecordDialog::keyPressEvent(event);
}

bool frmDrawAddedZumenType::CheckFields() {
    if (cboMark->hasFocus())
        LeaveMark();
    if (cboSummary->hasFocus())
        LeaveSummary();
    RunPendingNotice();
    if (cboMark->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("追加図面種類(略語)を入力して下さい。"));
        cboMark->setFocus();
        return false;
    }
    if (cboSummary->currentText().isEmpty()) {
        ShowWarning(QStringLiteral("追加図面種類(概要)を入力して下さい。"));
        cboSummary->setFocus();
        return false;
    }
    return true;
}

}  // namespace DvD20
