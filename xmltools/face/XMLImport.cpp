#include "xmltools/face/XMLImport.h"

#include "platform/base/MsgBox.h"
#include "xmltools/import/frmImportXML.h"

#include <QMetaObject>
#include <QWidget>

namespace DvXMLD2 {

void XMLImport::StartWizard(QWidget* owner) {
    frmImportXML wizard(owner);
    wizard.SetOwnerClass(this);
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
