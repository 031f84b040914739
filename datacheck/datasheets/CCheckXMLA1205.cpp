/*
 * Builds one shared tree of repeating liquid and plastic trials followed by a single results
 * group.
 */
#include "datacheck/datasheets/CCheckXMLA1205.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1205::CCheckXMLA1205() : CCheckXMLDataSheet(5) {}

const Node& CCheckXMLA1205::TestInfoTree() const {
    static const Node tree = [] {
        Node liquid =
            Group(60811, QVector<Node>{Item(60814, 0, {Num()}), Item(60815, 1)} + Items(60816, 2, 4, {Num()}));
        Node plastic = Group(60812, QVector<Node>{Item(60820, 6)} + Items(60821, 7, 4, {Num()}));
        // Flags follow the section's order: 0 to 5 liquid, 6 to 10 plastic, then 11 to 14 here,
        // the graph last.
        Node results = Group(60813, Items(60825, 11, 3, {NumMinus()}) + QVector<Node>{Graph(60828, 14)});
        return Section({liquid.Repeating(), plastic.Repeating(), results});
    }();
    return tree;
}

}  // namespace DvDCD2
