#include "datacheck/geocheck/GeologyCheckers.h"

#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/geocheck/CCheckXMLBoring.h"
#include "datacheck/geocheck/CCheckXMLCorePic.h"
#include "datacheck/geocheck/CCheckXMLGrndTst.h"
#include "datacheck/geocheck/CCheckXMLOthrFls.h"

namespace DvDCD2 {

void RegisterGeologyCheckers() {
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLBoring"),
                                    [] { return std::make_unique<CCheckXMLBoring>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLCorePic"),
                                    [] { return std::make_unique<CCheckXMLCorePic>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLGrndTst"),
                                    [] { return std::make_unique<CCheckXMLGrndTst>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLOthrFls"),
                                    [] { return std::make_unique<CCheckXMLOthrFls>(); });
}

}  // namespace DvDCD2
