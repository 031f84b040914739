// The element names the geology checkers compare tags with: every slot of every table holds a
// name (one missing or wrong character would turn valid files into undefined tags), and the
// library's string table stays sound.
#include "common/StringTable.h"
#include "datacheck/geocheck/CCheckXMLBED.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

using namespace GeoTest;

namespace {

TEST(GeologyNames, EveryTableSlotHoldsAName) {
    struct Table {
        long first;
        int count;
    };
    const Table tables[] = {
        // software, BORING.XML
        {21041, 5},
        {53001, 4},
        {53041, 12},
        {53071, 2},
        {53091, 2},
        {53111, 2},
        {53121, 6},
        // boring exchange data: sections, title groups and items, core groups
        {54001, 2},
        {54011, 14},
        {54321, 48},
        {55161, 5},
        // COREPIC.XML, GRNDTST.XML
        {55501, 4},
        {55541, 10},
        {56001, 4},
        {56041, 5},
        {56061, 4},
        {56081, 13},
        {56111, 16},
        // STLIST.XML 2.00 and 1.00
        {57001, 3},
        {57021, 5},
        {57041, 13},
        {57061, 14},
        {57075, 3},
        {57078, 3},
        {57081, 6},
        {57091, 6},
        {57101, 7},
        {57111, 3},
        {57121, 2},
        {57131, 7},
        {57141, 2},
        {57151, 6},
        {57161, 3},
        {57171, 3},
        {57174, 4},
        {57178, 2},
        {57181, 2},
        {57191, 2},
        {57801, 3},
        {57821, 3},
        {57841, 2},
        {57861, 9},
        {57881, 43},
        // OTHRFLS.XML
        {58001, 4},
        {58041, 6},
    };
    for (const Table& t : tables) {
        const QStringList names = CCheckXMLGeology::Names(t.first, t.count);
        for (int k = 0; k < t.count; ++k)
            EXPECT_FALSE(names[k].isEmpty()) << t.first + k;
    }
    for (int g = 0; g < kBedTitleGroupCount; ++g)
        EXPECT_FALSE(CCheckXMLBED::TitleItemNames(g).contains(QString())) << "title group " << g;
    for (int g = 0; g < kBedCoreGroupCount - 1; ++g)
        EXPECT_FALSE(CCheckXMLBED::CoreItemNames(g).contains(QString())) << "core group " << g;
    EXPECT_TRUE(StringTable::Problems(QStringLiteral("DvDCD2")).isEmpty())
        << StringTable::Problems(QStringLiteral("DvDCD2")).join("\n").toStdString();
}

}  // namespace
