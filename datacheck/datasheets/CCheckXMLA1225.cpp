/*
 * Builds the shared tree of repeating specimens and one averages group, with flags 0 to 31.
 */
#include "datacheck/datasheets/CCheckXMLA1225.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1225::CCheckXMLA1225() : CCheckXMLDataSheet(10) {}

const Node& CCheckXMLA1225::TestInfoTree() const {
    static const Node tree = [] {
        // The diameters and heights are measured several times; their means once.
        Node caliper =
            Group(61015, {Item(61020, 2, {Num()}).Repeating(), Item(61021, 3, {Num()}).Repeating(),
                          Item(61022, 4, {Num()}).Repeating(), Item(61023, 5, {Num()}),
                          Item(61024, 6, {Num()}).Repeating(), Item(61025, 7, {Num()}), Item(61026, 8, {Num()})});
        // Follows caliper, whose seven items take 2 to 8 whatever the number of repeated readings,
        // since a repeating item has one flag.
        Node paraffin = Group(61016, Items(61027, 9, 7, {Num()}));
        Node water = Group(61017, QVector<Node>{Item(61034, 16)} + Items(61035, 17, 4, {Num()}));
        Node results = Group(61019, Items(61039, 22, 4, {Num()}));
        // Flag 21 stands between water, 16 to 20, and results, 22 to 25, so the member order here
        // matches the flag order.
        Node specimen = Group(61011, {Item(61013, 0), Item(61014, 1, {Num()}), caliper, paraffin, water.Repeating(),
                                      Item(61018, 21, {Num()}), results});
        Node averages = Group(61012, QVector<Node>{Item(61043, 26)} + Items(61044, 27, 5, {Num()}));
        return Section({specimen.Repeating(), averages});
    }();
    return tree;
}

}  // namespace DvDCD2
