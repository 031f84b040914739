/*
 * Builds the shared tree of four groups, two of which hold a repeating sub-group followed by one
 * closing item.
 */
#include "datacheck/datasheets/CCheckXMLA1223.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1223::CCheckXMLA1223() : CCheckXMLDataSheet(4) {}

const Node& CCheckXMLA1223::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(60781, QVector<Node>{Item(60783, 0)} + Items(60784, 1, 4, {Num()}));
        // Samples repeat on flags 0 to 4 and the closing item keeps 5, however many samples there
        // are.
        Node water = Group(60771, {sample.Repeating(), Item(60782, 5, {Num()})});
        Node ovenDried = Group(60772, QVector<Node>{Item(60788, 6)} + Items(60789, 7, 4, {Num()}));
        Node sieve =
            Group(60793, QVector<Node>{Item(60795, 11, {Num()}), Item(60796, 12)} + Items(60797, 13, 3, {Num()}));
        Node retained = Group(60773, {sieve.Repeating(), Item(60794, 16, {Num()})});
        // Item 60801, flag 18, has no value check.
        Node results = Group(60774, {Item(60800, 17, {Num()}), Item(60801, 18), Item(60802, 19, {Num()})});
        return Section({water, ovenDried, retained, results});
    }();
    return tree;
}

}  // namespace DvDCD2
