/*
 * Enters the launcher in the component factory; each call of the registered function makes a new,
 * parentless IVStart.
 */
#include "photolaunch/DvIVED2Library.h"

#include "common/ComponentFactory.h"
#include "photolaunch/IVStart.h"

namespace DvIVED2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(QStringLiteral("DvIVED2.DLL"),
                                      {{QStringLiteral("DvIVStart2.IVStart"), [] { return new IVStart; }}});
}

}  // namespace DvIVED2
