#include "datacheck/datasheets/CCheckXMLB0520.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The string number of item i from 11 on, after the group names.
constexpr qint32 ItemId(qint32 i) { return 61427 + i; }

}  // namespace

CCheckXMLB0520::CCheckXMLB0520() : CCheckXMLDataSheet(20, Status::TitleLast) {}

const Node& CCheckXMLB0520::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61423, Items(61425, 2, 3) + Items(61428, 5, 5, {Num()}));
        // Diameters and heights are measured several times; their means once.
        Node initial =
            Group(61434, QVector<Node>{Item(ItemId(11), 11, {Num()}).Repeating(), Item(ItemId(12), 12, {Num()}),
                                       Item(ItemId(13), 13, {Num()}).Repeating()} +
                             Items(ItemId(14), 14, 9, {Num()}));
        Node setting = Group(61435, QVector<Node>{Item(ItemId(23), 23)} + Items(ItemId(24), 24, 3, {Num()}) +
                                        QVector<Node>{Item(ItemId(27), 27)} + Items(ItemId(28), 28, 3, {Num()}));
        Node beforeConsolidation = Group(61436, Items(ItemId(31), 31, 6, {Num()}));
        Node dried = Group(61437, QVector<Node>{Item(ItemId(37), 37)} + Items(ItemId(38), 38, 3, {Num()}));
        Node specimen = Group(61424, {Item(61433, 10), initial, setting, beforeConsolidation, dried}).Repeating();
        // The two names of the test that uses the specimens carry no location of their own.
        return JgsSection(
            {Item(61421, 0).Labelled(Label::Nothing), Item(61422, 1).Labelled(Label::Nothing), sample, specimen}, true,
            false);
    }();
    return tree;
}

}  // namespace DvDCD2
