// The title section (標題情報) of a boring exchange data file: 14 groups of 60 items, each item
// judged by its rule, then its machine-dependent characters.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/geocheck/CCheckXMLBED.h"

#include <QByteArray>

namespace DvDCD2 {

namespace {

// Numeric, TwoDecimals, NoDecimals and Range share one test for stray characters before their own.
// OtherCode and OtherName work as a pair: the code item decides whether the name item that follows
// is judged at all.
enum class TitleRule {
    Text,
    Numeric,
    TwoDecimals,
    NoDecimals,
    Range,
    Code,
    Date,
    OtherCode,
    OtherName
};

// The fields a rule does not use keep their defaults, so the messages may be null: message is read
// for Range, Code, OtherCode and Date, periodMessage for Date alone. low and high are both inside
// the permitted range.
struct TitleItem {
    int group = 0;
    TitleRule rule = TitleRule::Text;
    bool onByDefault = true;
    const char* pattern = nullptr;  // Code and OtherCode
    const char* message = nullptr;  // the code, range or date-format message
    const char* periodMessage = nullptr;
    qint32 low = 0;
    qint32 high = 0;
};

using R = TitleRule;

// Indexed by item number, which is also the flag number and the finding's sub number.
const TitleItem kTitleItems[kBedTitleItemCount] = {
    {0, R::Text, true},
    {0, R::Text, true},
    {0, R::Code, true, "[01][0123456789]", "調査目的のコードが正しくありません。"},
    {0, R::Code, true, "[012][0123456789]", "調査対象のコードが正しくありません。"},
    {0, R::Text, true},
    {0, R::Numeric, true},
    {0, R::Numeric, true},
    {1, R::Range, true, nullptr, "経度_度の数値が異常です。", nullptr, 0, 180},
    {1, R::Range, true, nullptr, "経度_分の数値が異常です。", nullptr, 0, 60},
    {1, R::Numeric, true},
    {1, R::Range, true, nullptr, "緯度_度の数値が異常です。", nullptr, 0, 180},
    {1, R::Range, true, nullptr, "緯度_分の数値が異常です。", nullptr, 0, 60},
    {1, R::Numeric, true},
    {1, R::Code, true, "0[123]", "取得方法コードが正しくありません。"},
    {1, R::Code, true, "[01234]", "読取精度コードが正しくありません。"},
    {1, R::Code, true, "[01]", "測地系コードが正しくありません。"},
    {2, R::Text, true},
    {2, R::Text, true},
    {2, R::Text, true},
    {2, R::Text, true},
    {2, R::Text, true},
    {2, R::Text, true},
    {3, R::Text, true},
    {3, R::Numeric, true},
    {3, R::Numeric, true},
    {3, R::Numeric, true},
    {4, R::Text, true},
    {4, R::Numeric, true},
    {5, R::Date, true, nullptr, "開始年月日の書式が間違っています。", "開始年月日が履行期間内に収まっていません。"},
    {5, R::Date, true, nullptr, "終了年月日の書式が間違っています。", "終了年月日が履行期間内に収まっていません。"},
    {6, R::Text, true},
    {6, R::Text, true},
    {6, R::Text, true},
    {6, R::Text, true},
    {6, R::Text, true},
    {6, R::Text, true},
    {7, R::TwoDecimals, true},
    {7, R::TwoDecimals, true},
    {7, R::Code, true, "[1239]", "柱状図様式コードが正しくありません。"},
    {7, R::TwoDecimals, false},
    {7, R::TwoDecimals, false},
    {7, R::TwoDecimals, true},
    {8, R::Text, true},
    {8, R::NoDecimals, false},
    {8, R::Code, false, "[1239]", "掘削方法コードが正しくありません。"},
    {9, R::Text, true},
    {9, R::NoDecimals, false},
    {9, R::Text, false},
    {10, R::OtherCode, true, "[123459]", "ハンマー落下用具コードが正しくありません。"},
    {10, R::OtherName, true},
    {11, R::OtherCode, true, "[129]", "N値記録用具コードが正しくありません。"},
    {11, R::OtherName, true},
    {12, R::Text, true},
    {12, R::NoDecimals, false},
    {12, R::Text, false},
    {13, R::Code, true, "0[1234]", "櫓種類コードが正しくありません。"},
    {13, R::Text, true},
    {13, R::Text, true},
    {13, R::Text, true},
    {13, R::Text, true},
};

// The first item of each group, and one past the last.
const int kGroupFirst[kBedTitleGroupCount + 1] = {0, 7, 16, 22, 26, 28, 30, 36, 42, 45, 48, 50, 52, 55, 60};

// Codes a code item accepts beyond its pattern.
bool CodeAccepted(int item, const QString& value) {
    // This narrows the pattern, since the caller wants both tests to pass. The pattern of item 2
    // admits 00 to 19, so 01 to 19 remain.
    if (item == 2)
        return value != QLatin1String("00");
    // The pattern of item 3 admits 00 to 29; taking out 00 and 22 to 29 leaves 01 to 21.
    if (item == 3)
        return value != QLatin1String("00") &&
               !mdlAppCommon::IsInCodeList(value, QStringLiteral("22#23#24#25#26#27#28#29"), QStringLiteral("#"));
    return true;
}

}  // namespace

// Name blocks start 20 apart and take their length from kGroupFirst: group 1 starts at 54061 and
// has 16 - 7 = 9 names. The group must be 0 to 13, because group + 1 is also used as an index.
QStringList CCheckXMLBED::TitleItemNames(int group) {
    return Names(54041 + 20 * group, kGroupFirst[group + 1] - kGroupFirst[group]);
}

// Returns true on every path: bad content is filed through Add and does not stop the walk of the
// file.
bool CCheckXMLBED::CheckXMLDocHyoudaiInfo(const DvXml::LegacyElement& element) {
    if (element.isNull() || element.Children().isNull()) {
        Add(GeologyTag::BedFile, kBedSectionSub, m_bedID, QStringLiteral("標題情報はありません。"));
        return true;
    }
    // The settings are read once here, because both the value rules and the tests for missing
    // items and groups need them. Item 39, for example, reads BEDHyoudaiInfo39 with 0 as its
    // default.
    bool required[kBedTitleItemCount];
    for (int i = 0; i < kBedTitleItemCount; ++i) {
        const QByteArray name = "BEDHyoudaiInfo" + QByteArray::number(i);
        required[i] = Flag(name.constData(), kTitleItems[i].onByDefault ? 1 : 0);
    }
    const bool dateSwitch = Flag("BEDCheckDate", 0);
    const qint32 tag = GeologyTag::BedTitle;
    // Holds "9" between an OtherCode item and its OtherName item. It lives outside the group loop,
    // so both pairs (48 with 49, 50 with 51) share it and it outlasts a group element.
    QString marker;

    auto rule = [&](int item, const QString& value) {
        const TitleItem& t = kTitleItems[item];
        auto fail = [&](const QString& message) { Add(tag, item, m_bedID, message); };
        const bool numeric =
            t.rule == R::Numeric || t.rule == R::TwoDecimals || t.rule == R::NoDecimals || t.rule == R::Range;
        // Empty text skips the value rules; whether it counts as not entered is settled by the
        // character mask below.
        if (!value.isEmpty()) {
            // A failure here does not end the judgement, so one value can also get the finding of
            // its own rule.
            if (numeric && !basXMLString::IsNumericText(value, QStringLiteral("."), QStringLiteral(".")))
                fail(QStringLiteral("半角数字以外の文字が使われています。"));
            switch (t.rule) {
            case R::TwoDecimals:
                if (mdlAppCommon::CountDecimalPlaces(value) != 2)
                    fail(QStringLiteral("小数点以下が2桁で記入されていません。"));
                break;
            case R::NoDecimals:
                if (mdlAppCommon::CountDecimalPlaces(value) != 0)
                    fail(QStringLiteral("小数点以下が記入されています。"));
                break;
            case R::Range: {
                double number = 0;
                // Text that cannot be read as a number gets no range finding; the character test
                // above has already judged it.
                if (ReadNumber(value, number)) {
                    qint32 whole = 0;
                    // Both bounds pass: for item 8, with 0 to 60, a whole number of 60 is accepted
                    // and 61 is filed.
                    if (!ToWholeNumber(number, whole) || whole < t.low || whole > t.high)
                        fail(QString::fromUtf8(t.message));
                }
                break;
            }
            case R::Code:
            case R::OtherCode:
                if (!MatchesCode(value, QString::fromLatin1(t.pattern)) || !CodeAccepted(item, value)) {
                    fail(QString::fromUtf8(t.message));
                } else if (t.rule == R::OtherCode) {
                    // An accepted code other than "9" empties the marker, so the name item after
                    // it is passed over. A rejected code leaves the marker as it was.
                    marker = value == QLatin1String("9") ? value : QString();
                }
                break;
            case R::Date:
                if (!mdlXMLDateFormat::IsHyphenDate(value)) {
                    fail(QString::fromUtf8(t.message));
                } else if (m_kojiBeginDate > 0 && dateSwitch && m_kojiEndDate > 0) {
                    // The period is tested only with the switch on and both ends set above 0. The
                    // first and last day of the period count as inside.
                    qint32 day = 0;
                    // A date of the right form that names no calendar day is a wrong form, not a
                    // date outside the period; the walk goes on.
                    if (!CCheckXMLDom::ReadDate(value, day))
                        fail(QString::fromUtf8(t.message));
                    else if (day < m_kojiBeginDate || day > m_kojiEndDate)
                        fail(QString::fromUtf8(t.periodMessage));
                }
                break;
            default: break;
            }
        }
        if (t.rule == R::OtherName) {
            // The name of an "other" tool is judged once, after its code said "other".
            if (marker != QLatin1String("9"))
                return;
            // With item 48 at "9", the first item 49 is judged and uses up the marker. A second
            // item 49 then skips its character tests but is still counted as a repeat.
            marker.clear();
        }
        qint32 mask = basXMLString::CheckMachineDependentChar(value);
        // An optional item may be empty, so only the not-entered bit is dropped; the other
        // character findings stay for optional items too.
        if (!required[item])
            mdlMain::ClearBit(mask, basXMLString::kNotEntered);
        AddByMask(tag, item, m_bedID, mask);
    };

    const QStringList groupNames = Names(54011, kBedTitleGroupCount);
    int groupCounts[kBedTitleGroupCount] = {};
    const DvXml::LegacyChildren groups = element.Children();
    for (long k = 0; k < groups.Length(); ++k) {
        const DvXml::LegacyElement group = groups.Item(k);
        if (IsPassedOver(group))
            continue;
        // An empty tag name is set to -1 by hand, since a search for it would match an empty entry
        // in the name list.
        const int g = group.tagName().isEmpty() ? -1 : static_cast<int>(groupNames.indexOf(group.tagName()));
        if (g < 0) {
            Add(GeologyTag::BedFile, kBedSectionSub, m_bedID, UndefinedTagText());
            continue;
        }
        ++groupCounts[g];
        const int first = kGroupFirst[g];
        const QStringList itemNames = TitleItemNames(g);
        // Counted afresh for each group element: an item given once in each of two equal groups is
        // no repeated item, but the group is reported as repeated.
        QVector<int> counts(itemNames.size(), 0);
        const DvXml::LegacyChildren items = group.Children();
        // A group with no children skips this loop and so has all its required items reported as
        // missing below.
        for (long j = 0; !items.isNull() && j < items.Length(); ++j) {
            const DvXml::LegacyElement item = items.Item(j);
            if (IsPassedOver(item))
                continue;
            const int position = item.tagName().isEmpty() ? -1 : static_cast<int>(itemNames.indexOf(item.tagName()));
            if (position < 0) {
                // An unknown item is filed under its group's number, 1001 + 4 = 1005 for group 4,
                // as it has no item number of its own.
                Add(tag, kBedGroupSubBase + g, m_bedID, UndefinedTagText());
                continue;
            }
            ++counts[position];
            // The place within the group becomes the overall item number: position 1 in group 3 is
            // 22 + 1 = 23, which selects the rule, the setting and the sub number.
            rule(first + position, LeafText(item));
        }
        // An item that is present but empty has a count of 1, so it is not missing here; the
        // character mask reports it.
        for (int p = 0; p < itemNames.size(); ++p) {
            if (counts[p] == 0 && required[first + p])
                Add(tag, first + p, m_bedID, MissingText(itemNames[p]));
        }
        for (int p = 0; p < itemNames.size(); ++p) {
            if (counts[p] > 1)
                Add(tag, first + p, m_bedID, DuplicateText(itemNames[p]));
        }
    }
    for (int g = 0; g < kBedTitleGroupCount; ++g) {
        // The local coordinates and the harbour codes are never missing.
        if (groupCounts[g] != 0 || g == 2 || g == 13)
            continue;
        // A group is missed only if at least one of its items is required. Group 8 (items 42 to
        // 44) is by default reported because of item 42 alone; with that switched off too, its
        // absence is accepted.
        bool any = false;
        for (int i = kGroupFirst[g]; i < kGroupFirst[g + 1]; ++i)
            any = any || required[i];
        if (any)
            Add(tag, kBedGroupSubBase + g, m_bedID, MissingText(groupNames[g]));
    }
    for (int g = 0; g < kBedTitleGroupCount; ++g) {
        if (groupCounts[g] > 1)
            Add(tag, kBedGroupSubBase + g, m_bedID, DuplicateText(groupNames[g]));
    }
    return true;
}

}  // namespace DvDCD2
