/*
 * Makes Info creatable by its class name and registers the work and construction editors, which
 * Info::Show creates by form name, so this must run before Show.
 */
#include "manageinfo/face/DvMNINF2Library.h"

#include "common/ComponentFactory.h"
#include "manageinfo/face/Info.h"
#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/workeditors/WorkEditorForms.h"
#include "manageinfo/kojieditors/KojiInfoEditor.h"

namespace DvMNINF2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(QStringLiteral("DvMNINF2.DLL"),
                                      {{QStringLiteral("DvManageInfo2.Info"), [] { return new Info; }}});
    RegisterWorkEditors();
    RegisterKojiEditors();
}

}  // namespace DvMNINF2
