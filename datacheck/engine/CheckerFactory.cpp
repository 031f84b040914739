/*
 * Turns a class name into a new checker object, for five separate checker interfaces. Each Create
 * function first asks the registry of its own interface, then compares the name with the classes
 * compiled in, and returns null when neither knows it. Which document, geology, photograph and
 * data-sheet classes are compiled in is settled by the preprocessor, while the SXF checkers are
 * always there through an adapter class below. The registries are shared by the whole program and
 * take no lock, so registering or clearing must not run at the same time as creating on another
 * thread.
 */
#include "datacheck/engine/CheckerFactory.h"

#include "common/SxfLayerCheck.h"
#include "datacheck/engine/CCheckFile.h"

#include <QHash>

// The checker classes that are part of the library so far.
#if __has_include("datacheck/doccheck/CCheckXMLINDEXD_02.h")
#include "datacheck/doccheck/CCheckXMLINDEXD_02.h"
// The macro is set only when the header was found, and it guards the matching name test in a
// Create function further down. Both spellings must agree: a macro that differs by one letter
// still compiles, but its class can then not be made by name. A header added later takes effect
// once this source is compiled again.
#define DV_HAVE_CCheckXMLINDEXD_02 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLINDEXD_03.h")
#include "datacheck/doccheck/CCheckXMLINDEXD_03.h"
// Each edition has its own test and macro, so _02 and _03 can be present independently of one
// another.
#define DV_HAVE_CCheckXMLINDEXD_03 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLREPORT_02.h")
#include "datacheck/doccheck/CCheckXMLREPORT_02.h"
#define DV_HAVE_CCheckXMLREPORT_02 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLREPORT_03.h")
#include "datacheck/doccheck/CCheckXMLREPORT_03.h"
#define DV_HAVE_CCheckXMLREPORT_03 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLDRAWING_02.h")
#include "datacheck/doccheck/CCheckXMLDRAWING_02.h"
#define DV_HAVE_CCheckXMLDRAWING_02 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLDRAWING_03.h")
#include "datacheck/doccheck/CCheckXMLDRAWING_03.h"
#define DV_HAVE_CCheckXMLDRAWING_03 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLSURVEY_01.h")
#include "datacheck/doccheck/CCheckXMLSURVEY_01.h"
#define DV_HAVE_CCheckXMLSURVEY_01 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLSURVEY_02.h")
#include "datacheck/doccheck/CCheckXMLSURVEY_02.h"
#define DV_HAVE_CCheckXMLSURVEY_02 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLSURV_01.h")
#include "datacheck/doccheck/CCheckXMLSURV_01.h"
// SURV and SURVEY are different classes with different macros, though both are made by CreateDom.
// Take care not to mix them up when copying a block.
#define DV_HAVE_CCheckXMLSURV_01 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLSURV_02.h")
#include "datacheck/doccheck/CCheckXMLSURV_02.h"
#define DV_HAVE_CCheckXMLSURV_02 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLBoring.h")
#include "datacheck/geocheck/CCheckXMLBoring.h"
// From here the classes derive from ICheckXMLGeology and are made by CreateGeology. The folder in
// the path has no bearing on the name a caller passes.
#define DV_HAVE_CCheckXMLBoring 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLCorePic.h")
#include "datacheck/geocheck/CCheckXMLCorePic.h"
#define DV_HAVE_CCheckXMLCorePic 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLGrndTst.h")
#include "datacheck/geocheck/CCheckXMLGrndTst.h"
#define DV_HAVE_CCheckXMLGrndTst 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLStList.h")
#include "datacheck/geocheck/CCheckXMLStList.h"
#define DV_HAVE_CCheckXMLStList 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLStList2.h")
#include "datacheck/geocheck/CCheckXMLStList2.h"
#define DV_HAVE_CCheckXMLStList2 1
#endif
#if __has_include("datacheck/geocheck/CCheckXMLOthrFls.h")
#include "datacheck/geocheck/CCheckXMLOthrFls.h"
#define DV_HAVE_CCheckXMLOthrFls 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLPhoto2.h")
#include "datacheck/doccheck/CCheckXMLPhoto2.h"
// The photograph checkers share the doccheck folder with the document checkers but belong to
// CreatePhoto, so the folder does not tell which Create function serves a class.
#define DV_HAVE_CCheckXMLPhoto2 1
#endif
#if __has_include("datacheck/doccheck/CCheckXMLPhoto3.h")
#include "datacheck/doccheck/CCheckXMLPhoto3.h"
#define DV_HAVE_CCheckXMLPhoto3 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1202.h")
#include "datacheck/datasheets/CCheckXMLA1202.h"
// The remaining blocks serve CreateDataSheet. A new sheet class needs two entries: a header block
// here and a name test under the same macro there.
#define DV_HAVE_CCheckXMLA1202 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1203.h")
#include "datacheck/datasheets/CCheckXMLA1203.h"
#define DV_HAVE_CCheckXMLA1203 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1204.h")
#include "datacheck/datasheets/CCheckXMLA1204.h"
#define DV_HAVE_CCheckXMLA1204 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0132.h")
#include "datacheck/datasheets/CCheckXMLB0132.h"
#define DV_HAVE_CCheckXMLB0132 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1223.h")
#include "datacheck/datasheets/CCheckXMLA1223.h"
#define DV_HAVE_CCheckXMLA1223 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1205.h")
#include "datacheck/datasheets/CCheckXMLA1205.h"
#define DV_HAVE_CCheckXMLA1205 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0142.h")
#include "datacheck/datasheets/CCheckXMLB0142.h"
#define DV_HAVE_CCheckXMLB0142 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1209.h")
#include "datacheck/datasheets/CCheckXMLA1209.h"
#define DV_HAVE_CCheckXMLA1209 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0151.h")
#include "datacheck/datasheets/CCheckXMLB0151.h"
#define DV_HAVE_CCheckXMLB0151 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1224.h")
#include "datacheck/datasheets/CCheckXMLA1224.h"
#define DV_HAVE_CCheckXMLA1224 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1225.h")
#include "datacheck/datasheets/CCheckXMLA1225.h"
#define DV_HAVE_CCheckXMLA1225 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0211.h")
#include "datacheck/datasheets/CCheckXMLB0211.h"
#define DV_HAVE_CCheckXMLB0211 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1226.h")
#include "datacheck/datasheets/CCheckXMLA1226.h"
#define DV_HAVE_CCheckXMLA1226 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0231.h")
#include "datacheck/datasheets/CCheckXMLB0231.h"
#define DV_HAVE_CCheckXMLB0231 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0241.h")
#include "datacheck/datasheets/CCheckXMLB0241.h"
#define DV_HAVE_CCheckXMLB0241 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0051.h")
#include "datacheck/datasheets/CCheckXMLB0051.h"
#define DV_HAVE_CCheckXMLB0051 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1218.h")
#include "datacheck/datasheets/CCheckXMLA1218.h"
#define DV_HAVE_CCheckXMLA1218 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1217.h")
#include "datacheck/datasheets/CCheckXMLA1217.h"
#define DV_HAVE_CCheckXMLA1217 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1227.h")
#include "datacheck/datasheets/CCheckXMLA1227.h"
#define DV_HAVE_CCheckXMLA1227 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1216.h")
#include "datacheck/datasheets/CCheckXMLA1216.h"
#define DV_HAVE_CCheckXMLA1216 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0520.h")
#include "datacheck/datasheets/CCheckXMLB0520.h"
#define DV_HAVE_CCheckXMLB0520 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0521.h")
#include "datacheck/datasheets/CCheckXMLB0521.h"
#define DV_HAVE_CCheckXMLB0521 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0525.h")
#include "datacheck/datasheets/CCheckXMLB0525.h"
#define DV_HAVE_CCheckXMLB0525 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0527.h")
#include "datacheck/datasheets/CCheckXMLB0527.h"
#define DV_HAVE_CCheckXMLB0527 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0530.h")
#include "datacheck/datasheets/CCheckXMLB0530.h"
#define DV_HAVE_CCheckXMLB0530 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0541.h")
#include "datacheck/datasheets/CCheckXMLB0541.h"
#define DV_HAVE_CCheckXMLB0541 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0542.h")
#include "datacheck/datasheets/CCheckXMLB0542.h"
#define DV_HAVE_CCheckXMLB0542 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0550.h")
#include "datacheck/datasheets/CCheckXMLB0550.h"
#define DV_HAVE_CCheckXMLB0550 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0551.h")
#include "datacheck/datasheets/CCheckXMLB0551.h"
#define DV_HAVE_CCheckXMLB0551 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLB0560.h")
#include "datacheck/datasheets/CCheckXMLB0560.h"
#define DV_HAVE_CCheckXMLB0560 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1210.h")
#include "datacheck/datasheets/CCheckXMLA1210.h"
#define DV_HAVE_CCheckXMLA1210 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1228.h")
#include "datacheck/datasheets/CCheckXMLA1228.h"
#define DV_HAVE_CCheckXMLA1228 1
#endif
#if __has_include("datacheck/datasheets/CCheckXMLA1211.h")
#include "datacheck/datasheets/CCheckXMLA1211.h"
#define DV_HAVE_CCheckXMLA1211 1
#endif

namespace DvDCD2::CheckerFactory {

namespace {

// Gives one registry for each interface type, because every instantiation of the template has its
// own static. The same name can therefore be registered for two interfaces without either
// affecting the other.
template <class I>
QHash<QString, std::function<std::unique_ptr<I>()>>& Makers() {
    // Being local to the function, the hash is built on first use. Registering from a static
    // initialiser of another source therefore finds it ready, whatever the order of
    // initialisation.
    static QHash<QString, std::function<std::unique_ptr<I>()>> makers;
    return makers;
}

// Adds, replaces or removes the maker of one name, depending on whether a maker is given. The
// public Register functions come down to this one.
template <class I>
void Register(const QString& className, std::function<std::unique_ptr<I>()> maker) {
    // An empty std::function tests false and is never stored, since calling it later in
    // FromRegistry would throw std::bad_function_call. Inserting under a name already present
    // replaces the earlier maker, and removing an unknown name does nothing.
    if (maker)
        Makers<I>().insert(className, std::move(maker));
    else
        Makers<I>().remove(className);
}

// Runs the maker registered for the name and passes ownership of its object to the caller. Null
// means either that no maker is registered or that the maker itself returned null. The Create
// functions cannot tell these apart, and in both cases go on to the built-in classes.
template <class I>
std::unique_ptr<I> FromRegistry(const QString& className) {
    // constFind neither detaches the hash nor adds an entry. Looking up with the non-const
    // operator[] would leave an empty maker behind for every unknown name.
    const auto it = Makers<I>().constFind(className);
    if (it == Makers<I>().constEnd())
        return nullptr;
    // The first part fetches the stored function and the last pair of parentheses calls it. The
    // function runs while still held in the hash, so a maker must not register or clear makers of
    // its own interface.
    return it.value()();
}

}  // namespace

std::unique_ptr<ICheckXMLDom> CreateDom(const QString& className) {
    // The registry comes first so that a registered maker can stand in for a built-in class. With
    // a maker under "CCheckXMLREPORT_02", for example, its object is returned and the test for
    // that name below is not reached.
    if (auto made = FromRegistry<ICheckXMLDom>(className))
        return made;
#ifdef DV_HAVE_CCheckXMLINDEXD_02
    // The comparison is exact and case-sensitive, and the name must come without a namespace:
    // "CCheckXMLINDEXD_02" matches, "DvDCD2::CCheckXMLINDEXD_02" does not.
    if (className == QLatin1String("CCheckXMLINDEXD_02"))
        return std::make_unique<CCheckXMLINDEXD_02>();
#endif
#ifdef DV_HAVE_CCheckXMLINDEXD_03
    if (className == QLatin1String("CCheckXMLINDEXD_03"))
        return std::make_unique<CCheckXMLINDEXD_03>();
#endif
#ifdef DV_HAVE_CCheckXMLREPORT_02
    if (className == QLatin1String("CCheckXMLREPORT_02"))
        return std::make_unique<CCheckXMLREPORT_02>();
#endif
#ifdef DV_HAVE_CCheckXMLREPORT_03
    if (className == QLatin1String("CCheckXMLREPORT_03"))
        return std::make_unique<CCheckXMLREPORT_03>();
#endif
#ifdef DV_HAVE_CCheckXMLDRAWING_02
    if (className == QLatin1String("CCheckXMLDRAWING_02"))
        return std::make_unique<CCheckXMLDRAWING_02>();
#endif
#ifdef DV_HAVE_CCheckXMLDRAWING_03
    if (className == QLatin1String("CCheckXMLDRAWING_03"))
        return std::make_unique<CCheckXMLDRAWING_03>();
#endif
#ifdef DV_HAVE_CCheckXMLSURVEY_01
    if (className == QLatin1String("CCheckXMLSURVEY_01"))
        return std::make_unique<CCheckXMLSURVEY_01>();
#endif
#ifdef DV_HAVE_CCheckXMLSURVEY_02
    if (className == QLatin1String("CCheckXMLSURVEY_02"))
        return std::make_unique<CCheckXMLSURVEY_02>();
#endif
#ifdef DV_HAVE_CCheckXMLSURV_01
    if (className == QLatin1String("CCheckXMLSURV_01"))
        return std::make_unique<CCheckXMLSURV_01>();
#endif
#ifdef DV_HAVE_CCheckXMLSURV_02
    if (className == QLatin1String("CCheckXMLSURV_02"))
        return std::make_unique<CCheckXMLSURV_02>();
#endif
    // Reached for an unknown name, for a class whose header was not found when compiling, and for
    // a class of another family: "CCheckXMLBoring" yields null here even when CreateGeology can
    // make it.
    return nullptr;
}

// Works as CreateDom does, but with the geology registry and classes. A maker registered through
// RegisterDom is not seen here.
std::unique_ptr<ICheckXMLGeology> CreateGeology(const QString& className) {
    if (auto made = FromRegistry<ICheckXMLGeology>(className))
        return made;
#ifdef DV_HAVE_CCheckXMLBoring
    if (className == QLatin1String("CCheckXMLBoring"))
        return std::make_unique<CCheckXMLBoring>();
#endif
#ifdef DV_HAVE_CCheckXMLCorePic
    if (className == QLatin1String("CCheckXMLCorePic"))
        return std::make_unique<CCheckXMLCorePic>();
#endif
#ifdef DV_HAVE_CCheckXMLGrndTst
    if (className == QLatin1String("CCheckXMLGrndTst"))
        return std::make_unique<CCheckXMLGrndTst>();
#endif
#ifdef DV_HAVE_CCheckXMLStList
    if (className == QLatin1String("CCheckXMLStList"))
        return std::make_unique<CCheckXMLStList>();
#endif
#ifdef DV_HAVE_CCheckXMLStList2
    // Whole names are compared, so "CCheckXMLStList2" falls past the "CCheckXMLStList" test above
    // and is matched here. The order of the two tests does not matter.
    if (className == QLatin1String("CCheckXMLStList2"))
        return std::make_unique<CCheckXMLStList2>();
#endif
#ifdef DV_HAVE_CCheckXMLOthrFls
    if (className == QLatin1String("CCheckXMLOthrFls"))
        return std::make_unique<CCheckXMLOthrFls>();
#endif
    return nullptr;
}

// The edition is part of the name, so the caller picks it by asking for CCheckXMLPhoto2 or
// CCheckXMLPhoto3. There is no fallback from one to the other.
std::unique_ptr<ICheckXMLPhoto> CreatePhoto(const QString& className) {
    if (auto made = FromRegistry<ICheckXMLPhoto>(className))
        return made;
#ifdef DV_HAVE_CCheckXMLPhoto2
    if (className == QLatin1String("CCheckXMLPhoto2"))
        return std::make_unique<CCheckXMLPhoto2>();
#endif
#ifdef DV_HAVE_CCheckXMLPhoto3
    if (className == QLatin1String("CCheckXMLPhoto3"))
        return std::make_unique<CCheckXMLPhoto3>();
#endif
    return nullptr;
}

// Makes a data-sheet checker from its full class name. The names are all different, so at most one
// test matches and the order of the tests has no effect on the result.
std::unique_ptr<ICheckXMLDataSheet> CreateDataSheet(const QString& className) {
    if (auto made = FromRegistry<ICheckXMLDataSheet>(className))
        return made;
#ifdef DV_HAVE_CCheckXMLA1202
    if (className == QLatin1String("CCheckXMLA1202"))
        return std::make_unique<CCheckXMLA1202>();
#endif
#ifdef DV_HAVE_CCheckXMLA1203
    if (className == QLatin1String("CCheckXMLA1203"))
        return std::make_unique<CCheckXMLA1203>();
#endif
#ifdef DV_HAVE_CCheckXMLA1204
    if (className == QLatin1String("CCheckXMLA1204"))
        return std::make_unique<CCheckXMLA1204>();
#endif
#ifdef DV_HAVE_CCheckXMLB0132
    if (className == QLatin1String("CCheckXMLB0132"))
        return std::make_unique<CCheckXMLB0132>();
#endif
#ifdef DV_HAVE_CCheckXMLA1223
    if (className == QLatin1String("CCheckXMLA1223"))
        return std::make_unique<CCheckXMLA1223>();
#endif
#ifdef DV_HAVE_CCheckXMLA1205
    if (className == QLatin1String("CCheckXMLA1205"))
        return std::make_unique<CCheckXMLA1205>();
#endif
#ifdef DV_HAVE_CCheckXMLB0142
    if (className == QLatin1String("CCheckXMLB0142"))
        return std::make_unique<CCheckXMLB0142>();
#endif
#ifdef DV_HAVE_CCheckXMLA1209
    if (className == QLatin1String("CCheckXMLA1209"))
        return std::make_unique<CCheckXMLA1209>();
#endif
#ifdef DV_HAVE_CCheckXMLB0151
    if (className == QLatin1String("CCheckXMLB0151"))
        return std::make_unique<CCheckXMLB0151>();
#endif
#ifdef DV_HAVE_CCheckXMLA1224
    if (className == QLatin1String("CCheckXMLA1224"))
        return std::make_unique<CCheckXMLA1224>();
#endif
#ifdef DV_HAVE_CCheckXMLA1225
    if (className == QLatin1String("CCheckXMLA1225"))
        return std::make_unique<CCheckXMLA1225>();
#endif
#ifdef DV_HAVE_CCheckXMLB0211
    if (className == QLatin1String("CCheckXMLB0211"))
        return std::make_unique<CCheckXMLB0211>();
#endif
#ifdef DV_HAVE_CCheckXMLA1226
    if (className == QLatin1String("CCheckXMLA1226"))
        return std::make_unique<CCheckXMLA1226>();
#endif
#ifdef DV_HAVE_CCheckXMLB0231
    if (className == QLatin1String("CCheckXMLB0231"))
        return std::make_unique<CCheckXMLB0231>();
#endif
#ifdef DV_HAVE_CCheckXMLB0241
    if (className == QLatin1String("CCheckXMLB0241"))
        return std::make_unique<CCheckXMLB0241>();
#endif
#ifdef DV_HAVE_CCheckXMLB0051
    if (className == QLatin1String("CCheckXMLB0051"))
        return std::make_unique<CCheckXMLB0051>();
#endif
#ifdef DV_HAVE_CCheckXMLA1218
    if (className == QLatin1String("CCheckXMLA1218"))
        return std::make_unique<CCheckXMLA1218>();
#endif
#ifdef DV_HAVE_CCheckXMLA1217
    if (className == QLatin1String("CCheckXMLA1217"))
        return std::make_unique<CCheckXMLA1217>();
#endif
#ifdef DV_HAVE_CCheckXMLA1227
    if (className == QLatin1String("CCheckXMLA1227"))
        return std::make_unique<CCheckXMLA1227>();
#endif
#ifdef DV_HAVE_CCheckXMLA1216
    if (className == QLatin1String("CCheckXMLA1216"))
        return std::make_unique<CCheckXMLA1216>();
#endif
#ifdef DV_HAVE_CCheckXMLB0520
    if (className == QLatin1String("CCheckXMLB0520"))
        return std::make_unique<CCheckXMLB0520>();
#endif
#ifdef DV_HAVE_CCheckXMLB0521
    if (className == QLatin1String("CCheckXMLB0521"))
        return std::make_unique<CCheckXMLB0521>();
#endif
#ifdef DV_HAVE_CCheckXMLB0525
    if (className == QLatin1String("CCheckXMLB0525"))
        return std::make_unique<CCheckXMLB0525>();
#endif
#ifdef DV_HAVE_CCheckXMLB0527
    if (className == QLatin1String("CCheckXMLB0527"))
        return std::make_unique<CCheckXMLB0527>();
#endif
#ifdef DV_HAVE_CCheckXMLB0530
    if (className == QLatin1String("CCheckXMLB0530"))
        return std::make_unique<CCheckXMLB0530>();
#endif
#ifdef DV_HAVE_CCheckXMLB0541
    if (className == QLatin1String("CCheckXMLB0541"))
        return std::make_unique<CCheckXMLB0541>();
#endif
#ifdef DV_HAVE_CCheckXMLB0542
    if (className == QLatin1String("CCheckXMLB0542"))
        return std::make_unique<CCheckXMLB0542>();
#endif
#ifdef DV_HAVE_CCheckXMLB0550
    if (className == QLatin1String("CCheckXMLB0550"))
        return std::make_unique<CCheckXMLB0550>();
#endif
#ifdef DV_HAVE_CCheckXMLB0551
    if (className == QLatin1String("CCheckXMLB0551"))
        return std::make_unique<CCheckXMLB0551>();
#endif
#ifdef DV_HAVE_CCheckXMLB0560
    if (className == QLatin1String("CCheckXMLB0560"))
        return std::make_unique<CCheckXMLB0560>();
#endif
#ifdef DV_HAVE_CCheckXMLA1210
    if (className == QLatin1String("CCheckXMLA1210"))
        return std::make_unique<CCheckXMLA1210>();
#endif
#ifdef DV_HAVE_CCheckXMLA1228
    if (className == QLatin1String("CCheckXMLA1228"))
        return std::make_unique<CCheckXMLA1228>();
#endif
#ifdef DV_HAVE_CCheckXMLA1211
    if (className == QLatin1String("CCheckXMLA1211"))
        return std::make_unique<CCheckXMLA1211>();
#endif
    // A sheet class without a header at compile time ends here as null, just like a misspelt name,
    // so callers must test the pointer before using it.
    return nullptr;
}

// This and the other public Register functions fix the interface type, which keeps the template
// and its hash private to this source. The maker arrives by value and is moved on, so what it
// captures is not copied again.
void RegisterDom(const QString& className, std::function<std::unique_ptr<ICheckXMLDom>()> maker) {
    Register<ICheckXMLDom>(className, std::move(maker));
}

void RegisterGeology(const QString& className, std::function<std::unique_ptr<ICheckXMLGeology>()> maker) {
    Register<ICheckXMLGeology>(className, std::move(maker));
}

void RegisterPhoto(const QString& className, std::function<std::unique_ptr<ICheckXMLPhoto>()> maker) {
    Register<ICheckXMLPhoto>(className, std::move(maker));
}

// A registered maker is run anew for each CreateDataSheet call with its name, so whatever it
// captures must stay valid until it is removed or replaced.
void RegisterDataSheet(const QString& className, std::function<std::unique_ptr<ICheckXMLDataSheet>()> maker) {
    Register<ICheckXMLDataSheet>(className, std::move(maker));
}

namespace {

// The SXF layer checkers of the shared library, reporting the characters documents may not hold.
class SxfChecker : public ISxfLayerChecker {
public:
    // The family is chosen once, at construction, and cannot be changed afterwards. A caller
    // needing the other family creates another checker.
    explicit SxfChecker(SxfLayerCheck::Family family) : m_check(family) {
        // Set in the constructor so that the rule is in place before a caller can reach CheckFile.
        // Which characters count as forbidden is decided in CCheckFile, not here.
        m_check.SetForbiddenCharacter(&CCheckFile::IsForbiddenInDocument);
    }
    // The overrides pass straight through to m_check. The adapter keeps no layers or results of
    // its own that could get out of step with it.
    void ClearLayer() override { m_check.ClearLayer(); }
    void AddLayer(const QString& layerName) override { m_check.AddLayer(layerName); }
    // The result is handed on unchanged, and the interface reads 0 as a failed check. Any other
    // value says that the check ran, not that the drawing had no findings.
    qint32 CheckFile(const QString& path) override { return m_check.CheckFile(path); }
    QString ErrLayer() const override { return m_check.ErrLayer(); }
    // The spelling is that of the interface. Changing it here alone would make the override fail
    // to compile.
    QString DisscussLayer() const override { return m_check.DisscussLayer(); }
    QString ErrString() const override { return m_check.ErrString(); }

private:
    // Held by value, so each SxfChecker has its own check and layers added to one do not show up
    // in another.
    SxfLayerCheck m_check;
};

}  // namespace

// Uses the same order as the other Create functions, registry first. The two names below need no
// macro, because the header of SxfLayerCheck is included unconditionally.
std::unique_ptr<ISxfLayerChecker> CreateSxf(const QString& className) {
    if (auto made = FromRegistry<ISxfLayerChecker>(className))
        return made;
    // Both built-in names lead to the same adapter class and differ only in the family given to
    // it. The name must match in full, including the part after the dot.
    if (className == QLatin1String("ZURUDAdo.CheckMain"))
        return std::make_unique<SxfChecker>(SxfLayerCheck::Family::Civil);
    if (className == QLatin1String("DIVOROVA.CheckMain"))
        return std::make_unique<SxfChecker>(SxfLayerCheck::Family::Telecommunications);
    return nullptr;
}

// Registering under one of the two built-in names overrides it, and passing an empty maker
// afterwards brings the built-in checker back.
void RegisterSxf(const QString& className, std::function<std::unique_ptr<ISxfLayerChecker>()> maker) {
    Register<ISxfLayerChecker>(className, std::move(maker));
}

// Returns every Create function to its built-in classes, for instance between tests. Checkers
// already made belong to their callers and are not destroyed by this.
void ClearRegistrations() {
    // Each interface has a hash of its own, so each has to be cleared by name. A newly added
    // family needs its line here too, or its makers would outlive the call.
    Makers<ISxfLayerChecker>().clear();
    Makers<ICheckXMLDom>().clear();
    Makers<ICheckXMLGeology>().clear();
    Makers<ICheckXMLPhoto>().clear();
    Makers<ICheckXMLDataSheet>().clear();
}

}  // namespace DvDCD2::CheckerFactory
