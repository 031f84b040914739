/*
 * Lays out the section as three groups and a lone item, with flags 0 to 16 in reading order.
 */
#include "datacheck/datasheets/CCheckXMLB0051.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0051::CCheckXMLB0051() : CCheckXMLDataSheet(15, Status::TitleLast) {}

const Node& CCheckXMLB0051::TestInfoTree() const {
    static const Node tree = [] {
        // Item 61168 carries no number check, so the list is pieced together around it: flag 0,
        // flag 1, then flags 2 to 9.
        Node grading =
            Group(61163, QVector<Node>{Item(61167, 0, {Num()}), Item(61168, 1)} + Items(61169, 2, 8, {Num()}));
        Node consistency = Group(61164, Items(61177, 10, 3, {NumMinus()}));
        Node classification = Group(61165, Items(61180, 13, 3, {Num()}));
        // The name of the graph image stands by itself; its findings name it.
        Node graphImage = Item(61166, 16, {GraphFile(QStringLiteral("グラフイメージファイル["))}).Labelled(Label::Name);
        return JgsSection({grading, consistency, classification, graphImage}, false);
    }();
    return tree;
}

}  // namespace DvDCD2
