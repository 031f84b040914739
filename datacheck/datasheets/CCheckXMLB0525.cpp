/*
 * Builds the layout of the section, with flags 0 to 58. K0TriaxialSpecimen() makes the repeating
 * specimen branch for flags 10 to 47, and TestInfoTree() places it after the conditions. Two small
 * functions turn a flag into its string number where the names run in step with the flags.
 */
#include "datacheck/datasheets/CCheckXMLB0525.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The string numbers of items 11 to 46 and of items 48 to 57.
constexpr qint32 SpecimenItemId(qint32 i) { return 61622 + i; }
// One higher than for the specimen, because two group names lie between the runs: item 46 is
// 61668, the groups are 61669 and 61670, and item 48 is 61671.
constexpr qint32 ConstantItemId(qint32 i) { return 61623 + i; }

// The specimen's own number and its sketch, items 10 and 47, use 61626 and 61632 directly, since
// SpecimenItemId() would give other numbers for them.
Node K0TriaxialSpecimen() {
    Node poreCoefficient = Group(61628, Items(SpecimenItemId(14), 14, 4, {Num()}));
    // The isotropic stress increase is also read as B0551 spells it.
    poreCoefficient.members[0].Also(QStringLiteral("等方応力増加量"));
    Node strength = Group(
        61630,
        QVector<Node>{
            Item(SpecimenItemId(32), 32, {Num(), OneOrTwo(QStringLiteral("強度特性状態コードが正しくありません。"))}),
            Item(SpecimenItemId(33), 33, {Num(), OneOrTwo(QStringLiteral("主応力差状態コードが正しくありません。"))})} +
            Items(SpecimenItemId(34), 34, 8, {Num()}));
    // Item 45 has no number check, so the run is split into 42 to 44, 45 and 46.
    Node instruments =
        Group(61631, Items(SpecimenItemId(42), 42, 3, {Num()}) +
                         QVector<Node>{Item(SpecimenItemId(45), 45), Item(SpecimenItemId(46), 46, {Num()})});
    return Group(61613, {Item(61626, 10), Group(61627, Items(SpecimenItemId(11), 11, 3, {Num()})), poreCoefficient,
                         Group(61629, Items(SpecimenItemId(18), 18, 14, {Num()})), strength, instruments,
                         Item(61632, 47, {SpecimenSketch(true)})})
        .Repeating();
}

}  // namespace

CCheckXMLB0525::CCheckXMLB0525() : CCheckXMLDataSheet(22, Status::TitleLast) {}

const Node& CCheckXMLB0525::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61611, Items(61616, 0, 3) + Items(61619, 3, 3, {Num()}));
        Node conditions = Group(
            61612, {Item(61622, 6, {Num(), OneOrTwo(QStringLiteral("圧密中の排水方向１コードが正しくありません。"))}),
                    Item(61623, 7, {Num(), OneOrTwo(QStringLiteral("圧密中の排水方向２コードが正しくありません。"))}),
                    Item(61624, 8, {Num(), OneOrTwo(QStringLiteral("設定圧密応力の方法コードが正しくありません。"))}),
                    Item(61625, 9, {Num(), OneOrTwo(QStringLiteral("圧密応力の載荷方法コードが正しくありません。"))})});
        Node constants = Group(61614, {Group(61669, Items(ConstantItemId(48), 48, 6, {Num()})),
                                       Group(61670, Items(ConstantItemId(54), 54, 4, {Num()}))});
        return JgsSection({sample, conditions, K0TriaxialSpecimen(), constants, Graph(61615, 58).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
