#include "xmltools/face/BoringImport.h"

#include "platform/base/MsgBox.h"
#include "xmltools/import/frmImportBORING.h"

#include <QMetaObject>
#include <QWidget>

namespace DvXMLD2 {

void BoringImport::StartWizard(QWidget* owner) {
    if (m_started)
        return;
    m_started = true;
    frmImportBORING wizard(owner);
    wizard.SetCurrentKojiFile(m_currentKojiFile);
    // Without a window (tests, the test driver) the wizard is not shown.
    if (!MsgBox::IsHeadless())
        wizard.exec();
    // A failed or cancelled run leaves nothing the main program should open.
    if (!wizard.Canceled() && wizard.Succeeded())
        m_thisFile = wizard.FolderSaveTo();
    if (owner && owner->metaObject()->indexOfMethod("Refresh()") >= 0)
        QMetaObject::invokeMethod(owner, "Refresh", Qt::DirectConnection);
}

}  // namespace DvXMLD2
