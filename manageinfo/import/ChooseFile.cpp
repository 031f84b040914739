#include "manageinfo/import/ChooseFile.h"

#include "common/PointerDefault.h"
#include "common/basErrTrap.h"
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

}  // namespace DvMNINF2
