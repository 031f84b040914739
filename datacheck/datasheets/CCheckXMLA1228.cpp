/*
 * Builds the layout of the test-information section for the base class's checks. TestInfoTree()
 * makes the tree on its first call and then hands out that one tree for every object, so nothing
 * in it may depend on a single sheet. Flags 0 to 26 are each used once.
 */
#include "datacheck/datasheets/CCheckXMLA1228.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// An item located by its name and then its tag; checked even when empty.
Node NamedItem(qint32 nameId, qint32 flag) { return Item(nameId, flag, {Num()}).Labelled(Label::NameAndTag); }

}  // namespace

CCheckXMLA1228::CCheckXMLA1228() : CCheckXMLDataSheet(31) {}

const Node& CCheckXMLA1228::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(62331, {Item(62337, 0), Item(62338, 1, {Num()})});
        Node mould = Group(62333, QVector<Node>{Item(62339, 3)} + Items(62340, 4, 2, {Num()}));
        Node gauge = Group(62334, QVector<Node>{Item(62342, 6)} + Items(62343, 7, 2, {Num()}));
        // The range covers names 62353 to 62356 with flags 11 to 14, so the next item, 62347,
        // takes flag 15.
        Node waterContent = Group(62346, QVector<Node>{Item(62352, 10)} + Items(62353, 11, 4, {Num()}));
        Node compacted = Group(62335, {Item(62345, 9, {Num()}), waterContent.Repeating(), NamedItem(62347, 15),
                                       Group(62348, Items(62357, 16, 5, {Num()})),
                                       Group(62349, Items(62362, 21, 3, {Num()})).Repeating(), NamedItem(62350, 24),
                                       NamedItem(62351, 25)});
        return Section({sample, NamedItem(62332, 2), mould, gauge, compacted.Repeating(), Graph(62336, 26)}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
