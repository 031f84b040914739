/*
 * Builds the layout of the section from two large specimen branches and some small groups around
 * them. TestInfoTree() calls SuctionSpecimen() and CentrifugeSpecimen() once, while it makes its
 * static tree, and places their results between the conditions and the final results. The branches
 * share no state, but their flags form one run: 6 to 28 for the first, 29 to 53 for the second,
 * with the results going on from 54.
 */
#include "datacheck/datasheets/CCheckXMLB0151.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The suction or pressure method: specimens, each with its measuring stages and the state after
// the last stage.
Node SuctionSpecimen() {
    // Listed names take consecutive flags from the one given, here 8, 9 and 10. A name added to
    // this list would run into flag 11 of the next group, so all later flags would have to move.
    Node potential =
        Group("吸引法加圧法_土中水ポテンシャル",
              Items({"供試体中心とビューレットの水位との高低差", "負荷した圧力", "吸引法加圧法_土中水のポテンシャル"},
                    8, {Num()}));
    // The container number has no number check and therefore stands outside the list of four
    // checked values.
    Node direct = Group("吸引法加圧法_直接測定", QVector<Node>{Item("吸引法加圧法_直接測定_容器No", 11)} +
                                                     Items({"吸引法加圧法_直接測定_ma", "吸引法加圧法_直接測定_mb",
                                                            "吸引法加圧法_直接測定_mc", "吸引法加圧法_直接測定_w"},
                                                           12, {Num()}));
    Node drained =
        Group("吸引法加圧法_排水量から計算",
              Items({"排水量の読み", "排水質量", "排水量から計算_供試体質量", "排水量から計算_含水比"}, 16, {Num()}));
    Node volume = Group("吸引法加圧法_体積含水率",
                        Items({"吸引法加圧法_体積含水率_供試体体積", "吸引法加圧法_体積含水率_乾燥密度",
                               "吸引法加圧法_体積含水率_体積含水率"},
                              20, {Num()}));
    // The two ways to the water content keep flags of their own, 11 to 15 and 16 to 19, so one can
    // be required without the other.
    Node stage = Group("吸引法加圧法_測定", {Item("吸引法加圧法_測定段階", 7, {Num()}), potential,
                                             Group("吸引法加圧法_含水比", {direct, drained}), volume})
                     .Repeating();
    Node last = Group("最終段階終了後", QVector<Node>{Item("最終段階終了後_容器No", 23)} +
                                            Items({"最終段階終了後_容器質量", "最終段階終了後_供試体_容器質量",
                                                   "最終段階終了後_供試体質量", "最終段階終了後_乾燥供試体_容器質量",
                                                   "最終段階終了後_炉乾燥供試体質量"},
                                                  24, {Num()}));
    // Specimens repeat, and so do the stages inside them, but the flags do not advance: a second
    // specimen's number is still checked under flag 6.
    return Group("吸引法加圧法_供試体", {Item("吸引法加圧法_供試体No", 6), Group("吸引法加圧法", {stage, last})})
        .Repeating();
}

// The centrifuge method: specimens, each with its container, measuring stages and oven-dried mass.
Node CentrifugeSpecimen() {
    // Starts at 30 because 29 belongs to the specimen number, which is added in the return
    // statement.
    Node container = Group("遠心法_容器", {Item("遠心法_容器No", 30), Item("遠心法_容器質量", 31, {Num()})});
    Node setting = Group(
        "遠心法_土中水ポテンシャル_設定",
        Items({"ろ紙面の回転半径", "供試体中央の回転半径", "回転数", "遠心法_設定_土中水のポテンシャル"}, 33, {Num()}));
    Node correction = Group("遠心法_土中水ポテンシャル_補正",
                            Items({"停止後の供試体中央の回転半径", "遠心法_補正_土中水のポテンシャル"}, 37, {Num()}));
    Node direct =
        Group("遠心法_直接測定",
              QVector<Node>{Item("遠心法_直接測定_容器No", 39)} +
                  Items({"遠心法_直接測定_ma", "遠心法_直接測定_mb", "遠心法_直接測定_mc", "遠心法_直接測定_w"}, 40,
                        {Num()}));
    Node fromMass =
        Group("遠心法_供試体質量から計算",
              Items({"遠心法_質量から計算_供試体_容器質量", "遠心法_質量から計算_供試体質量", "遠心法_質量から計算"},
                    44, {Num()}));
    Node volume =
        Group("遠心法_体積含水率",
              Items({"遠心法_体積含水率_供試体体積", "遠心法_体積含水率_乾燥密度", "遠心法_体積含水率_体積含水率"}, 47,
                    {Num()}));
    // The stage number takes flag 32, ahead of the groups built above it, whose flags run from 33
    // to 49.
    Node stage = Group("遠心法_測定",
                       {Item("遠心法_測定段階", 32, {Num()}), Group("遠心法_土中水ポテンシャル", {setting, correction}),
                        Group("遠心法_含水比", {direct, fromMass}), volume})
                     .Repeating();
    // The container number of the oven-dried mass is a number, unlike the other container numbers.
    Node dried = Group("遠心法_炉乾燥質量", Items({"炉乾燥質量_容器No", "炉乾燥質量_炉乾燥供試体_容器質量",
                                                   "炉乾燥質量_容器質量", "炉乾燥質量_炉乾燥供試体質量"},
                                                  50, {Num()}));
    // The container and the dried mass stand once per specimen, on either side of the repeating
    // stages.
    return Group("遠心法_供試体", {Item("遠心法_供試体No", 29), Group("遠心法", {container, stage, dried})})
        .Repeating();
}

}  // namespace

CCheckXMLB0151::CCheckXMLB0151() : CCheckXMLDataSheet(8, Status::TitleLast) {}

const Node& CCheckXMLB0151::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group("試料情報", Items({"土質名称", "試料の状態"}, 0));
        // The state must be a number and one of the listed codes: 3 passes the number check but
        // matches neither 1 nor 2, so it gets the message.
        Node specimen = Group(
            "供試体情報", {Item("供試体作成方法", 2),
                           Item("供試体の状態", 3, {Num(), Code("1#2", "供試体の状態コードが正しくありません。")})});
        Node conditions =
            Group("試験条件", {Item("試験過程", 4, {Num(), Code("1#2", "試験過程コードが正しくありません。")}),
                               Item("吸引法加圧法_試験方法", 5,
                                    {Num(), Code("1#2#3#4", "吸引法加圧法_試験方法コードが正しくありません。")})});
        // The potential may be read several times in one record.
        Node retention =
            Group("水分特性", {Item("試験方法", 54), Item("水分特性_土中水のポテンシャル", 55, {Num()}).Repeating(),
                               Item("水分特性_含水比", 56, {Num()}), Item("水分特性_体積含水率", 57, {Num()})})
                .Repeating();
        // The graph stands beside the repeating records, not inside them, so it belongs to the
        // results as a whole.
        Node results = Group("試験結果", {retention, Graph(58)});
        return JgsSection({sample, specimen, conditions, SuctionSpecimen(), CentrifugeSpecimen(), results}, false);
    }();
    return tree;
}

}  // namespace DvDCD2
