/*
 * Builds the shared tree of repeating samples and two single items.
 */
#include "datacheck/datasheets/CCheckXMLA1226.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1226::CCheckXMLA1226() : CCheckXMLDataSheet(12) {}

const Node& CCheckXMLA1226::TestInfoTree() const {
    static const Node tree = [] {
        // Samples take flags 0 to 8, so the single items follow with 9 and 10.
        Node sample = Group(61081, QVector<Node>{Item(61084, 0)} + Items(61085, 1, 8, {Num()}));
        return Section({sample.Repeating(), Single(61082, 9, {Num()}), Single(61083, 10, {Num()})}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
