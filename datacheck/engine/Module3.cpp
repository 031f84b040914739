#include "Module3.h"

#include "VbVal.h"
#include "basRegCtrl2.h"

namespace Module3 {
bool IsAutoConvert()
{
    const QVariant stored =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    return VbVal::Val(stored.toString()) != 0;
}
}  // namespace Module3
