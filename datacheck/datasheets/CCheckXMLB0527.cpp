/*
 * Lays out the section, with flags 0 to 67 in the order of the members. The specimen branch is put
 * together from groups built just before it and repeats as a whole, while the drainage condition,
 * sample and constants stand once.
 */
#include "datacheck/datasheets/CCheckXMLB0527.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0527::CCheckXMLB0527() : CCheckXMLDataSheet(23, Status::TitleLast) {}

const Node& CCheckXMLB0527::TestInfoTree() const {
    static const Node tree = [] {
        // The drainage condition stands directly in the section; its findings carry its tag alone.
        Node drainage =
            Item(61691, 0, {Num(), Code(QStringLiteral("1#2"), QStringLiteral("排水条件コードが正しくありません。"))})
                .Labelled(Label::Tag);
        Node sample = Group(61692, Items(61696, 1, 3) + Items(61699, 4, 5, {Num()}));
        // The water content and void ratio before the test are texts.
        Node conditions =
            Group(61705, Items(61712, 10, 4, {Num()}) + Items(61716, 14, 2) + QVector<Node>{Item(61718, 16, {Num()})});
        // The range is split in three only because flags 21 and 22 are unchecked texts. Names and
        // flags still rise together, from 61719 and 17 to 61726 and 24.
        Node before = Group(61706, Items(61719, 17, 4, {Num()}) + Items(61723, 21, 2) + Items(61725, 23, 2, {Num()}));
        Node specimen =
            Group(61693,
                  {Item(61704, 9), conditions, before, Group(61707, Items(61727, 25, 7, {Num()})),
                   Group(61708, Items(61734, 32, 6, {Num()})), Group(61709, Items(61740, 38, 12, {Num()})).Repeating(),
                   Group(61710, Items(61752, 50, 5, {Num()})), Item(61711, 55, {SpecimenSketch(true)})})
                .Repeating();
        // The last constant has the lower name 61759, next to the two group names, but flag 66,
        // after both groups.
        Node constants = Group(61694, {Group(61757, Items(61760, 56, 6, {Num()})),
                                       Group(61758, Items(61766, 62, 4, {Num()})), Item(61759, 66, {Num()})});
        return JgsSection({drainage, sample, specimen, constants, Graph(61695, 67).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
