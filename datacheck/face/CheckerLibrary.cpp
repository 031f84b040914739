#include "datacheck/face/CheckerLibrary.h"

#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/doccheck/DocumentCheckers.h"
#include "datacheck/geocheck/GeologyCheckers.h"

namespace DvDCD2 {

void RegisterCheckers() {
    RegisterDocumentCheckers();
    RegisterGeologyCheckers();
    RegisterDataSheetCheckers();
}

}  // namespace DvDCD2
