/*
 * Lays out the section as nested groups with flags 0 to 30 for the items and 31 for the graph. All
 * groups but the general data may repeat.
 */
#include "datacheck/datasheets/CCheckXMLB0132.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0132::CCheckXMLB0132() : CCheckXMLDataSheet(3, Status::TitleLast) {}

const Node& CCheckXMLB0132::TestInfoTree() const {
    static const Node tree = [] {
        Node general = Group(60721, QVector<Node>{Item(60731, 0)} + Items(60732, 1, 11, {Num()}));
        // Built before passingWater, which takes a copy as its first member. Both repeat, so one
        // passingWater record can hold several containers under flags 12 to 16.
        Node water = Group(60743, QVector<Node>{Item(60744, 12)} + Items(60745, 13, 4, {Num()})).Repeating();
        Node passingWater = Group(60722, QVector<Node>{water} + Items(60749, 17, 3, {Num()})).Repeating();
        Node sieve =
            Group(60723, QVector<Node>{Item(60752, 20, {Num()}), Item(60753, 21)} + Items(60754, 22, 6, {Num()}))
                .Repeating();
        Node combined = Group(60724, {Item(60760, 28, {Num()}), Item(60761, 29), Item(60762, 30, {Num()})}).Repeating();
        // Flag 31 makes the graph required, as it makes the comment required.
        return JgsSection({general, passingWater, sieve, combined, Graph(60725, 31)}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
