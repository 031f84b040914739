#include "mastereditor/DvMSTED2Library.h"

#include "common/ComponentFactory.h"
#include "mastereditor/MasterEditor.h"

namespace DvMSTED2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(QStringLiteral("DvMSTED2.DLL"), {{QStringLiteral("DvMasterEditor2.MasterEditor"),
                                                                        [] { return new MasterEditor; }}});
}

}  // namespace DvMSTED2
