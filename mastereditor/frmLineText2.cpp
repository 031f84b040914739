/*
 * Extends LineTextDialog with a second labelled box, so that a name and a companion text are
 * entered together. The base works on lists of boxes, texts and rules, in which index 0 is the
 * name and index 1 the second text. Setters write both the stored text and the box. An entry goes
 * to the owner through one signal carrying both texts, and a refusal moves the focus to the box at
 * fault.
 */
#include "mastereditor/frmLineText2.h"

#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/InputMethod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvMSTED2 {

namespace {
// Cuts the caption at its access key: "フリガナ(&K):" has "(&" at index 4 and gives "フリガナ". A caption
// without "(&" comes back whole, colon included.
QString LabelWord(const QLabel* label) {
    const QString caption = label->text();
    const qsizetype at = caption.indexOf(QStringLiteral("(&"));
    return at < 0 ? caption : caption.left(at);
}
}  // namespace

frmLineText2::frmLineText2(QWidget* parent) : LineTextDialog(2, 1635, parent) {
    setObjectName(QStringLiteral("frmLineText2"));
    lblKana = new QLabel(QStringLiteral("フリガナ(&K):"), this);
    lblKana->setObjectName(QStringLiteral("lblKana"));
    txtKana = new QLineEdit(this);
    txtKana->setObjectName(QStringLiteral("txtKana"));
    // The buddy makes the label's access key, Alt+K, move the focus to this box.
    lblKana->setBuddy(txtKana);
    DialogHelpers::PlaceTwips(lblKana, 180, 660);
    DialogHelpers::PlaceTwips(txtKana, 1500, 600, 4215, 300);
    // Box and rules are appended together so that both lists hold the second text at index 1;
    // SetStrLenKana and the header's kana accessors index rules_[1] and depend on it.
    boxes_.append(txtKana);
    rules_.append(BoxRules{});
    txtKana->installEventFilter(this);
    // Each call places its second widget after its first, so the chain must be built from front to
    // back: name, second text, check box, OK, Cancel.
    setTabOrder(txtName, txtKana);
    setTabOrder(txtKana, chkContinue);
    setTabOrder(chkContinue, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmLineText2::SetText(const QString& text) {
    texts_[0] = text;
    txtName->setText(text);
}

void frmLineText2::SetKana(const QString& text) {
    texts_[1] = text;
    txtKana->setText(text);
}

QString frmLineText2::TextLabel() const { return LabelWord(lblName); }
void frmLineText2::SetTextLabel(const QString& caption) {
    lblName->setText(caption);
    lblName->adjustSize();
}
QString frmLineText2::KanaLabel() const { return LabelWord(lblKana); }
void frmLineText2::SetKanaLabel(const QString& caption) {
    lblKana->setText(caption);
    lblKana->adjustSize();
}

qint16 frmLineText2::TextIMEMode() const { return static_cast<qint16>(InputMethod::Mode(txtName)); }
void frmLineText2::SetTextIMEMode(qint16 mode) { InputMethod::SetMode(txtName, mode); }
qint16 frmLineText2::KanaIMEMode() const { return static_cast<qint16>(InputMethod::Mode(txtKana)); }
void frmLineText2::SetKanaIMEMode(qint16 mode) { InputMethod::SetMode(txtKana, mode); }

// The length is kept twice: in rules_ for the conversion of the entry, and in the box to limit
// what is typed. Both must change together.
void frmLineText2::SetStrLenText(qint32 bytes) {
    rules_[0].bytes = bytes;
    EntryFilter::LimitBytes(txtName, bytes);
}

void frmLineText2::SetStrLenKana(qint32 bytes) {
    rules_[1].bytes = bytes;
    EntryFilter::LimitBytes(txtKana, bytes);
}

// Both texts go out by reference, so the owner may rewrite either one before the dialog carries
// on.
qint32 frmLineText2::RaiseEnter() {
    qint32 status = 0;
    emit Enter(texts_[0], texts_[1], status);
    return status;
}

// Any status other than 1 or 2 leaves the focus where it is.
void frmLineText2::AfterRefusal(qint32 status) {
    if (status == 1)
        txtName->setFocus();
    if (status == 2)
        txtKana->setFocus();
}

void frmLineText2::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        // The close box acts as Close; the dialog stays loaded.
        event->ignore();
        cmdCancel_Click();
        return;
    }
    event->accept();
}

}  // namespace DvMSTED2
