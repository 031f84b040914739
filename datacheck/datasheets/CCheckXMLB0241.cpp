#include "datacheck/datasheets/CCheckXMLB0241.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// One component of a sample: its concentration C, volume V and content S, named by its symbol.
Node Component(const QString& name, const QString& symbol, qint32 firstFlag) {
    return Group(name, Items({QLatin1Char('C') + symbol, QLatin1Char('V') + symbol, QLatin1Char('S') + symbol},
                             firstFlag, {Num()}));
}

}  // namespace

CCheckXMLB0241::CCheckXMLB0241() : CCheckXMLDataSheet(14, Status::TitleLast) {}

const Node& CCheckXMLB0241::TestInfoTree() const {
    static const Node tree = [] {
        Node water =
            Group("含水比", QVector<Node>{Item("容器No", 0)} + Items({"ma", "mb", "mc", "w"}, 1, {Num()})).Repeating();
        Node extract =
            Group("溶出液の調整",
                  QVector<Node>{Item("振とう瓶No", 6)} +
                      Items({"試料の湿潤質量", "炉乾燥試料の質量", "試料中の水の量", "加えた水の量", "換算係数"}, 7,
                            {Num()}));
        Node sample =
            Group("サンプル",
                  {Component("水溶性ナトリウム含有量", "na", 12), Component("水溶性カリウム含有量", "k", 15),
                   Component("水溶性カルシウム含有量", "ca", 18), Component("水溶性マグネシウム含有量", "mg", 21),
                   Component("塩化物含有量", "cl", 24), Component("硫酸塩含有量", "so4", 27)})
                .Repeating();
        Node means =
            Group("平均値",
                  Items({"平均値Sna", "平均値Sk", "平均値Sca", "平均値Smg", "平均値Scl", "平均値Sso4"}, 30, {Num()}));
        // The mean water content stands directly in the section; its findings name it alone.
        return JgsSection({water, Item("平均含水比", 5, {Num()}).Labelled(Label::Name), extract, sample, means}, false);
    }();
    return tree;
}

}  // namespace DvDCD2
