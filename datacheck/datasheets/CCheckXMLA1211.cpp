/*
 * Builds one shared tree for the section and hands its deepest member, the CBR test, back to this
 * class. HandOff answers to index 0 only and has CheckXMLDocCBRTest fetch member 6 of the same
 * tree and pass it, with the element, to the walker. Flags run from 0 to 67 in section order, and
 * the CBR test takes 21 to 64 of them.
 */
#include "datacheck/datasheets/CCheckXMLA1211.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

constexpr qint32 kCBRTest = 0;       // the hand-off index of CBR試験
// The place counts the members listed in TestInfoTree, where six groups come first; a member
// inserted before CBRTest() moves it, and this number must follow.
constexpr qint32 kCBRTestPlace = 6;  // its place among the section's members

// A level below a specimen: its findings name CBR試験 and this level alone.
Node Below(qint32 nameId, QVector<Node> members) { return Group(nameId, std::move(members)).InPlaceOfParent(); }

// A water-content container: its number, then the three masses and the water content.
QVector<Node> Container(qint32 firstId, qint32 firstFlag) {
    // A container from 62418 and flag 27 takes ids 62418 to 62422 and flags 27 to 31, so the next
    // item starts at 32.
    return QVector<Node>{Item(firstId, firstFlag)} + Items(firstId + 1, firstFlag + 1, 4, {Num()});
}

Node CBRTest() {
    Node initial = Below(62410, {Below(62415, Container(62418, 27)).Repeating(), Item(62416, 32, {Num()}),
                                 Below(62417, Items(62423, 33, 4, {Num()}))});
    // The date and time of a swelling reading are free text.
    Node reading = Below(62427, {Item(62429, 37, {Num()}), Item(62430, 38), Item(62431, 39), Item(62432, 40, {Num()}),
                                 Item(62433, 41, {Num()})});
    Node swelling = Below(62411, {reading.Repeating(), Below(62428, Items(62434, 42, 5, {Num()}))});
    // Starts at 53 because group 62412, placed between swelling and this one in specimen, uses
    // flags 47 to 52.
    Node afterPenetration = Below(62413, {Below(62445, Container(62447, 53)).Repeating(), Item(62446, 58, {Num()})});
    Node specimen =
        Group(62404, {Item(62409, 26), initial, swelling, Below(62412, Items(62439, 47, 6, {Num()})).Repeating(),
                      afterPenetration, Below(62414, Items(62452, 59, 3, {Num()}))});
    Node gauge = Group(62403, {Item(62406, 23), Item(62407, 24, {Num()}), Item(62408, 25, {Num()})});
    return Group(62377, {Item(62401, 21, {Num()}), Item(62402, 22, {Num()}), gauge, specimen.Repeating(),
                         Group(62405, Items(62455, 62, 3, {Num()}))})
        .Repeating()
        .HandOff(kCBRTest);
}

Node CodeItem(qint32 nameId, qint32 flag, const QString& message) {
    return Item(nameId, flag, {Num(), Code(QStringLiteral("1#2"), message)});
}

}  // namespace

CCheckXMLA1211::CCheckXMLA1211() : CCheckXMLDataSheet(32) {}

const Node& CCheckXMLA1211::TestInfoTree() const {
    static const Node tree = [] {
        Node conditions =
            Group(62371, {CodeItem(62380, 0, QStringLiteral("試験方法コードが正しくありません。")), Item(62381, 1),
                          CodeItem(62382, 2, QStringLiteral("試験条件コードが正しくありません。"))});
        // Only item 62386, flag 6, has no value check here, which is why the numeric run is split
        // in two.
        Node preparation =
            Group(62372, QVector<Node>{CodeItem(62383, 3, QStringLiteral("試料の準備方法コードが正しくありません。"))} +
                             Items(62384, 4, 2, {Num()}) + QVector<Node>{Item(62386, 6)} + Items(62387, 7, 3, {Num()}));
        QVector<Node> members{conditions,
                              preparation,
                              Group(62373, Items(62390, 10, 2, {Num()})),
                              Group(62374, Items(62392, 12, 2, {Num()})),
                              Group(62375, Items(62394, 14, 3, {Num()})),
                              Group(62376, Items(62397, 17, 4, {Num()})),
                              CBRTest(),
                              Group(62378, Items(62458, 65, 2, {Num()})).Repeating(),
                              Graph(62379, 67).Repeating()};
        return Section(members, true);
    }();
    return tree;
}

void CCheckXMLA1211::HandOff(qint32 index, const DvXml::LegacyElement& element) {
    // The CBR test is the only member built with a hand-off index, so other values are ignored.
    if (index == kCBRTest)
        CheckXMLDocCBRTest(element);
}

void CCheckXMLA1211::CheckXMLDocCBRTest(const DvXml::LegacyElement& element) {
    // Without a walker the element is passed over.
    if (Walker())
        Walker()->WalkHandedOff(TestInfoTree().members[kCBRTestPlace], element);
}

}  // namespace DvDCD2
