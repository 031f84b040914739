/*
 * Supplies the tree for class kind 28, which the base class walks against the test-information
 * section. In each item the flag equals the index given to ItemId, so index 65 means flag 65 and
 * text 62180; changing one without the other would pair a name with the wrong setting.
 */
#include "datacheck/datasheets/CCheckXMLB0551.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The string number of item i: the fourteen group names come first.
constexpr qint32 ItemId(qint32 i) { return 62115 + i; }

}  // namespace

CCheckXMLB0551::CCheckXMLB0551() : CCheckXMLDataSheet(28, Status::TitleLast) {}

const Node& CCheckXMLB0551::TestInfoTree() const {
    static const Node tree = [] {
        // The test standard stands directly in the section; its findings carry its tag alone.
        Node standard = Item(ItemId(0), 0,
                             {Num(), Code(QStringLiteral("1#2"), QStringLiteral("試験基準コードが正しくありません。"))})
                            .Labelled(Label::Tag);
        Node sample = Group(62101, Items(ItemId(1), 1, 3) + Items(ItemId(4), 4, 5, {Num()}));
        // Built apart from the specimen only to keep the nesting readable: its flags 34 to 43
        // continue from the group ending at 33, and the next group takes over at 44.
        Node strength = Group(
            62109, {Group(62110, Items(ItemId(34), 34, 8, {Num()})), Group(62111, Items(ItemId(42), 42, 2, {Num()}))});
        Node specimen =
            Group(62102,
                  {Item(ItemId(9), 9), Group(62105, Items(ItemId(10), 10, 3, {Num()})),
                   Group(62106, Items(ItemId(13), 13, 4, {Num()})), Group(62107, Items(ItemId(17), 17, 6, {Num()})),
                   Group(62108, Items(ItemId(23), 23, 11, {Num()})), strength,
                   Group(62112, Items(ItemId(44), 44, 3, {Num()})), Item(ItemId(47), 47, {SpecimenSketch(false)})})
                .Repeating();
        // The apparatus and rib sketches belong to the section's single apparatus group here,
        // while the specimen sketch sits in each specimen.
        Node apparatus = Group(62103, Items(ItemId(48), 48, 5, {Num()}) +
                                          QVector<Node>{Item(ItemId(53), 53, {ApparatusSketch(false)}),
                                                        Item(ItemId(54), 54, {RibSketch(false)})});
        Node constants = Group(
            62104, {Group(62113, Items(ItemId(55), 55, 6, {Num()})), Group(62114, Items(ItemId(61), 61, 4, {Num()}))});
        return JgsSection({standard, sample, specimen, apparatus, constants, Graph(ItemId(65), 65).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
