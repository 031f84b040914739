/*
 * Describes the test-information section of class kind 26 as a tree whose names are given by
 * string-table numbers instead of literal text. The base class asks for the tree when it meets the
 * section and walks the file against it. Text numbers and flags advance side by side, flags
 * running from 0 to 94, so both have to be kept in step when an item is added.
 */
#include "datacheck/datasheets/CCheckXMLB0542.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// A displacement or rotation gauge: position and kind texts and a count, for large and small
// displacements.
Node Gauge(qint32 nameId, qint32 firstId, qint32 firstFlag) {
    // Takes six text numbers and six flags in a row. Gauge(61954, 61958, 19) covers texts 61958 to
    // 61963 and flags 19 to 24, which is why the second gauge starts at 61964 and 25.
    return Group(nameId, {Item(firstId, firstFlag), Item(firstId + 1, firstFlag + 1),
                          Item(firstId + 2, firstFlag + 2, {Num()}), Item(firstId + 3, firstFlag + 3),
                          Item(firstId + 4, firstFlag + 4), Item(firstId + 5, firstFlag + 5, {Num()})});
}

Node CyclicDeformationSpecimen() {
    Node apparatus =
        Group(61936, {Item(61952, 17, {Num()}), Item(61953, 18, {Num()}), Gauge(61954, 61958, 19),
                      Gauge(61955, 61964, 25), Group(61956, Items(61970, 31, 3, {Num()})), Item(61957, 34, {Num()})});
    // Also read as ゴムスリーブ (the word as the torsional shear sheet writes it).
    Node sleeve = Group(61937, {Item(61973, 35), Item(61974, 36, {Num()})}).Also(QStringLiteral("ゴムスリーブ"));
    Node loadingConditions = Group(
        61939, QVector<Node>{Item(61979, 41, {Num(), OneOrTwo(QStringLiteral("載荷波形コードが正しくありません。"))}),
                             Item(61980, 42, {Num()}),
                             Item(61981, 43, {Num(), OneOrTwo(QStringLiteral("排水条件コードが正しくありません。"))})} +
                   Items(61982, 44, 2, {Num()}));
    Node poreCoefficient =
        Group(61941, {Group(62000, Items(62002, 62, 4, {Num()})), Group(62001, Items(62006, 66, 5, {Num()}))});
    // Two repeating levels nest here inside the repeating specimen: a loading step holds any
    // number of the last group. A flag belongs to the item and not to the repetition, so 86 to 93
    // serve each of them.
    Node loading = Group(61945, {Item(62011, 74, {Num()}), Group(62012, Items(62015, 75, 9, {Num()})),
                                 Group(62013, Items(62024, 84, 2, {Num()})),
                                 Group(62014, Items(62026, 86, 8, {Num()})).Repeating()})
                       .Repeating();
    return Group(61922, {Item(61934, 10), Group(61935, Items(61946, 11, 6, {Num()})), apparatus, sleeve,
                         Group(61938, Items(61975, 37, 4, {Num()})), loadingConditions,
                         Group(61940, Items(61984, 46, 16, {Num()})), poreCoefficient,
                         Item(61942, 71, {SpecimenSketch(false)}), Item(61943, 72, {ApparatusSketch(false)}),
                         Item(61944, 73, {RibSketch(false)}), loading})
        .Repeating();
}

}  // namespace

CCheckXMLB0542::CCheckXMLB0542() : CCheckXMLDataSheet(26, Status::TitleLast) {}

const Node& CCheckXMLB0542::TestInfoTree() const {
    static const Node tree = [] {
        // The coded item 61927 and the unchecked item 61928 are written singly because Items gives
        // one list of checks to its whole run.
        Node sample = Group(
            61921,
            Items(61924, 0, 3) +
                QVector<Node>{Item(61927, 3, {Num(), OneOrTwo(QStringLiteral("圧密条件コードが正しくありません。"))}),
                              Item(61928, 4)} +
                Items(61929, 5, 5, {Num()}));
        return JgsSection({sample, CyclicDeformationSpecimen(), Graph(61923, 94).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
