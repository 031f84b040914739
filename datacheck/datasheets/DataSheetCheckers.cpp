#include "datacheck/datasheets/DataSheetCheckers.h"

#include "datacheck/datasheets/CCheckXMLA1202.h"
#include "datacheck/datasheets/CCheckXMLA1203.h"
#include "datacheck/datasheets/CCheckXMLA1204.h"
#include "datacheck/datasheets/CCheckXMLA1205.h"
#include "datacheck/datasheets/CCheckXMLA1209.h"
#include "datacheck/datasheets/CCheckXMLA1223.h"
#include "datacheck/datasheets/CCheckXMLA1224.h"
#include "datacheck/datasheets/CCheckXMLA1225.h"
#include "datacheck/datasheets/CCheckXMLA1226.h"
#include "datacheck/engine/CheckerFactory.h"

namespace DvDCD2 {

namespace {

template <class C>
void Register(const char* className) {
    CheckerFactory::RegisterDataSheet(QString::fromLatin1(className), [] { return std::make_unique<C>(); });
}

}  // namespace

void RegisterDataSheetCheckers() {
    Register<CCheckXMLA1202>("CCheckXMLA1202");
    Register<CCheckXMLA1203>("CCheckXMLA1203");
    Register<CCheckXMLA1204>("CCheckXMLA1204");
    Register<CCheckXMLA1223>("CCheckXMLA1223");
    Register<CCheckXMLA1205>("CCheckXMLA1205");
    Register<CCheckXMLA1209>("CCheckXMLA1209");
    Register<CCheckXMLA1224>("CCheckXMLA1224");
    Register<CCheckXMLA1225>("CCheckXMLA1225");
    Register<CCheckXMLA1226>("CCheckXMLA1226");
}

}  // namespace DvDCD2
