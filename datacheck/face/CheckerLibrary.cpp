#include "datacheck/face/CheckerLibrary.h"

#include "datacheck/doccheck/DocumentCheckers.h"

namespace DvDCD2 {

void RegisterCheckers() { RegisterDocumentCheckers(); }

}  // namespace DvDCD2
