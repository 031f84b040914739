/*
 * Enters a factory for Info under its public class name, then runs the work and construction
 * editors' own registrations, so that both can be created by name.
 */
#include "manageinfo/entry/DvMNINF2Library.h"

#include "common/ComponentFactory.h"
#include "manageinfo/entry/Info.h"
#include "manageinfo/entry/ManagementEditor.h"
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
