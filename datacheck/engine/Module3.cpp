#include "datacheck/engine/Module3.h"

#include "platform/base/VbVal.h"
#include "common/basRegCtrl2.h"

namespace DvDCD2::Module3 {
bool IsAutoConvert() {
    const QVariant stored =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    return VbVal::Val(stored.toString()) != 0;
}
}  // namespace DvDCD2::Module3
