/*
 * Asks one question in a modal box and hands back the number of the button pressed. A caller
 * chooses the button set, message and picture, then calls ShowModal, which shows the window or,
 * when headless, asks the shared answerer. Buttons, Esc and the close box all end in Press, which
 * stores the answer. The highest number a set uses is its cancel answer, which also stands in when
 * no valid answer comes.
 */
#include "xmltools/shared/frmConfirm.h"

#include "platform/base/MsgBox.h"
#include "common/basMoveForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace DvXMLD2 {

namespace {
// Shared by all boxes, and empty until one is set; ShowModal then takes the cancel answer.
frmConfirm::Answerer& HeadlessAnswerer() {
    static frmConfirm::Answerer answerer;
    return answerer;
}

// A caption's place is the number its button answers with, so a number has meaning only together
// with its set: 1 is 無視 in set 0 but 中止 in set 1. last is the highest place in use.
struct ButtonSet {
    const char* captions[4];
    qint32 last;
};

const ButtonSet kSets[] = {
    {{"すべて無視(&Y)", "無視(&I)", "再試行(&R)", "中止(&A)"}, 3},
    {{"無視(&I)", "中止(&A)", "", ""}, 1},
    {{"すべて無視(&Y)", "無視(&I)", "中止(&A)", ""}, 2},
};
}  // namespace

frmConfirm::frmConfirm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ファイルの確認"));
    setObjectName(QStringLiteral("frmConfirm"));
    imgIcon = new QLabel(this);
    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(320);
    auto* top = new QHBoxLayout;
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addWidget(lblMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Left to right on screen: 3, 2, 1, 0.
    for (int i = 3; i >= 0; --i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setAutoDefault(false);
        buttons->addWidget(cmdButton[i]);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { Press(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // An override cursor in force is covered by an arrow for the box's whole life, shown or not;
    // the flag pairs this push with the destructor's pop.
    m_savedCursor = QApplication::overrideCursor() ? 1 : 0;
    if (m_savedCursor)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    SetBtnType(0);
    SetImageIcon(1);
}

frmConfirm::~frmConfirm() {
    if (m_savedCursor)
        QApplication::restoreOverrideCursor();
}

void frmConfirm::SetBtnType(qint32 type) {
    // A set other than 0 to 2 shows set 0.
    m_btnType = (type >= 0 && type <= 2) ? type : 0;
    const ButtonSet& set = kSets[m_btnType];
    for (int i = 0; i < 4; ++i) {
        cmdButton[i]->hide();
        cmdButton[i]->setText(QString::fromUtf8(set.captions[i]));
        if (i <= set.last)
            cmdButton[i]->show();
    }
    m_cancelIndex = set.last;
    // Choosing a set also drops the answer left from an earlier showing.
    m_button = set.last;
}

void frmConfirm::SetMessage(const QString& text) {
    lblMessage->setText(text);
    // The box is reused for message after message: its layouts measure the new text afresh (the
    // inner row keeps the measure of the text before, so a longer message after a shorter one was cut),
    // and the box takes the size the text needs, smaller as well as larger.
    layout()->invalidate();
    layout()->activate();
    adjustSize();
}

void frmConfirm::SetImageIcon(qint32 index) {
    const QStyle::StandardPixmap which = index == 2 ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    imgIcon->setPixmap(style()->standardIcon(which).pixmap(32, 32));
}

void frmConfirm::SetImageIcon(const QString& key) {
    SetImageIcon(key.compare(QStringLiteral("Exclamation"), Qt::CaseInsensitive) == 0 ? 2 : 1);
}

void frmConfirm::SetHeadlessAnswerer(Answerer answerer) { HeadlessAnswerer() = std::move(answerer); }

qint32 frmConfirm::ShowModal() {
    if (MsgBox::IsHeadless()) {
        const qint32 answer = HeadlessAnswerer() ? HeadlessAnswerer()(Message(), m_btnType) : m_cancelIndex;
        // An answer the set lacks becomes cancel: in set 1, 2 lies outside 0 to 1 and gives 1.
        m_button = (answer >= 0 && answer <= m_cancelIndex) ? answer : m_cancelIndex;
        return m_button;
    }
    basMoveForm::CenterForm(this, 2, 3);
    exec();
    return m_button;
}

void frmConfirm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (cmdButton[m_button]->isVisible())
        cmdButton[m_button]->setFocus();
}

void frmConfirm::reject() { Press(m_cancelIndex); }

// The answer is stored before hide, since hiding ends exec and ShowModal then reads m_button. The
// result is Accepted even for cancel, so only Button tells the answers apart.
void frmConfirm::Press(qint32 index) {
    m_button = index;
    hide();
    setResult(QDialog::Accepted);
    QDialog::done(QDialog::Accepted);
}

}  // namespace DvXMLD2
