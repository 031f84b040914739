/*
 * Builds the shared tree of six section members, with flags 0 to 28 given out in the order the
 * members stand in it.
 */
#include "datacheck/datasheets/CCheckXMLA1210.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLA1210::CCheckXMLA1210() : CCheckXMLDataSheet(30) {}

const Node& CCheckXMLA1210::TestInfoTree() const {
    static const Node tree = [] {
        // Both code items use this one string and differ only in their message, so a change here
        // affects both.
        const QString codes = QStringLiteral("1#2");
        Node sample = Group(62291, {Item(62297, 0), Item(62298, 1, {Num()}), Item(62299, 2, {Num()})});
        Node preparation = Group(
            62292, {Item(62300, 3),
                    Item(62301, 4, {Num(), Code(codes, QStringLiteral("試料の準備方法コードが正しくありません"))}),
                    Item(62302, 5, {Num(), Code(codes, QStringLiteral("試料の使用方法コードが正しくありません"))}),
                    Item(62303, 6, {Num()}), Item(62304, 7, {Num()})});
        // The measurement and container numbers are numeric too.
        Node waterContent = Group(62318, Items(62319, 21, 5, {Num()}));
        // The nested determinations continue the measurement's flags: 16 to 20 here, 21 to 25
        // inside, and results resume at 26.
        Node measurement = Group(62295, Items(62313, 16, 5, {Num()}) + QVector<Node>{waterContent.Repeating()});
        Node results = Group(62296, {Item(62324, 26, {Num()}), Item(62325, 27, {Num()}), Graph(62326, 28)});
        return Section({sample, preparation, Group(62293, Items(62305, 8, 4, {Num()})),
                        Group(62294, Items(62309, 12, 4, {Num()})), measurement.Repeating(), results},
                       true);
    }();
    return tree;
}

}  // namespace DvDCD2
