#include "xmltools/face/PhotoImport.h"

#include "xmltools/photoimport/frmImportPHOTO.h"

#include <QMetaObject>
#include <QScreen>
#include <QWidget>

namespace DvXMLD2 {

void PhotoImport::StartWizard(QWidget* owner) {
    frmImportPHOTO form(owner);
    form.SetCurrentKojiFile(m_currentEditDvFile);
    form.SetReadType(m_readType);
    form.SetOwnerClass(this);
    // Half of the free width, a third of the free height.
    if (const QScreen* screen = form.screen()) {
        const QRect free = screen->availableGeometry();
        form.move(free.x() + (free.width() - form.width()) / 2, free.y() + (free.height() - form.height()) / 3);
    }
    form.exec();
    if (owner)
        owner->update();  // the owner repaints what the wizard covered
    // The folder written, exactly when a run completed (a cancel mark no step consumed changes nothing).
    SetThisFile(form.FolderSaveTo());
}

}  // namespace DvXMLD2
