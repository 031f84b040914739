#include "datacheck/face/CheckerLibrary.h"

#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/doccheck/DocumentCheckers.h"

namespace DvDCD2 {

void RegisterCheckers() {
    RegisterDocumentCheckers();
    RegisterDataSheetCheckers();
}

}  // namespace DvDCD2
