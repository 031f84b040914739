/*
 * Builds the shared tree of four groups with flags 0 to 16.
 */
#include "datacheck/datasheets/CCheckXMLA1224.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1224::CCheckXMLA1224() : CCheckXMLDataSheet(9) {}

const Node& CCheckXMLA1224::TestInfoTree() const {
    static const Node tree = [] {
        Node mould = Group(60981, QVector<Node>{Item(60985, 0)} + Items(60986, 1, 2, {Num()}));
        // The repeating group reuses flags 3 to 5 for each repeat, so item 60989 stays at 6;
        // maximum follows the same shape from 7 to 10.
        Node minimum = Group(60982, {Group(60988, Items(60990, 3, 3, {Num()})).Repeating(), Item(60989, 6, {Num()})});
        Node maximum = Group(60983, {Group(60993, Items(60995, 7, 3, {Num()})).Repeating(), Item(60994, 10, {Num()})});
        Node general = Group(60984, Items(60998, 11, 6, {Num()}));
        return Section({mould, minimum, maximum, general});
    }();
    return tree;
}

}  // namespace DvDCD2
