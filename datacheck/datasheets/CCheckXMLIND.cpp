#include "datacheck/datasheets/CCheckXMLIND.h"

#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

Node Part(qint32 nameId, qint32 flag, qint32 limit) { return Item(nameId, flag, {Num(), Range(limit)}); }

Node TitleSectionTree() {
    Node longitude = Group(57333, {Part(57351, 12, 180), Part(57352, 12, 60), Part(57353, 12, 60)});
    longitude.Exact().Findings(Place::Inside, Place::Nowhere);
    // Latitude degrees are bounded by 180 as well.
    Node latitude = Group(57334, {Part(57354, 13, 180), Part(57355, 13, 60), Part(57356, 13, 60)});
    latitude.Exact();
    Node local = Group(
        57339, {Item(57357, 18), Item(57358, 19), Item(57359, 20), Item(57360, 21), Item(57361, 22), Item(57362, 23)});
    Node position = Group(
        57321,
        {Item(57331, 10), Item(57332, 11), longitude, latitude,
         Item(57335, 14,
              {Num(), Code(QStringLiteral("01#02#03"), QStringLiteral("経緯度取得方法コードが正しくありません。"))}),
         Item(57336, 15,
              {Num(), Code(QStringLiteral("0#1#2#3#4"), QStringLiteral("経緯度読取精度コードが正しくありません。"))}),
         Item(57337, 16, {Num(), Code(QStringLiteral("0#1"), QStringLiteral("測地系コードが正しくありません。"))}),
         Item(57338, 17, {Num(), TwoDecimals()}), local, Item(57340, 24), Item(57341, 25, {Num()}),
         Item(57342, 26,
              {Num(), Code(QStringLiteral("0#1"), QStringLiteral("試料採取情報コードが正しくありません。"))}),
         Item(57343, 27, {NumMinus(), TwoDecimals()}), Item(57344, 28, {NumMinus(), TwoDecimals()})});
    position.Exact().Findings(Place::Inside, Place::Nowhere);
    Node title =
        Group(60501, {Item(57311, 0, {TestCode()}), Item(57312, 1), Item(57313, 2, {JgsNumber()}),
                      Item(57314, 3, {JisNumber()}), Item(57315, 4), Item(57316, 5, {WorkPeriodDate()}),
                      Item(57317, 6, {WorkPeriodDate()}), Item(57318, 7), Item(57319, 8), Item(57320, 9), position});
    title.Exact().OutOfLocation().WhenEmpty(QStringLiteral("標題情報が見つかりません。"), false).MarksRequired();
    return title;
}

}  // namespace

CCheckXMLIND::CCheckXMLIND() = default;

const Node& CCheckXMLIND::Tree() {
    static const Node tree = TitleSectionTree();
    return tree;
}

QVector<bool> CCheckXMLIND::ReadFlags() {
    QVector<qint32> fallbacks;
    for (const auto& value : mdlXMLCheckSetting::IndSet())
        fallbacks.append(value.Standard);
    return ReadSheetFlags(QStringLiteral("TInd"), kFlagCount, fallbacks);
}

bool CCheckXMLIND::AnyFlagOn() { return ReadFlags().contains(true); }

bool CCheckXMLIND::CheckXMLDocHyodai(const DvXml::LegacyElement& element) {
    if (!m_errorLogs)
        return false;
    SheetWalker walker(m_errorLogs, m_errTagID, DataSheetSection::kTitle, m_testID, ReadFlags());
    const bool checkDates =
        mdlXMLCheckSetting::GetCheckLong(mdlXMLCheckSetting::kSection, QStringLiteral("INDCheckDate"), 0) != 0;
    walker.SetWorkPeriod(checkDates, m_kojiBeginDate, m_kojiEndDate);
    const bool ran = walker.Walk(Tree(), element);
    if (walker.RequiredMissing())
        m_mustInput = true;
    return ran;
}

}  // namespace DvDCD2
