/*
 * Builds the shared tree of repeating samples and one averages group.
 */
#include "datacheck/datasheets/CCheckXMLA1209.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1209::CCheckXMLA1209() : CCheckXMLDataSheet(7) {}

const Node& CCheckXMLA1209::TestInfoTree() const {
    static const Node tree = [] {
        // Ids and flags run in different orders: the sub-groups' items from 60863 take flags 2 to
        // 15, while the lower ids 60858 to 60862 follow with 16 to 20.
        Node sample =
            Group(60851,
                  QVector<Node>{Item(60853, 0), Item(60854, 1), Group(60855, Items(60863, 2, 6, {Num()})),
                                Group(60856, Items(60869, 8, 6, {Num()})), Group(60857, Items(60875, 14, 2, {Num()}))} +
                      Items(60858, 16, 5, {Num()}));
        Node averages = Group(60852, Items(60877, 21, 3, {Num()}));
        return Section({sample.Repeating(), averages});
    }();
    return tree;
}

}  // namespace DvDCD2
