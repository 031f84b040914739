#include "datacheck/datasheets/DataSheetCheckers.h"

#include "datacheck/datasheets/CCheckXMLA1202.h"
#include "datacheck/datasheets/CCheckXMLA1203.h"
#include "datacheck/datasheets/CCheckXMLA1204.h"
#include "datacheck/datasheets/CCheckXMLA1205.h"
#include "datacheck/datasheets/CCheckXMLA1209.h"
#include "datacheck/datasheets/CCheckXMLA1210.h"
#include "datacheck/datasheets/CCheckXMLA1211.h"
#include "datacheck/datasheets/CCheckXMLA1216.h"
#include "datacheck/datasheets/CCheckXMLA1217.h"
#include "datacheck/datasheets/CCheckXMLA1218.h"
#include "datacheck/datasheets/CCheckXMLA1223.h"
#include "datacheck/datasheets/CCheckXMLA1224.h"
#include "datacheck/datasheets/CCheckXMLA1225.h"
#include "datacheck/datasheets/CCheckXMLA1226.h"
#include "datacheck/datasheets/CCheckXMLA1227.h"
#include "datacheck/datasheets/CCheckXMLA1228.h"
#include "datacheck/datasheets/CCheckXMLB0051.h"
#include "datacheck/datasheets/CCheckXMLB0132.h"
#include "datacheck/datasheets/CCheckXMLB0142.h"
#include "datacheck/datasheets/CCheckXMLB0151.h"
#include "datacheck/datasheets/CCheckXMLB0211.h"
#include "datacheck/datasheets/CCheckXMLB0231.h"
#include "datacheck/datasheets/CCheckXMLB0241.h"
#include "datacheck/datasheets/CCheckXMLB0520.h"
#include "datacheck/datasheets/CCheckXMLB0521.h"
#include "datacheck/datasheets/CCheckXMLB0525.h"
#include "datacheck/datasheets/CCheckXMLB0527.h"
#include "datacheck/datasheets/CCheckXMLB0530.h"
#include "datacheck/datasheets/CCheckXMLB0541.h"
#include "datacheck/datasheets/CCheckXMLB0542.h"
#include "datacheck/datasheets/CCheckXMLB0550.h"
#include "datacheck/datasheets/CCheckXMLB0551.h"
#include "datacheck/datasheets/CCheckXMLB0560.h"
#include "datacheck/engine/CheckerFactory.h"

#include <functional>

namespace DvDCD2 {

namespace {

struct SheetClass {
    const char* name;
    std::function<std::unique_ptr<CCheckXMLDataSheet>()> make;
};

template <class C>
SheetClass Class(const char* name) {
    return {name, [] { return std::make_unique<C>(); }};
}

const QVector<SheetClass>& Classes() {
    static const QVector<SheetClass> classes = {
        Class<CCheckXMLA1202>("CCheckXMLA1202"), Class<CCheckXMLA1203>("CCheckXMLA1203"),
        Class<CCheckXMLA1204>("CCheckXMLA1204"), Class<CCheckXMLB0132>("CCheckXMLB0132"),
        Class<CCheckXMLA1223>("CCheckXMLA1223"), Class<CCheckXMLA1205>("CCheckXMLA1205"),
        Class<CCheckXMLB0142>("CCheckXMLB0142"), Class<CCheckXMLA1209>("CCheckXMLA1209"),
        Class<CCheckXMLB0151>("CCheckXMLB0151"), Class<CCheckXMLA1224>("CCheckXMLA1224"),
        Class<CCheckXMLA1225>("CCheckXMLA1225"), Class<CCheckXMLB0211>("CCheckXMLB0211"),
        Class<CCheckXMLA1226>("CCheckXMLA1226"), Class<CCheckXMLB0231>("CCheckXMLB0231"),
        Class<CCheckXMLB0241>("CCheckXMLB0241"), Class<CCheckXMLB0051>("CCheckXMLB0051"),
        Class<CCheckXMLB0520>("CCheckXMLB0520"), Class<CCheckXMLB0521>("CCheckXMLB0521"),
        Class<CCheckXMLB0525>("CCheckXMLB0525"), Class<CCheckXMLB0527>("CCheckXMLB0527"),
        Class<CCheckXMLB0530>("CCheckXMLB0530"), Class<CCheckXMLB0541>("CCheckXMLB0541"),
        Class<CCheckXMLB0542>("CCheckXMLB0542"), Class<CCheckXMLB0550>("CCheckXMLB0550"),
        Class<CCheckXMLB0551>("CCheckXMLB0551"), Class<CCheckXMLB0560>("CCheckXMLB0560"),
        Class<CCheckXMLA1218>("CCheckXMLA1218"), Class<CCheckXMLA1217>("CCheckXMLA1217"),
        Class<CCheckXMLA1227>("CCheckXMLA1227"), Class<CCheckXMLA1216>("CCheckXMLA1216"),
        Class<CCheckXMLA1210>("CCheckXMLA1210"), Class<CCheckXMLA1228>("CCheckXMLA1228"),
        Class<CCheckXMLA1211>("CCheckXMLA1211"),
    };
    return classes;
}

}  // namespace

void RegisterDataSheetCheckers() {
    for (const SheetClass& c : Classes()) {
        const auto make = c.make;
        CheckerFactory::RegisterDataSheet(QString::fromLatin1(c.name),
                                          [make]() -> std::unique_ptr<ICheckXMLDataSheet> { return make(); });
    }
}

QStringList DataSheetClasses() {
    QStringList names;
    for (const SheetClass& c : Classes())
        names.append(QString::fromLatin1(c.name));
    return names;
}

std::unique_ptr<CCheckXMLDataSheet> MakeDataSheet(const QString& className) {
    for (const SheetClass& c : Classes()) {
        if (className == QLatin1String(c.name))
            return c.make();
    }
    return nullptr;
}

}  // namespace DvDCD2
