/*
 * Lays out the section as three repeating groups with three single means between and after them.
 * The members follow the order of their flags, 0 to 18, so the means split the run: 11 and 12 come
 * before the water contents, 18 after them.
 */
#include "datacheck/datasheets/CCheckXMLB0211.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0211::CCheckXMLB0211() : CCheckXMLDataSheet(11, Status::TitleLast) {}

const Node& CCheckXMLB0211::TestInfoTree() const {
    static const Node tree = [] {
        Node standard =
            Group("標準液", {Item("使用標準液", 0, {Num(), Code("1#2#3#4#5", "使用標準液コードが正しくありません。")}),
                             Item("標準液_温度", 1, {Num()}), Item("標準液_pH", 2, {Num()})})
                .Repeating();
        // The seven listed names take flags 4 to 10, which is why the first mean starts at 11.
        Node sample = Group("サンプル", QVector<Node>{Item("ビーカーNo", 3)} +
                                            Items({"試料の湿潤質量", "計算で求めた炉乾燥試料の質量", "加えた水の量",
                                                   "試料の乾燥質量に対する水の質量比", "試料液の温度", "pH測定値",
                                                   "電気伝導率測定値"},
                                                  4, {Num()}))
                          .Repeating();
        // Flags 13 to 17 serve every water content, however many there are.
        Node water = Group("含水比", QVector<Node>{Item("容器No", 13)} + Items({"ma", "mb", "mc", "w"}, 14, {Num()}))
                         .Repeating();
        // The three means stand directly in the section; their findings name them, then their tag.
        return JgsSection({standard, sample, Item("pH平均値", 11, {Num()}).Labelled(Label::NameAndTag),
                           Item("電気伝導率平均値", 12, {Num()}).Labelled(Label::NameAndTag), water,
                           Item("平均含水比", 18).Labelled(Label::NameAndTag)},
                          true);
    }();
    return tree;
}

}  // namespace DvDCD2
