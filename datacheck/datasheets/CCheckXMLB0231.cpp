/*
 * Lays out the section as two branches, one for each method, whose samples repeat while their
 * means stand once. Flags 0 to 12 belong to the indirect method and 13 to 18 to the direct one.
 */
#include "datacheck/datasheets/CCheckXMLB0231.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0231::CCheckXMLB0231() : CCheckXMLDataSheet(13, Status::TitleLast) {}

const Node& CCheckXMLB0231::TestInfoTree() const {
    static const Node tree = [] {
        // The ten names fill flags 0 to 9, so the means go on at 10.
        Node indirectSample =
            Group(
                "間接測定法_サンプル",
                Items({"m1", "m2", "m3", "m1c", "無機炭素含有量", "m4", "m5", "m6", "mTc", "全炭素含有量"}, 0, {Num()}))
                .Repeating();
        Node mean = Group("平均値", Items({"平均値C1c", "平均値Ctc", "間接測定法_土の有機炭素含有量"}, 10, {Num()}));
        Node directSample =
            Group("直接測定法_サンプル", Items({"m7", "m8", "m9", "moc", "直接測定法_土の有機炭素含有量"}, 13, {Num()}))
                .Repeating();
        Node indirect = Group("間接測定法", {indirectSample, mean});
        Node direct = Group("直接測定法", {directSample, Item("直接測定法_平均値COC", 18, {Num()})});
        return JgsSection({indirect, direct}, false);
    }();
    return tree;
}

}  // namespace DvDCD2
