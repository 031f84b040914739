#include "manageinfo/entry/DvMNINF2Library.h"

#include "common/ComponentFactory.h"
#include "manageinfo/entry/Info.h"
#include "manageinfo/entry/ManagementEditor.h"

namespace DvMNINF2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(QStringLiteral("DvMNINF2.DLL"),
                                      {{QStringLiteral("DvManageInfo2.Info"), [] { return new Info; }}});
}

}  // namespace DvMNINF2
