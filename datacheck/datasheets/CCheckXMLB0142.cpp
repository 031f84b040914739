/*
 * Lays out the section as repeating measurements and one group of results, with names spelled out
 * instead of numbered.
 */
#include "datacheck/datasheets/CCheckXMLB0142.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0142::CCheckXMLB0142() : CCheckXMLDataSheet(6, Status::TitleLast) {}

const Node& CCheckXMLB0142::TestInfoTree() const {
    static const Node tree = [] {
        Node measurement = Group("液性限界試験", QVector<Node>{Item("貫入量", 0, {Num()}), Item("容器No", 1)} +
                                                     Items({"ma", "mb", "mc", "w"}, 2, {Num()}))
                               .Repeating();
        // The three values take flags 6, 7 and 8, and the graph follows as a member of the same
        // group with 9.
        Node results =
            Group("試験結果", Items({"液性限界", "塑性限界", "塑性指数"}, 6, {NumMinus()}) + QVector<Node>{Graph(9)});
        return JgsSection({measurement, results}, false);
    }();
    return tree;
}

}  // namespace DvDCD2
