#include "datacheck/datasheets/CCheckXMLA1227.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1227::CCheckXMLA1227() : CCheckXMLDataSheet(18) {}

const Node& CCheckXMLA1227::TestInfoTree() const {
    static const Node tree = [] {
        // Every item is numeric, the machine number included; the yield stress alone names the minus.
        return Section({Group(61341, Items(61348, 0, 3, {Num()})), Group(61342, Items(61351, 3, 4, {Num()})),
                        Group(61343, Items(61355, 7, 6, {Num()})), Group(61344, Items(61361, 13, 5, {Num()})),
                        Group(61345, Items(61366, 18, 2, {Num()})),
                        Group(61346, {Item(61368, 20, {Num()}), Item(61369, 21, {NumMinus()})}),
                        Graph(61347, 22).Repeating()},
                       true);
    }();
    return tree;
}

}  // namespace DvDCD2
