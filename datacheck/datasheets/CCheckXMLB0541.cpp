/*
 * Builds the tree of tag names, value checks and flag numbers that the shared data-sheet frame
 * walks for one test-information section, and gives that frame class kind 25. The base constructor
 * uses the kind to look up settings and texts; during a check the base calls TestInfoTree, which
 * assembles its groups on the first call. Flags run from 0 to 51 without a gap over the whole
 * tree, so inserting or removing an item shifts the later numbers, which have to stay in step with
 * the settings list.
 */
#include "datacheck/datasheets/CCheckXMLB0541.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

Node CyclicTriaxialSpecimen() {
    // Items hands out consecutive flags from its start number: the five names here take 11 to 15,
    // so the next group starts at 16.
    Node beforeConsolidation =
        Group("圧密前", Items({"圧密前_高さ", "圧密前_直径", "圧密前_乾燥密度", "圧密前_間隙比", "圧密前_相対密度"}, 11,
                              {Num()}));
    Node consolidated =
        Group("圧密後", Items({"圧密後_体積変化量", "圧密後_軸変位量", "圧密後_体積", "圧密後_高さ", "圧密後_断面積",
                               "圧密後_炉乾燥質量", "圧密後_乾燥密度", "圧密後_間隙比", "圧密後_相対密度"},
                              16, {Num()}));
    Node poreCoefficient =
        Group("間隙圧係数B",
              {Group("間隙圧係数B_圧密前",
                     Items({"圧密前_セル圧変化", "圧密前_間隙水圧変化", "圧密前_測定に要した時間", "圧密前_B値"}, 25,
                           {Num()})),
               Group("間隙圧係数B_圧密後", Items({"圧密後_セル圧変化", "圧密後_間隙水圧変化Δuu",
                                                  "圧密後_間隙水圧変化Δul", "圧密後_測定に要した時間", "B値"},
                                                 29, {Num()}))});
    // Repeats inside each waveform record, with flags 37 to 41 shared by all repetitions. The
    // parent's own items lie on both sides, at 34 to 36 and at 42.
    Node amplitude =
        Group("両振幅軸ひずみ", {Item("軸ひずみの両振幅_コード", 37,
                                      {Num(), Code(QStringLiteral("1#2#3#4#5"),
                                                   QStringLiteral("軸ひずみの両振幅_コードが正しくありません。"))}),
                                 Item("軸ひずみの両振幅", 38), Item("圧縮_伸張荷重の比", 39, {Num()}),
                                 Item("繰返し軸差応力", 40, {Num()}), Item("繰返し載荷回数", 41, {Num()})})
            .Repeating();
    Node waveform = Group("波形記録", {Item("載荷波形", 34), Item("載荷周波数", 35, {Num()}),
                                       Item("繰返し応力振幅比", 36, {Num()}), amplitude, Item("Nu95", 42, {Num()})});
    return Group("供試体", {Item("供試体No", 10), beforeConsolidation, consolidated, poreCoefficient, waveform,
                            Item("供試体スケッチ", 43, {SpecimenSketch(false)})})
        .Repeating();
}

// The rubber sleeve, also read as ゴムスリーブ (the word as the torsional shear sheet writes it);
// findings keep this table's spelling.
Node Sleeve() {
    return Group("ゴムスリープ", {Item("材質", 48), Item("厚さ", 49, {Num()}),
                                  Item("ゴムスリープ貫入量", 50,
                                       {Num(), Code(QStringLiteral("1#2#3"),
                                                    QStringLiteral("ゴムスリープ貫入量コードが正しくありません。"))})
                                      .Also(QStringLiteral("ゴムスリーブ貫入量"))})
        .Also(QStringLiteral("ゴムスリーブ"));
}

}  // namespace

CCheckXMLB0541::CCheckXMLB0541() : CCheckXMLDataSheet(25, Status::TitleLast) {}

const Node& CCheckXMLB0541::TestInfoTree() const {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid during the walk.
    static const Node tree = [] {
        Node sample = Group("試料情報", Items({"試料の状態", "供試体の作製方法", "飽和方法", "土質名称"}, 0) +
                                            Items({"土粒子の密度", "最小乾燥密度", "最大乾燥密度"}, 4, {Num()}));
        Node conditions = Group("試験条件", Items({"背圧", "圧密応力", "有効拘束圧"}, 7, {Num()}));
        Node apparatus =
            Group("試験装置",
                  {Item("荷重計容量", 44, {Num()}),
                   Item("荷重計位置", 45, {Num(), OneOrTwo(QStringLiteral("荷重計位置コードが正しくありません。"))}),
                   Item("載荷ピストン摩擦補正", 46,
                        {Num(), OneOrTwo(QStringLiteral("載荷ピストン摩擦補正コードが正しくありません。"))}),
                   Item("間隙水圧測定経路体積変化", 47, {Num()})});
        return JgsSection({sample, conditions, CyclicTriaxialSpecimen(), apparatus, Sleeve(), Graph(51).Repeating()},
                          true);
    }();
    return tree;
}

}  // namespace DvDCD2
