/*
 * Supplies the tree for class kind 29, which the base class walks against the test-information
 * section. One helper assembles the large repeating specimen, and TestInfoTree adds the sample,
 * machine, strength constants and graphs around it. Flags run from 0 to 76 in the order the items
 * appear in the tree.
 */
#include "datacheck/datasheets/CCheckXMLB0560.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// The values of one specimen standing beside its groups; their findings name the specimen, the
// value, then its tag.
Node SpecimenValue(const QString& name, qint32 flag) { return Item(name, flag, {Num()}).Labelled(Label::NameAndTag); }

Node BoxShearSpecimen() {
    // Text items and numeric runs alternate, so the pieces are joined with their flags in
    // sequence: 12, 13 to 15, 16, 17 to 20.
    Node information = Group(
        "供試体情報",
        QVector<Node>{Item("供試体No", 12)} + Items({"直径", "高さ", "断面積"}, 13, {Num()}) +
            QVector<Node>{Item("作製方法", 16)} +
            Items({"供試体_カッターリング質量", "カッターリング質量", "供試体質量", "炉乾燥供試体質量"}, 17, {Num()}));
    Node conditions = Group("試験条件", Items({"圧密応力", "せん断変位速度"}, 21, {Num()}));
    // Repeats within a specimen, each entry using flags 23 to 27. The mean water content, flag 28,
    // occurs once and therefore stands in the specimen itself, not in this group.
    Node shavings = Group("削りくずによる含水比", Items({"容器No", "ma", "mb", "mc", "w"}, 23, {Num()})).Repeating();
    Node loadCell = Group(
        "荷重計", Items({"せん断力用容量", "せん断力用校正係数", "垂直力用容量", "垂直力用校正係数"}, 29, {Num()}));
    Node initial = Group("初期状態", Items({"初期状態_高さ", "初期状態_湿潤質量", "初期状態_炉乾燥質量",
                                            "初期状態_含水比", "初期状態_実質高さ", "初期状態_湿潤密度",
                                            "初期状態_乾燥密度", "初期状態_間隙比", "初期状態_飽和度"},
                                           33, {Num()}));
    Node consolidated = Group(
        "圧密後", Items({"圧密時間", "最終圧密量", "圧密後_高さ", "圧密後_乾燥密度", "圧密後_間隙比"}, 42, {Num()}));
    // One repetition is one reading. The time of measurement carries no numeric check, unlike the
    // elapsed time and the readings after it; the shearing record below follows the same pattern.
    Node consolidation = Group("圧密過程", QVector<Node>{Item("圧密過程_測定時刻", 47)} +
                                               Items({"圧密過程_経過時間", "圧密量の読み", "圧密量"}, 48, {Num()}))
                             .Repeating();
    Node shearing = Group("せん断過程", QVector<Node>{Item("せん断過程_測定時刻", 51)} +
                                            Items({"せん断過程_経過時間", "せん断変位", "せん断応力_荷重計読み",
                                                   "せん断応力_τ", "垂直応力_荷重計読み", "垂直応力_σ", "垂直変位"},
                                                  52, {Num()}))
                        .Repeating();
    Node peak = Group("せん断力最大時", Items({"定体積せん断強さ", "定圧せん断強さ", "せん断力最大時_せん断変位",
                                               "せん断力最大時_垂直応力", "せん断力最大時_垂直変位"},
                                              59, {Num()}));
    // The three SpecimenValue items have no sub-group of their own to name, which is why they use
    // that helper's labelling. Their flags 28, 64 and 65 fit the gaps left by the groups around
    // them.
    return Group("供試体", {information, conditions, shavings, SpecimenValue("平均含水比", 28), loadCell, initial,
                            consolidated, consolidation, shearing, peak, SpecimenValue("垂直変位最大変動幅", 64),
                            SpecimenValue("垂直応力最大変動率", 65)})
        .Repeating();
}

}  // namespace

CCheckXMLB0560::CCheckXMLB0560() : CCheckXMLDataSheet(29, Status::TitleLast) {}

const Node& CCheckXMLB0560::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group("試料情報",
                            QVector<Node>{Item("土質名称", 0)} +
                                Items({"最大粒径", "試料の状態", "土粒子の密度", "液性限界", "塑性限界"}, 1, {Num()}));
        // Three of the six items accept only a one-or-two code; the form of loading and the way
        // the gap is set are free of value checks.
        Node machine =
            Group("試験機の形式",
                  {Item("垂直力の加圧形式", 6),
                   Item("垂直力荷重計の位置", 7, {Num(), OneOrTwo("垂直力荷重計の位置コードが正しくありません。")}),
                   Item("垂直力載荷装置の位置", 8, {Num(), OneOrTwo("垂直力載荷装置の位置コードが正しくありません。")}),
                   Item("可動箱", 9, {Num(), OneOrTwo("可動箱コードが正しくありません。")}),
                   Item("すき間の設定方法", 10), Item("すき間の大きさ", 11, {Num()})});
        // Total-stress names take flags 66 to 71 and effective-stress names 72 to 75, leaving 76
        // for the graphs.
        Node constants = Group(
            "強度定数",
            {Group("全応力", Items({"正規圧密_c", "正規圧密_φ", "正規圧密tan_φ", "過圧密_c", "過圧密_φ", "過圧密tan_φ"},
                                   66, {Num()})),
             Group("有効応力",
                   Items({"正規圧密_c_dash", "正規圧密_φ_dash", "過圧密_c_dash", "過圧密_φ_dash"}, 72, {Num()}))});
        return JgsSection({sample, machine, BoxShearSpecimen(), constants, Graph(76).Repeating()}, true);
    }();
    return tree;
}

}  // namespace DvDCD2
