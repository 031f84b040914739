#include "datacheck/datasheets/CCheckXMLA1203.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1203::CCheckXMLA1203() : CCheckXMLDataSheet(1) {}

const Node& CCheckXMLA1203::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(60541, QVector<Node>{Item(60543, 0)} + Items(60544, 1, 4, {Num()}));
        return Section({sample.Repeating(), Single(60542, 5, {Num()})}, true);
    }();
    return tree;
}

QVector<qint32> CCheckXMLA1203::Fallbacks() const {
    // The guideline asks for the mean (flag 5), but a sheet checked without stored settings does not.
    return QVector<qint32>(ItemCount(), 0);
}

}  // namespace DvDCD2
