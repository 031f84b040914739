/*
 * Builds the layout of the section, with flags 0 to 109. TriaxialSpecimen() makes the specimen
 * branch, which holds flags 8 to 98, and TestInfoTree() sets it between the sample and the
 * constants. The flags follow the order of the members, so an item added to the specimen also
 * moves those of the constants and graphs.
 */
#include "datacheck/datasheets/CCheckXMLB0521.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The inner groups are built first and copied into the returned group, which repeats as a whole.
Node TriaxialSpecimen() {
    Node conditions = Group(61485, Items(61497, 10, 4, {Num()}) + QVector<Node>{Item(61501, 14)});
    Node water = Group(61512, QVector<Node>{Item(61514, 25)} + Items(61515, 26, 4, {Num()})).Repeating();
    // Diameters and heights are measured several times; their means once.
    Node initial = Group(61486, QVector<Node>{Item(61502, 15, {Num()}).Repeating(), Item(61503, 16, {Num()}),
                                              Item(61504, 17, {Num()}).Repeating()} +
                                    Items(61505, 18, 7, {Num()}) + QVector<Node>{water, Item(61513, 30, {Num()})});
    Node setting = Group(61487, QVector<Node>{Item(61519, 31)} + Items(61520, 32, 3, {Num()}) +
                                    QVector<Node>{Item(61523, 35)} + Items(61524, 36, 3, {Num()}));
    // Names and flags run in different orders here: the nested pair has the higher names, 61555
    // and 61556, but the lower flags, 61 and 62. Neither can be worked out from the other by a
    // fixed distance.
    Node consolidation =
        Group(61492, QVector<Node>{Group(61549, {Item(61555, 61), Item(61556, 62)})} + Items(61550, 63, 5, {Num()}))
            .Repeating();
    Node compression =
        Group(61493, QVector<Node>{Group(61557, {Item(61571, 68), Item(61572, 69)})} + Items(61558, 70, 13, {Num()}))
            .Repeating();
    return Group(61472, {Item(61483, 8), Item(61484, 9), conditions, initial, setting,
                         Group(61488, Items(61527, 39, 5, {Num()})), Group(61489, Items(61532, 44, 9, {Num()})),
                         Group(61490, Items(61541, 53, 4, {Num()})), Group(61491, Items(61545, 57, 4, {Num()})),
                         consolidation, compression, Group(61494, Items(61573, 83, 8, {Num()})),
                         Group(61495, Items(61581, 91, 7, {Num()})), Item(61496, 98, {SpecimenSketch(true)})})
        .Repeating();
}

}  // namespace

CCheckXMLB0521::CCheckXMLB0521() : CCheckXMLDataSheet(21, Status::TitleLast) {}

const Node& CCheckXMLB0521::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61471, Items(61475, 0, 3) + Items(61478, 3, 5, {Num()}));
        Node constants =
            Group(61473, {Group(61588, Items(61590, 99, 6, {Num()})), Group(61589, Items(61596, 105, 4, {Num()}))});
        return JgsSection({sample, TriaxialSpecimen(), constants, Graph(61474, 109).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
