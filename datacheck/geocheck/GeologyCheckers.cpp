/*
 * Maps the name of each geology checker class to a function that makes a new instance, so the
 * factory can create a checker from its name alone.
 */
#include "datacheck/geocheck/GeologyCheckers.h"

#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/geocheck/CCheckXMLBoring.h"
#include "datacheck/geocheck/CCheckXMLCorePic.h"
#include "datacheck/geocheck/CCheckXMLGrndTst.h"
#include "datacheck/geocheck/CCheckXMLOthrFls.h"
#include "datacheck/geocheck/CCheckXMLStList.h"
#include "datacheck/geocheck/CCheckXMLStList2.h"

namespace DvDCD2 {

// Must run before the factory is asked for one of these names.
void RegisterGeologyCheckers() {
    // The string is the lookup key and is not tied to the type by the compiler: when a class is
    // renamed, the key has to stay equal to the name the caller asks for. Each call of the lambda
    // hands over a fresh checker owned by the caller.
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLBoring"),
                                    [] { return std::make_unique<CCheckXMLBoring>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLCorePic"),
                                    [] { return std::make_unique<CCheckXMLCorePic>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLGrndTst"),
                                    [] { return std::make_unique<CCheckXMLGrndTst>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLStList"),
                                    [] { return std::make_unique<CCheckXMLStList>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLStList2"),
                                    [] { return std::make_unique<CCheckXMLStList2>(); });
    CheckerFactory::RegisterGeology(QStringLiteral("CCheckXMLOthrFls"),
                                    [] { return std::make_unique<CCheckXMLOthrFls>(); });
}

}  // namespace DvDCD2
