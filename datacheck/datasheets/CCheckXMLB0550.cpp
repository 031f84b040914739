/*
 * Supplies the tree for class kind 27, which the base class walks against the test-information
 * section: one sample group, then repeating specimens. Flags run from 0 to 43 in reading order,
 * and the tree has neither graphs nor sketches.
 */
#include "datacheck/datasheets/CCheckXMLB0550.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0550::CCheckXMLB0550() : CCheckXMLDataSheet(27, Status::TitleLast) {}

const Node& CCheckXMLB0550::TestInfoTree() const {
    static const Node tree = [] {
        Node sample =
            Group("試料情報",
                  Items({"供試体を用いる試験の基準番号", "供試体を用いる試験の名称", "試料の状態", "供試体の作製方法",
                         "土質名称"},
                        0) +
                      Items({"土粒子の密度", "液性限界", "塑性限界", "最小乾燥密度", "最大乾燥密度"}, 5, {Num()}));
        Node initial =
            Group("初期状態",
                  Items({"初期状態_外径", "初期状態_平均外径", "初期状態_内径", "初期状態_平均内径", "初期状態_高さ",
                         "初期状態_平均高さ", "初期状態_体積", "初期状態_含水比", "初期状態_質量", "初期状態_湿潤密度",
                         "初期状態_乾燥密度", "初期状態_間隙比", "初期状態_飽和度", "初期状態_相対密度"},
                        11, {Num()}));
        // Two unchecked method names stand among numeric values, so the group is joined from four
        // pieces that keep the flags in sequence: 25, 26 to 28, 29, 30 to 32.
        Node setting =
            Group("設置飽和過程", QVector<Node>{Item("軸変位の測定方法", 25)} +
                                      Items({"設置時の軸変位量", "飽和時の軸変位量", "軸変位量"}, 26, {Num()}) +
                                      QVector<Node>{Item("体積変化量の測定方法", 29)} +
                                      Items({"設置時の体積変化量", "飽和時の体積変化量", "体積変化量"}, 30, {Num()}));
        Node beforeConsolidation = Group("圧密前", Items({"圧密前_高さ", "圧密前_外径", "圧密前_内径", "圧密前_体積",
                                                          "圧密前_乾燥密度", "圧密前_間隙比", "圧密前_相対密度"},
                                                         33, {Num()}));
        // Here the container number is a number.
        Node dried =
            Group("炉乾燥後", Items({"容器No", "炉乾燥供試体_容器_質量", "容器質量", "炉乾燥質量"}, 40, {Num()}));
        // The specimen number takes flag 10, right after the sample's 0 to 9; the four sub-groups
        // continue from 11.
        Node specimen =
            Group("供試体", {Item("供試体No", 10), initial, setting, beforeConsolidation, dried}).Repeating();
        return JgsSection({sample, specimen}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
