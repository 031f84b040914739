/*
 * Builds the section tree of sheet kind 0 once, on first use, and returns the same node on later
 * calls.
 */
#include "datacheck/datasheets/CCheckXMLA1202.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1202::CCheckXMLA1202() : CCheckXMLDataSheet(0) {}

const Node& CCheckXMLA1202::TestInfoTree() const {
    static const Node tree = [] {
        // Ids 60525 to 60527 take flags 10 to 12, so item 60523 continues at 13.
        Node ovenDried = Group(60522, QVector<Node>{Item(60524, 9)} + Items(60525, 10, 3, {Num()}));
        Node sample = Group(60511, QVector<Node>{Item(60513, 0)} + Items(60514, 1, 8, {Num()}) +
                                       QVector<Node>{ovenDried, Item(60523, 13, {Num()})});
        return Section({sample.Repeating(), Single(60512, 14, {Num()})});
    }();
    return tree;
}

}  // namespace DvDCD2
