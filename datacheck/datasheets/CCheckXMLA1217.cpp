/*
 * Builds the shared tree of this sheet once, numbering its flags from 0 to 62 in the order the
 * items stand.
 */
#include "datacheck/datasheets/CCheckXMLA1217.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1217::CCheckXMLA1217() : CCheckXMLDataSheet(17) {}

const Node& CCheckXMLA1217::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61261, QVector<Node>{Item(61269, 0)} + Items(61270, 1, 3, {Num()}));
        Node machine = Group(61262, QVector<Node>{Item(61273, 4), Item(61274, 5)} + Items(61275, 6, 3, {Num()}));
        Node specimen = Group(61263, {Group(61278, Items(61281, 9, 5, {Num()})),
                                      Group(61279, QVector<Node>{Item(61286, 14)} + Items(61287, 15, 3, {Num()})),
                                      Item(61280, 18, {Num()})});
        Node initial = Group(61264, QVector<Node>{Item(61290, 19), Item(61291, 20)} + Items(61292, 21, 3, {Num()}));
        // Repeated containers share flags 24 to 28; the item after them in waterContent, 61296,
        // has 29.
        Node container = Group(61295, QVector<Node>{Item(61297, 24)} + Items(61298, 25, 4, {Num()}));
        Node waterContent = Group(61265, {container.Repeating(), Item(61296, 29, {Num()})});
        Node reading = Group(61305, QVector<Node>{Item(61329, 33), Item(61330, 34)} + Items(61331, 35, 2, {Num()}));
        // A stage spends flags 30 to 32, then the reading's 33 to 36, then 37 to 59. The ids run
        // otherwise: 61306 to 61328 come before the reading's 61329.
        Node loading = Group(61266, Items(61302, 30, 3, {Num()}) + QVector<Node>{reading.Repeating()} +
                                        Items(61306, 37, 23, {Num()}));
        // Item 61334 is the one item of this sheet checked with NumMinus.
        Node results = Group(61267, {Item(61333, 60, {Num()}), Item(61334, 61, {NumMinus()})});
        return Section({sample, machine, specimen, initial, waterContent, loading.Repeating(), results,
                        Graph(61268, 62).Repeating()});
    }();
    return tree;
}

}  // namespace DvDCD2
