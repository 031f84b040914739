// The core section (コア情報) of a boring exchange data file: 48 kinds of group, any of them any
// number of times, with 188 items. The first half judges groups 0 to 23 and owns the section
// frame; the second half judges groups 24 to 47 in a walk of its own, after the first.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/geocheck/CCheckXMLBED.h"

#include <QByteArray>

#include <algorithm>

namespace DvDCD2 {

namespace {

enum class CoreRule {
    Text,
    Number,
    Decimals1,
    Decimals2,
    Decimals3,
    NoDecimals,
    Exponent,
    Code,
    Dependent,
    Date
};

struct CoreItem {
    CoreRule rule = CoreRule::Text;
    // Code: the accepted patterns, "|" between alternatives; Dependent: the other code it waits for.
    const char* codes = nullptr;
    const char* message = nullptr;    // Code: invalid code; Date: wrong form
    const char* otherCode = nullptr;  // Code: the value that lets the dependent text be judged
    const char* excluded = nullptr;   // Code: values the patterns accept but the list refuses
    const char* periodMessage = nullptr;
};

using C = CoreRule;

const char* const kNine = "9";

// Indexed by item number.
const CoreItem kCoreItems[kBedCoreItemCount] = {
    // 0 土質岩種区分
    {C::Decimals2},
    {C::Text},
    {C::Text},
    {C::Number},
    {C::Text},
    {C::Text},
    {C::Number},
    // 7 色調, 9 観察記事, 12 観察記事枠線
    {C::Decimals2},
    {C::Text},
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::Decimals2},
    // 13 標準貫入試験
    {C::Decimals2},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Number},
    {C::Text},
    // 23 ルジオン試験
    {C::Number},
    {C::Decimals2},
    {C::Decimals2},
    {C::Code, "[129]", "圧力管理方法コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    {C::Exponent},
    {C::Exponent},
    {C::NoDecimals},
    {C::NoDecimals},
    {C::Decimals3},
    {C::Decimals2},
    {C::Code, "1|2", "ルジオン値区分が正しくありません。"},
    {C::Decimals2},
    {C::Decimals3},
    // 37 ルジオン試験詳細データ
    {C::NoDecimals},
    {C::Decimals3},
    {C::Decimals2},
    // 40 相対密度稠度
    {C::Decimals2},
    {C::Code, "[0123459]", "相対密度コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    {C::Code, "[0123459]", "相対稠度コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    // 45 硬軟区分判定表, 49 硬軟区分
    {C::Code, "0[1234][12345]|9[0123456789][0123456789]", "硬軟区分コードが正しくありません。"},
    {C::Text},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Text},
    // 51 コア形状区分判定表, 55 コア形状区分
    {C::Code, "0[12][12345678]|9[0123456789][0123456789]", "コア形状区分コードが正しくありません。", nullptr,
     "019#020#027#028#029"},
    {C::Text},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Text},
    // 57 割れ目区分判定表, 61 割れ目区分
    {C::Code, "01[1234]|9[123456789][123456789]", "割れ目区分コードが正しくありません。"},
    {C::Text},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Text},
    // 63 風化区分判定表, 67 風化区分
    {C::Code, "0[1235][123456]|9[0123456789][0123456789]", "風化区分コードが正しくありません。", nullptr,
     "016#017#018#018#020#026#027#028#029#030#036#037#038#039#040#041#042#043#044#045#046#047#048#049#050"},
    {C::Text},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Text},
    // 69 変質区分判定表, 73 変質区分
    {C::Code, "0[12][1234]|9[0123456789][0123456789]", "変質区分コードが正しくありません。"},
    {C::Text},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Text},
    // 75 孔内水平載荷試験
    {C::Decimals2},
    {C::Code, "99|0[123]", "孔内水平載荷試験方法コードが正しくありません。", "99"},
    {C::Dependent, "99"},
    {C::Text},
    {C::Decimals1},
    {C::Decimals1},
    {C::Exponent},
    {C::Exponent},
    {C::Exponent},
    // 84 透水試験
    {C::Decimals2},
    {C::Decimals2},
    {C::Code, "01|02|03|10|20|30|99", "透水試験コードが正しくありません。", "99"},
    {C::Dependent, "99"},
    {C::Exponent},
    // 89 P波試験, 93 S波試験
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::NoDecimals},
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::NoDecimals},
    // 97 その他原位置試験
    {C::Text},
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    // 101 試料採取
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::Code, "100|200|250|300|350|400|500|501|502|503|504|505|506|507|508|509|510",
     "試料採取コードが正しくありません。", "500"},
    {C::Dependent, "500"},
    {C::Text},
    // 107 地盤材料の工学的分類
    {C::Decimals2},
    {C::Text},
    // 109 地質時代
    {C::Decimals2},
    {C::Decimals2},
    {C::Code, "99999|[123][123456][012345][01234][0123]", "地質時代コードが正しくありません。", "99999"},
    {C::Dependent, "99999"},
    // 113 地層岩体区分
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    // 116 孔内水位
    {C::Date, nullptr, "孔内水位測定年月日の書式が間違っています。", nullptr, nullptr,
     "孔内水位測定年月日が履行期間内に収まっていません。"},
    {C::Code, "[12349]", "掘削状況コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    {C::Decimals2},
    {C::Code, "[129][123459]", "水位種別コードが正しくありません。", "99"},
    {C::Dependent, "99"},
    // 122 掘削工程
    {C::Date, nullptr, "掘進年月日の書式が間違っています。", nullptr, nullptr,
     "掘進年月日が履行期間内に収まっていません。"},
    {C::Decimals2},
    {C::Decimals2},
    // 125 孔径孔壁保護
    {C::Decimals2},
    {C::NoDecimals},
    {C::Code, "[1239]", "孔壁保護コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    {C::Text},
    // 130 掘進速度, 132 コアチューブビット, 135 給圧条件, 137 回転数
    {C::Decimals2},
    {C::NoDecimals},
    {C::Decimals2},
    {C::Text},
    {C::Text},
    {C::Decimals2},
    {C::Decimals1},
    {C::Decimals2},
    {C::NoDecimals},
    // 139 送水条件
    {C::Decimals2},
    {C::Decimals1},
    {C::NoDecimals},
    {C::NoDecimals},
    {C::Code, "[1239]", "送水種類コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    // 145 断層破砕帯区分
    {C::Decimals2},
    {C::Decimals2},
    {C::Code, "[1234569]", "性状コードが正しくありません。", kNine},
    {C::Dependent, kNine},
    {C::Text},
    // 150 コア採取率, 152 最大コア長, 154 RQD
    {C::Decimals2},
    {C::NoDecimals},
    {C::Decimals2},
    {C::NoDecimals},
    {C::Decimals2},
    {C::NoDecimals},
    // 156 岩級区分判定表 (157 to 159 inside its judgements)
    {C::Text},
    {C::Code, "9[0123456789][0123456789]", "岩級区分判定コードが正しくありません。"},
    {C::Text},
    {C::Text},
    // 160 岩級区分, 162 保孔管
    {C::Decimals2},
    {C::Text},
    {C::Decimals2},
    {C::Code, "[12349]", "保孔管種別コードが正しくありません。"},
    {C::Text},
    // 165 計測機器
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::Text},
    // 169 地下水検層試験
    {C::NoDecimals},
    {C::Decimals2},
    {C::Decimals2},
    {C::Decimals2},
    {C::Decimals2},
    {C::Code, "[129]", "試験方法コードが正しくありません。"},
    {C::Decimals1},
    {C::Text},
    // 177 地下水検層試験詳細データ, 180 地下水検層試験判定結果
    {C::NoDecimals},
    {C::Decimals2},
    {C::NoDecimals},
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    // 183 備考, 187 フリー情報
    {C::Text},
    {C::Decimals2},
    {C::Decimals2},
    {C::Text},
    {C::Text},
};

// Items whose required-item setting is off when it is not stored.
const int kCoreOffByDefault[] = {14,  15,  16,  17,  18,  19,  22,  27,  28,  29,  77,  82,  83,  105,
                                 106, 112, 118, 128, 129, 144, 148, 149, 156, 159, 164, 168, 179, 187};

// The number of item names of each group's table (group 39: its own two names).
const int kCoreGroupSizes[kBedCoreGroupCount] = {7, 2, 3, 1, 10, 14, 3, 5, 4, 2, 4, 2, 4, 2, 4, 2,
                                                 4, 2, 9, 5, 4,  4,  4, 6, 2, 4, 3, 6, 3, 5, 2, 3,
                                                 2, 2, 6, 5, 2,  2,  2, 2, 2, 3, 4, 8, 3, 3, 4, 0};

constexpr int kRockJudgementGroup = 39;
constexpr int kFreeInformationGroup = 47;
constexpr int kFirstHalfGroups = 24;
constexpr qint32 kCoreSectionSub = 2000;
constexpr qint32 kCoreGroupSubBase = 2001;

bool OffByDefault(int item) {
    return std::find(std::begin(kCoreOffByDefault), std::end(kCoreOffByDefault), item) != std::end(kCoreOffByDefault);
}

// The first item number of each group.
int FirstItem(int group) {
    int item = 0;
    for (int g = 0; g < group; ++g)
        item += g == kRockJudgementGroup ? 4 : kCoreGroupSizes[g];
    return item;
}

bool CodeValid(const CoreItem& c, const QString& value) {
    bool matched = false;
    for (const QString& pattern : QString::fromLatin1(c.codes).split(QLatin1Char('|')))
        matched = matched || CCheckXMLGeology::MatchesCode(value, pattern);
    if (matched && c.excluded)
        matched = !mdlAppCommon::IsInCodeList(value, QString::fromLatin1(c.excluded), QStringLiteral("#"));
    return matched;
}

}  // namespace

QStringList CCheckXMLBED::CoreItemNames(int group) {
    if (group == kRockJudgementGroup)
        return Names(55161, 2);
    if (group > kRockJudgementGroup)
        return Names(55201 + 20 * (group - 40), kCoreGroupSizes[group]);
    return Names(54381 + 20 * group, kCoreGroupSizes[group]);
}

QStringList CCheckXMLBED::RockJudgementNames() { return Names(55163, 3); }

bool CCheckXMLBED::IsAnyCoreInfoRequired() {
    bool any = false;
    for (int i = 0; i < kBedCoreItemCount; ++i) {
        const QByteArray name = "BEDCoreInfo" + QByteArray::number(i);
        if (Flag(name.constData(), OffByDefault(i) ? 0 : 1))
            any = true;
    }
    return any;
}

void CCheckXMLBED::CheckCoreValue(int item, const QString& value, QString& memory) {
    const CoreItem& c = kCoreItems[item];
    const qint32 tag = GeologyTag::BedCore;
    auto fail = [&](const char* message) { Add(tag, item, m_bedID, QString::fromUtf8(message)); };
    if (!value.isEmpty()) {
        int decimals = -1;
        switch (c.rule) {
        case C::Decimals1: decimals = 1; break;
        case C::Decimals2: decimals = 2; break;
        case C::Decimals3: decimals = 3; break;
        case C::NoDecimals: decimals = 0; break;
        default: break;
        }
        if ((c.rule == C::Number || decimals >= 0) &&
            !basXMLString::IsNumericText(value, QStringLiteral("."), QStringLiteral(".")))
            fail("半角数字以外の文字が使われています。");
        if (decimals > 0 && mdlAppCommon::CountDecimalPlaces(value) != decimals)
            fail(decimals == 1   ? "小数点以下が1桁で記入されていません。"
                 : decimals == 2 ? "小数点以下が2桁で記入されていません。"
                                 : "小数点以下が3桁で記入されていません。");
        if (decimals == 0 && mdlAppCommon::CountDecimalPlaces(value) != 0)
            fail("小数点以下が記入されています。");
        if (c.rule == C::Exponent &&
            !CCheckXMLGeology::MatchesCode(
                value, QStringLiteral("[123456789].[0123456789][0123456789]E[+-][0123456789][0123456789]")))
            fail("書式が間違っています。");
        if (c.rule == C::Code) {
            if (!CodeValid(c, value))
                fail(c.message);
            else if (c.otherCode)
                memory = value == QLatin1String(c.otherCode) ? value : QString();
        }
        if (c.rule == C::Date) {
            if (!mdlXMLDateFormat::IsHyphenDate(value)) {
                fail(c.message);
            } else if (m_kojiBeginDate > 0 && Flag("BEDCheckDate", 0) && m_kojiEndDate > 0) {
                qint32 day = 0;
                // A date of the right form that names no calendar day is a wrong form, not a date
                // outside the period; the walk goes on.
                if (!CCheckXMLDom::ReadDate(value, day))
                    fail(c.message);
                else if (day < m_kojiBeginDate || day > m_kojiEndDate)
                    fail(c.periodMessage);
            }
        }
    }
    if (c.rule == C::Dependent) {
        // The text that names an "other" code is judged once, after that code.
        if (memory != QLatin1String(c.codes))
            return;
        memory.clear();
    }
    CoreCharacters(item, value);
}

void CCheckXMLBED::CoreCharacters(int item, const QString& value) {
    qint32 mask = basXMLString::CheckMachineDependentChar(value);
    if (!m_coreInfoRequired[item])
        mdlMain::ClearBit(mask, basXMLString::kNotEntered);
    AddByMask(GeologyTag::BedCore, item, m_bedID, mask);
}

void CCheckXMLBED::CheckCoreItems(const DvXml::LegacyElement& element, const QStringList& names, int firstItem,
                                  qint32 undefinedSub, QString& memory, qint32 findingSub) {
    QVector<int> counts(names.size(), 0);
    const DvXml::LegacyChildren children = element.Children();
    for (long k = 0; !children.isNull() && k < children.Length(); ++k) {
        const DvXml::LegacyElement child = children.Item(k);
        if (IsPassedOver(child))
            continue;
        const int position = child.tagName().isEmpty() ? -1 : static_cast<int>(names.indexOf(child.tagName()));
        if (position < 0) {
            Add(GeologyTag::BedCore, undefinedSub, m_bedID, UndefinedTagText());
            continue;
        }
        ++counts[position];
        CheckCoreValue(firstItem + position, LeafText(child), memory);
    }
    for (int p = 0; p < names.size(); ++p) {
        if (counts[p] == 0 && m_coreInfoRequired[firstItem + p])
            Add(GeologyTag::BedCore, findingSub >= 0 ? findingSub : firstItem + p, m_bedID, MissingText(names[p]));
    }
    for (int p = 0; p < names.size(); ++p) {
        if (counts[p] > 1)
            Add(GeologyTag::BedCore, findingSub >= 0 ? findingSub : firstItem + p, m_bedID, DuplicateText(names[p]));
    }
}

bool CCheckXMLBED::CheckXMLDocCoreInfo(const DvXml::LegacyElement& element) {
    if (element.isNull() || element.Children().isNull()) {
        if (IsAnyCoreInfoRequired())
            Add(GeologyTag::BedFile, kCoreSectionSub, m_bedID, QStringLiteral("コア情報はありません。"));
        return true;
    }
    for (int i = 0; i < kBedCoreItemCount; ++i) {
        const QByteArray name = "BEDCoreInfo" + QByteArray::number(i);
        m_coreInfoRequired[i] = Flag(name.constData(), OffByDefault(i) ? 0 : 1);
    }
    const QStringList groupNames = Names(54321, kBedCoreGroupCount);
    QString memory;
    int soilCount = 0;
    const DvXml::LegacyChildren children = element.Children();
    for (long k = 0; k < children.Length(); ++k) {
        const DvXml::LegacyElement child = children.Item(k);
        if (IsPassedOver(child))
            continue;
        const int g = child.tagName().isEmpty() ? -1 : static_cast<int>(groupNames.indexOf(child.tagName()));
        if (g < 0) {
            Add(GeologyTag::BedFile, kCoreSectionSub, m_bedID, UndefinedTagText());
            continue;
        }
        if (g >= kFirstHalfGroups)
            continue;
        if (g == 0)
            ++soilCount;
        CheckCoreItems(child, CoreItemNames(g), FirstItem(g), kCoreGroupSubBase + g, memory);
    }
    bool anySoil = false;
    for (int i = 0; i < kCoreGroupSizes[0]; ++i)
        anySoil = anySoil || m_coreInfoRequired[i];
    if (soilCount == 0 && anySoil)
        Add(GeologyTag::BedCore, kCoreGroupSubBase, m_bedID, MissingText(groupNames[0]));
    return CheckXMLDocCoreInfo2(element);
}

bool CCheckXMLBED::CheckXMLDocCoreInfo2(const DvXml::LegacyElement& element) {
    const QStringList groupNames = Names(54321, kBedCoreGroupCount);
    const QStringList judgementNames = RockJudgementNames();
    const int judgementFirst = FirstItem(kRockJudgementGroup) + 1;
    const qint32 judgementSub = kCoreGroupSubBase + kRockJudgementGroup;
    QString memory;
    const DvXml::LegacyChildren children = element.Children();
    for (long k = 0; k < children.Length(); ++k) {
        const DvXml::LegacyElement child = children.Item(k);
        if (IsPassedOver(child))
            continue;
        const int g = child.tagName().isEmpty() ? -1 : static_cast<int>(groupNames.indexOf(child.tagName()));
        if (g < 0) {
            Add(GeologyTag::BedCore, kCoreSectionSub, m_bedID, UndefinedTagText());
            continue;
        }
        if (g < kFirstHalfGroups)
            continue;
        if (g == kFreeInformationGroup) {
            CoreCharacters(FirstItem(g), child.Text());
            continue;
        }
        if (g != kRockJudgementGroup) {
            CheckCoreItems(child, CoreItemNames(g), FirstItem(g), kCoreGroupSubBase + g, memory);
            continue;
        }
        // The rock-class table: a name, then judgements of code, symbol and explanation, whose
        // own findings go under the table's number.
        const QStringList tableNames = CoreItemNames(g);
        const int nameItem = FirstItem(g);
        int nameCount = 0, judgementCount = 0;
        const DvXml::LegacyChildren rows = child.Children();
        for (long r = 0; !rows.isNull() && r < rows.Length(); ++r) {
            const DvXml::LegacyElement row = rows.Item(r);
            if (IsPassedOver(row))
                continue;
            if (!row.tagName().isEmpty() && row.tagName() == tableNames[0]) {
                ++nameCount;
                CoreCharacters(nameItem, LeafText(row));
            } else if (!row.tagName().isEmpty() && row.tagName() == tableNames[1]) {
                ++judgementCount;
                CheckCoreItems(row, judgementNames, judgementFirst, judgementSub, memory, judgementSub);
            } else {
                Add(GeologyTag::BedCore, judgementSub, m_bedID, UndefinedTagText());
            }
        }
        if (nameCount == 0 && m_coreInfoRequired[nameItem])
            Add(GeologyTag::BedCore, nameItem, m_bedID, MissingText(tableNames[0]));
        if (judgementCount == 0 && (m_coreInfoRequired[judgementFirst] || m_coreInfoRequired[judgementFirst + 1] ||
                                    m_coreInfoRequired[judgementFirst + 2]))
            Add(GeologyTag::BedCore, judgementFirst, m_bedID, MissingText(tableNames[1]));
    }
    return true;
}

}  // namespace DvDCD2
