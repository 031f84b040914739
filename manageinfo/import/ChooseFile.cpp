/*
 * Lets the user pick a registration file and passes its path to a reader supplied by the caller.
 * An empty path ends the sequence before the reader runs, and only a reader that answers false
 * leads to the failure message.
 */
#include "manageinfo/import/ChooseFile.h"

#include "common/PointerDefault.h"
#include "common/PointerHourglass.h"
#include "common/basErrTrap.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"

namespace DvMNINF2 {

QString ChooseRegistrationFile(QWidget* owner, const QString& filter, const QString& extension) {
    FileDialogs::Request request;
    request.Filter = filter;
    request.DefaultExt = extension;
    request.Flags = 0x281804;
    request.CancelError = true;
    PointerDefault normal;
    if (!FileDialogs::ShowOpen(request, owner)) {
        basErrTrap::ShowErrorMessage();  // a cancel is cleared silently
        return QString();
    }
    return request.FileName;
}

bool ChooseAndReadRegistrationFile(QWidget* owner, const QString& filter, const QString& extension,
                                   const std::function<bool(const QString& path)>& read, const QString& failureText,
                                   const QString& caption) {
    const QString path = ChooseRegistrationFile(owner, filter, extension);
    // No failure text here: ChooseRegistrationFile has already dealt with the dialog's error.
    if (path.isEmpty())
        return false;
    bool found = false;
    {
        // The inner block ends the hourglass before the message box below can appear.
        PointerHourglass hourglass;
        found = read(path);
    }
    if (!found) {
        MsgBox::Show(failureText, MsgBox::vbExclamation, caption);
        return false;
    }
    return true;
}

}  // namespace DvMNINF2
