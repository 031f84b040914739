/*
 * Builds the shared tree of a sample, repeating specimens and a graph, with flags 0 to 32.
 */
#include "datacheck/datasheets/CCheckXMLA1216.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1216::CCheckXMLA1216() : CCheckXMLDataSheet(19) {}

const Node& CCheckXMLA1216::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61371, {Item(61374, 0), Item(61375, 1, {Num()}), Item(61376, 2, {Num()})});
        // Starts at flag 4 because flag 3 belongs to the specimen's own item 61377, which stands
        // before this group.
        Node conditions =
            Group(61378, {Item(61383, 4, {Num()}), Item(61384, 5), Item(61385, 6, {Num()}), Item(61386, 7, {Num()})});
        // Its flags 15 to 19 fill the gap in initial between 61393 with 14 and 61395 with 20;
        // moving it there means renumbering.
        Node waterContent = Group(61394, QVector<Node>{Item(61397, 15)} + Items(61398, 16, 4, {Num()}));
        // The diameter and the height are measured several times; their means once.
        Node initial =
            Group(61379, {Item(61387, 8), Item(61388, 9, {Num()}).Repeating(), Item(61389, 10, {Num()}).Repeating(),
                          Item(61390, 11, {Num()}), Item(61391, 12, {Num()}), Item(61392, 13, {Num()}),
                          Item(61393, 14, {Num()}), waterContent.InPlaceOfParent().Repeating(),
                          Item(61395, 20, {Num()}), Item(61396, 21, {Num()})});
        // A repeated reading reuses flags 22 to 26; a further reading takes no new ones.
        Node compression = Group(61380, Items(61402, 22, 5, {Num()}));
        Node results = Group(61381, Items(61407, 27, 4, {Num()}));
        Node specimen = Group(61372, {Item(61377, 3), conditions, initial, compression.Repeating(), results,
                                      Item(61382, 31, {SpecimenSketch(false)})});
        return Section({sample, specimen.Repeating(), Graph(61373, 32)}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
