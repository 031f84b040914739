/*
 * Fills in the one-line entry dialog on top of LineTextDialog, which holds the text, its rules and
 * the box. The owner sets the text and input mode, then hears of an entry through Enter, whose
 * status goes back to the base. The digits-only switch pairs a validator with the context menu
 * hook, and both are set and removed together.
 */
#include "mastereditor/frmLineText1.h"

#include "mastereditor/basHookContextMenu.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/InputMethod.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace DvMSTED2 {

frmLineText1::frmLineText1(QWidget* parent) : LineTextDialog(1, 1215, parent) {
    setObjectName(QStringLiteral("frmLineText1"));
}

// The hook is released only while it is on this dialog's box, so another window's hook survives.
// The box still exists here, since child widgets are destroyed after this body.
frmLineText1::~frmLineText1() {
    if (basHookContextMenu::HookedWindow() == txtName)
        basHookContextMenu::UnhookContextMenu();
}

void frmLineText1::SetText(const QString& text) {
    texts_[0] = text;
    txtName->setText(text);
}

qint16 frmLineText1::TextIMEMode() const { return static_cast<qint16>(InputMethod::Mode(txtName)); }

void frmLineText1::SetTextIMEMode(qint16 mode) { InputMethod::SetMode(txtName, mode); }

void frmLineText1::SetNoAlpha(bool on) {
    noAlpha_ = on;
    if (on) {
        // The validator holds for typed, pasted and dropped text alike: ASCII digits only.
        txtName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtName));
        basHookContextMenu::HookContextMenu(txtName);
    } else {
        if (const QValidator* old = txtName->validator()) {
            // Detached before the delete so the box is not left holding a freed validator.
            txtName->setValidator(nullptr);
            delete old;
        }
        basHookContextMenu::UnhookContextMenu();
    }
}

// Enter receives texts_[0] by reference, so an owner's change to the name lands in the dialog's
// own copy.
qint32 frmLineText1::RaiseEnter() {
    qint32 status = 0;
    emit Enter(texts_[0], status);
    return status;
}

void frmLineText1::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        // No guard: the close box unloads the dialog.
        edit_ = false;
        // The modal result is set first; deleteLater then waits for the event loop, because this
        // handler is still running on the object.
        done(QDialog::Rejected);
        deleteLater();
    }
    event->accept();
}

}  // namespace DvMSTED2
