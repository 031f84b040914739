#include "label/face/DvLBL2Library.h"

#include "common/ComponentFactory.h"
#include "label/face/LabelEditor.h"

namespace DvLBL2 {

void RegisterLibrary() {
    ComponentFactory::RegisterLibrary(QStringLiteral("DvLBL2.DLL"),
                                      {{QStringLiteral("DvLabel2.LabelEditor"), [] { return new LabelEditor; }}});
}

}  // namespace DvLBL2
