/*
 * Judges a soil test result list: its title block, its test records and its comment. For a test
 * record, CheckXMLDocStListInfo lays out the expected elements as a table of nodes, and WalkList
 * matches the XML to it, calling itself for a node with parts and CheckListValue for a leaf. One
 * ListWalk goes through the whole record with the required flags, the record to fill, its number
 * and the last "other" code, so the document order of a code and its text matters. Findings go out
 * through Add; the section methods return true even when they report something.
 */
#include "datacheck/geocheck/CCheckXMLStList.h"

#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/engine/mdlXMLFileName.h"

#include <QByteArray>

namespace DvDCD2 {

namespace {

// The point items' flags follow the 43 result flags.
constexpr int kPointFlagBase = 43;

// The required flags of the nine point items (all on when not stored).
QVector<bool> PointFlags() {
    // The order has to follow m_pointInfoNames: point item k is looked up at flag 43 + k, so
    // STAltitude, the last with k = 8, answers for flag 51.
    QVector<bool> flags;
    for (const char* name : {"STFolderName", "STPointName", "STLongitude_Do", "STLongitude_Fun", "STLongitude_Byo",
                             "STLatitude_Do", "STLatitude_Fun", "STLatitude_Byo", "STAltitude"})
        flags.append(CCheckXMLGeology::Flag(name, 1));
    return flags;
}

}  // namespace

CCheckXMLStList::CCheckXMLStList() : CCheckXMLStList(1) {}

CCheckXMLStList::CCheckXMLStList(int edition) : m_edition(edition) {
    // The list sizes are limits for later code: the title walk accepts just the names loaded here,
    // three or five, and the test table indexes nine point and 43 result names, which are loaded
    // for edition 1 alone.
    if (edition == 1) {
        m_sectionNames = Names(57801, 3);
        m_titleItemNames = Names(57821, 3);
        m_testInfoNames = Names(57841, 2);
        m_pointInfoNames = Names(57861, 9);
        m_testResultNames = Names(57881, 43);
    } else {
        m_sectionNames = Names(57001, 3);
        m_titleItemNames = Names(57021, 5);
    }
}

QString CCheckXMLStList::ExpectedVersion(bool& known) const {
    known = true;
    return m_edition == 1 ? QStringLiteral("1.00") : QStringLiteral("2.00");
}

QList<CCheckXMLGeology::Section> CCheckXMLStList::Sections() {
    return {{m_sectionNames[0], [this](const DvXml::LegacyElement& e) { return CheckXMLDocHyoudaiInfo(e); }},
            {m_sectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocStListInfo(e); }},
            {m_sectionNames[2], [this](const DvXml::LegacyElement& e) { return CheckXMLDocComment(e); }}};
}

// The title must occur exactly once and the test section at least once, with repeats allowed; an
// absent comment counts only when STComment is on.
void CCheckXMLStList::SectionTests(const QHash<QString, int>& counts) {
    const int titles = counts.value(m_sectionNames[0]);
    if (titles == 0)
        Add(GeologyTag::StListTitle, 0, 0, MissingText(m_sectionNames[0]));
    else if (titles > 1)
        Add(GeologyTag::StListTitle, 0, 0, DuplicateText(m_sectionNames[0]));
    if (counts.value(m_sectionNames[1]) == 0)
        Add(GeologyTag::StListTest, 0, 0, MissingText(m_sectionNames[1]));
    if (counts.value(m_sectionNames[2]) == 0 && Flag("STComment", 0))
        Add(GeologyTag::StListComment, 0, 0, MissingText(m_sectionNames[2]));
}

bool CCheckXMLStList::CheckXMLDocHyoudaiInfo(const DvXml::LegacyElement& element) {
    const qint32 tag = GeologyTag::StListTitle;
    if (element.isNull() || element.Children().isNull()) {
        Add(tag, 0, 0,
            m_edition == 1 ? QStringLiteral("標題情報はありません。") : QStringLiteral("標題情報が見つかりません。"));
        return true;
    }
    const bool contents = Flag("STContensCheck", 1);
    const bool dateCheck = Flag("STDateCheck", 0);
    const bool required[5] = {Flag("STName", 1), Flag("STDate", 1), Flag("STTantouName", 1), Flag("STGyosyaName", 1),
                              Flag("STOrderName", 1)};
    QVector<int> counts(m_titleItemNames.size(), 0);
    const DvXml::LegacyChildren children = element.Children();
    for (long i = 0; i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (IsPassedOver(child))
            continue;
        const int position =
            child.tagName().isEmpty() ? -1 : static_cast<int>(m_titleItemNames.indexOf(child.tagName()));
        if (position < 0) {
            Add(tag, 0, 0, UndefinedTagText());
            continue;
        }
        ++counts[position];
        const QString value = LeafText(child);
        const qint32 sub = position + 1;
        // An empty date skips the form test; whether it may be empty is settled by the character
        // test below.
        if (position == 1 && !value.isEmpty()) {
            if (!mdlXMLDateFormat::IsHyphenDate(value)) {
                Add(tag, sub, 0, QStringLiteral("整理年月日の書式が間違っています。"));
            } else if (dateCheck && m_kojiBeginDate > 0 && m_kojiEndDate > 0) {
                qint32 day = 0;
                // A date of the right form that names no calendar day is a wrong form; the walk goes on.
                if (!CCheckXMLDom::ReadDate(value, day))
                    Add(tag, sub, 0, QStringLiteral("整理年月日の書式が間違っています。"));
                else if (day < m_kojiBeginDate || day > m_kojiEndDate)
                    Add(tag, sub, 0, QStringLiteral("整理年月日が履行期間内に収まっていません。"));
            }
        }
        // A required item is tested even with STContensCheck off. For an optional one the
        // not-entered bit is cleared first, so an empty text goes unreported while bad characters
        // still count.
        if (contents || required[position]) {
            qint32 mask = basXMLString::CheckMachineDependentChar(value);
            if (!required[position])
                mdlMain::ClearBit(mask, basXMLString::kNotEntered);
            AddByMask(tag, sub, 0, mask);
        }
    }
    for (int p = 0; p < counts.size(); ++p) {
        // The period test needs a date, so with STDateCheck on an absent date element is missing
        // even if STDate is off.
        const bool missing = p == 1 ? required[1] || dateCheck : required[p];
        if (counts[p] == 0 && missing)
            Add(tag, 0, 0, MissingText(m_titleItemNames[p]));
    }
    for (int p = 0; p < counts.size(); ++p) {
        if (counts[p] > 1)
            Add(tag, 0, 0, DuplicateText(m_titleItemNames[p]));
    }
    return true;
}

bool CCheckXMLStList::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    // The comment of a result list is judged for machine-dependent characters and emptiness only.
    const qint32 tag = GeologyTag::StListComment;
    const bool required = Flag("STComment", 0);
    if (!element.isNull() && !element.Children().isNull()) {
        if (Flag("SSContensCheck", 1) || required) {
            qint32 mask = basXMLString::CheckMachineDependentChar(element.Text());
            if (!required)
                mdlMain::ClearBit(mask, basXMLString::kNotEntered);
            AddByMask(tag, 1, 0, mask);
        }
    } else if (required) {
        Add(tag, 0, 0,
            m_edition == 1 ? QStringLiteral("コメントはありません。") : QStringLiteral("コメントが見つかりません。"));
    }
    return true;
}

// The count rises even if Add gives no record, so m_stListCount stays the ordinal of the test
// being walked; CheckXMLDocStListInfo reads it right after this call. When Add returns null, a
// spare record outside the list takes the values.
std::shared_ptr<CStListInfo> CCheckXMLStList::NextRecord() {
    ++m_stListCount;
    auto added = m_stListInfoDts->Add(m_stListCount);
    return added ? added : std::make_shared<CStListInfo>();
}

// Builds the stored names by number: prefix STResult with count 43 reads STResult0 to STResult42.
// The default is asked per index because it can differ within one group.
QVector<bool> CCheckXMLStList::ReadFlags(const char* prefix, int count, const std::function<qint32(int)>& defaultOf) {
    QVector<bool> flags(count, false);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(i);
        flags[i] = Flag(name.constData(), defaultOf(i));
    }
    return flags;
}

// A leaf follows its own flag; a node with a negative flag is judged by its parts and is required
// as soon as one of them is. Flag numbers beyond the list read as off.
bool CCheckXMLStList::Required(const ListNode& node, const ListWalk& walk) const {
    if (node.flag >= 0)
        return walk.flags.value(node.flag);
    for (const int flag : node.partFlags) {
        if (walk.flags.value(flag))
            return true;
    }
    return false;
}

// Empty values come here too: an empty required item is reported through the not-entered bit,
// which is cleared for an optional one.
void CCheckXMLStList::ListCharacters(qint32 sub, bool required, const QString& value, ListWalk& walk) {
    if (!walk.contents && !required)
        return;
    qint32 mask = basXMLString::CheckMachineDependentChar(value);
    if (!required)
        mdlMain::ClearBit(mask, basXMLString::kNotEntered);
    AddByMask(GeologyTag::StListTest, sub, walk.info, mask);
}

void CCheckXMLStList::CheckListValue(const ListNode& node, const QString& value, ListWalk& walk) {
    if (node.field && walk.record)
        (*walk.record).*node.field = value;
    if (node.emptyPassedOver && value.isEmpty())
        return;
    if (node.waitsFor) {
        // A text that names an "other" code is judged once, after that code.
        if (walk.memory != QLatin1String(node.waitsFor))
            return;
        // Emptied so that a second text is not judged against the same code. With result 21 at 9
        // the memory holds 9, item 22 is tested and the memory empties; with 21 at 1 item 22 stays
        // untested.
        walk.memory.clear();
        ListCharacters(node.sub, Required(node, walk), value, walk);
        return;
    }
    bool valid = true;
    if (!value.isEmpty()) {
        // Equals the number of characters before the last point, a minus sign included, or -1
        // without a point; the digit tests below compare against it.
        const int lastPoint = static_cast<int>(value.lastIndexOf(QLatin1Char('.')));
        // The loop does not stop at a failure, so one value can bring several findings: 12.5 for
        // result 3 fails both the one-digit and the three-decimals test.
        for (const ValueTest& t : node.tests) {
            bool passed = true;
            QString message = t.message ? QString::fromUtf8(t.message) : QString();
            switch (t.kind) {
            case ValueTest::Numeric:
                passed = basXMLString::IsNumericText(value, QStringLiteral("."), QStringLiteral("."));
                message = QStringLiteral("半角数字以外の文字が使われています。");
                break;
            case ValueTest::Decimals:
                passed = mdlAppCommon::CountDecimalPlaces(value) == t.n;
                message = QStringLiteral("小数点以下が%1桁で記入されていません。").arg(t.n);
                break;
            case ValueTest::NoDecimals:
                passed = mdlAppCommon::CountDecimalPlaces(value) == 0;
                message = QStringLiteral("小数点以下が入力されています。");
                break;
            case ValueTest::NoPoint:
                passed = lastPoint < 0;
                message = QStringLiteral("小数点以下が記入されています。整数を記入して下さい・");
                break;
            case ValueTest::IntegerDigits:
                // With n = 3 and a point needed, 123.4 and 1.5 pass, 1234.5 fails by its four
                // places and 123 fails for want of a point.
                passed = lastPoint < 0 ? !t.pointNeeded : lastPoint <= t.n;
                message = QStringLiteral("整数部の桁数が正しくありません。");
                break;
            case ValueTest::OneInteger: passed = lastPoint == 1; break;
            case ValueTest::SignedInteger:
                // A minus sign earns one extra place: -1.5 passes with its point at position 2,
                // while 12.5 fails with the same position. A value without a point passes.
                passed = lastPoint < 0 || lastPoint <= (value.startsWith(QLatin1Char('-')) ? 2 : 1);
                message = QStringLiteral("整数部の桁数が正しくありません。");
                break;
            case ValueTest::Range: {
                double number = 0;
                qint32 whole = 0;
                // Text that cannot be read as a number passes here and is left to the Numeric
                // test, but a number that ToWholeNumber cannot convert fails. Both bounds are
                // included, so 60 is accepted for minutes.
                passed =
                    !ReadNumber(value, number) || (ToWholeNumber(number, whole) && whole >= t.low && whole <= t.high);
                break;
            }
            case ValueTest::Exponent:
                passed = mdlXMLFileName::IsExponentNumber(value);
                message = QStringLiteral("書式が間違っています。");
                break;
            case ValueTest::Code:
                passed = false;
                for (const QString& pattern : QString::fromLatin1(t.codes).split(QLatin1Char('|')))
                    passed = passed || MatchesCode(value, pattern);
                break;
            case ValueTest::TestCode:
                passed = value == QLatin1String("99999") || mdlAppCommon::GetDataSheetKind(value) >= 0;
                break;
            }
            if (!passed) {
                valid = false;
                Add(GeologyTag::StListTest, node.sub, walk.info, message);
            }
        }
        // A rejected or empty code leaves the memory as it was; an accepted one either sets it or,
        // when it is not the "other" code, empties it.
        if (node.otherCode && valid)
            walk.memory = value == QLatin1String(node.otherCode) ? value : QString();
    }
    ListCharacters(node.sub, Required(node, walk), value, walk);
}

void CCheckXMLStList::WalkList(const DvXml::LegacyElement& element, const QVector<ListNode>& nodes, ListWalk& walk,
                               bool lowerCase) {
    QVector<int> counts(nodes.size(), 0);
    const DvXml::LegacyChildren children = element.Children();
    // Null children give the loop no turns, but the missing test below still runs, so an empty
    // group reports its required parts.
    for (long i = 0; !children.isNull() && i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (IsPassedOver(child))
            continue;
        const QString name = lowerCase ? child.tagName().toLower() : child.tagName();
        int position = -1;
        for (int n = 0; !name.isEmpty() && n < nodes.size(); ++n) {
            if ((lowerCase ? nodes[n].name.toLower() : nodes[n].name) == name) {
                position = n;
                break;
            }
        }
        if (position < 0) {
            Add(GeologyTag::StListTest, 0, walk.info, UndefinedTagText());
            continue;
        }
        ++counts[position];
        const ListNode& node = nodes[position];
        // Parts share the same walk, hence the same flags, record number and code memory. An
        // undefined element never gets this far, so nothing inside it is examined.
        if (!node.parts.isEmpty())
            WalkList(child, node.parts, walk, !m_coneIndexName.isEmpty() && node.name == m_coneIndexName);
        else
            CheckListValue(node, LeafText(child), walk);
    }
    // Absence is certain only after all children are seen. An absent group yields one finding for
    // itself and none for its parts, because parts are counted only inside a group that is
    // present.
    for (int n = 0; n < nodes.size(); ++n) {
        const qint32 sub = nodes[n].missingSub ? nodes[n].missingSub : nodes[n].sub;
        if (counts[n] == 0 && !nodes[n].name.isEmpty() && Required(nodes[n], walk))
            Add(GeologyTag::StListTest, sub, walk.info, MissingText(nodes[n].name));
    }
    for (int n = 0; n < nodes.size(); ++n) {
        const qint32 sub = nodes[n].missingSub ? nodes[n].missingSub : nodes[n].sub;
        if (counts[n] > 1 && nodes[n].duplicates)
            Add(GeologyTag::StListTest, sub, walk.info, DuplicateText(nodes[n].name));
    }
}

bool CCheckXMLStList::IsAnyPointInfoRequired() const { return PointFlags().contains(true); }

// The defaults, on for results 0 to 2 and off for the rest, have to match those in
// CheckXMLDocStListInfo.
bool CCheckXMLStList::IsAnyTestResultRequired() const {
    return ReadFlags("STResult", 43, [](int i) { return i <= 2 ? 1 : 0; }).contains(true);
}

bool CCheckXMLStList::CheckXMLDocStListInfo(const DvXml::LegacyElement& element) {
    if (element.isNull() || element.Children().isNull()) {
        // An empty test takes no record number, and the result flags alone decide whether it is a
        // finding.
        if (IsAnyTestResultRequired())
            Add(GeologyTag::StListTest, 0, 0, QStringLiteral("試験情報はありません。"));
        return true;
    }
    ListWalk walk;
    walk.contents = Flag("STContensCheck", 1);
    walk.flags = ReadFlags("STResult", 43, [](int i) { return i <= 2 ? 1 : 0; });
    // Results must come first: they fill 0 to 42, and the point flags then land at 43 to 51, where
    // kPointFlagBase looks for them.
    walk.flags += PointFlags();
    walk.record = NextRecord();
    walk.info = m_stListCount;

    using V = ValueTest;
    const V numeric{V::Numeric};
    auto decimals = [](int n) { return V{V::Decimals, n}; };
    auto integer = [](int n) { return V{V::IntegerDigits, n, nullptr, nullptr, 0, 0, true}; };
    auto range = [](qint32 high, const char* message) { return V{V::Range, 0, message, nullptr, 0, high}; };
    const QStringList& p = m_pointInfoNames;
    // Findings number the two groups 1 and 2, the point items 3 to 11 and the results from 12 on,
    // so no two share a number; k = 8 gives item 11 and flag 51.
    auto point = [&](int k, QVector<V> tests, QString CStListInfo::*field) {
        return ListNode{p[k], 3 + k, kPointFlagBase + k, std::move(tests), field};
    };
    const QVector<ListNode> pointNodes = {
        point(0, {}, &CStListInfo::PTFolderName),
        point(1, {}, &CStListInfo::PTPointName),
        point(2, {numeric, range(180, "経度_度の数値が異常です。")}, &CStListInfo::PTLongitudeDo),
        point(3, {numeric, range(60, "経度_分の数値が異常です。")}, &CStListInfo::PTLongitudeFun),
        point(4, {numeric, range(60, "経度_秒の数値が異常です。")}, &CStListInfo::PTLongitudeByo),
        point(5, {numeric, range(180, "緯度＿度の数値が異常です。")}, &CStListInfo::PTLatitudeDo),
        point(6, {numeric, range(60, "緯度＿分の数値が異常です。")}, &CStListInfo::PTLatitudeFun),
        point(7, {numeric, range(60, "緯度＿秒の数値が異常です。")}, &CStListInfo::PTLatitudeByo),
        point(8, {numeric, decimals(2)}, &CStListInfo::PTAltitude),
    };
    const QStringList& r = m_testResultNames;
    // The index i chooses name, item number and flag together, so result 42 becomes item 54.
    // Without a field the value is tested but not kept, as for all results after the first three.
    auto result = [&](int i, QVector<V> tests = {}, QString CStListInfo::*field = nullptr) {
        return ListNode{r[i], 12 + i, i, std::move(tests), field};
    };
    const V oneInteger{V::OneInteger, 0, "整数部の桁数が正しくありません。"};
    QVector<ListNode> resultNodes = {
        result(0, {}, &CStListInfo::RTSampleNumber),
        result(1, {numeric, decimals(2)}, &CStListInfo::RTUpDepth),
        result(2, {numeric, decimals(2)}, &CStListInfo::RTDownDepth),
        result(3, {numeric, oneInteger, decimals(3)}),
        result(4, {numeric, oneInteger, decimals(3)}),
        result(5, {numeric, V{V::OneInteger, 0, "整数部が1桁で記入されていません。"}, decimals(3)}),
        result(6, {numeric, integer(3), decimals(1)}),
        result(7, {numeric, integer(2), decimals(3)}),
    };
    for (int i = 8; i <= 13; ++i)
        resultNodes.append(result(i, {numeric, integer(3), decimals(1)}));
    resultNodes.append(result(14, {numeric, integer(3), decimals(3)}));
    resultNodes.append(result(15, {numeric, integer(3), decimals(1)}));
    for (int i = 16; i <= 18; ++i)
        resultNodes.append(result(i, {numeric, integer(4), decimals(1)}));
    resultNodes.append(result(19));
    resultNodes.append(result(20));
    ListNode consolidationCode = result(21, {V{V::Code, 0, "圧密試験方法コードが正しくありません。", "1|2|9"}});
    // Links results 21 and 22: this code has to equal waitsFor of the next node, or the text would
    // never be judged.
    consolidationCode.otherCode = "9";
    resultNodes.append(consolidationCode);
    ListNode consolidationMethod = result(22);
    consolidationMethod.waitsFor = "9";
    resultNodes.append(consolidationMethod);
    resultNodes.append(result(23, {numeric, integer(1), decimals(3)}));
    resultNodes.append(result(24, {numeric, integer(4), decimals(1)}));
    resultNodes.append(result(25, {V{V::Exponent}}));
    resultNodes.append(result(26, {numeric, V{V::NoPoint}}));
    resultNodes.append(result(27));
    for (int i = 28; i <= 31; ++i)
        resultNodes.append(result(i, {numeric, integer(4), decimals(1)}));
    for (int i = 32; i <= 35; ++i)
        resultNodes.append(result(i, {numeric, integer(3), decimals(1)}));
    ListNode shearCode = result(36, {V{V::Code, 0, "せん断試験条件コードが正しくありません。", "99|[01][0123456789]"}});
    // Differs from the 9 of the consolidation pair, which keeps the two pairs apart although they
    // share one memory in the walk.
    shearCode.otherCode = "99";
    resultNodes.append(shearCode);
    ListNode shearCondition = result(37);
    shearCondition.waitsFor = "99";
    resultNodes.append(shearCondition);
    resultNodes.append(result(38, {numeric, integer(4), decimals(1)}));
    resultNodes.append(result(39, {numeric, integer(2), decimals(2)}));
    resultNodes.append(result(40, {numeric, integer(4), decimals(1)}));
    resultNodes.append(result(41, {numeric, integer(2), decimals(2)}));
    resultNodes.append(result(42, {V{V::Code, 0, "試料状態コードが正しくありません。", "[12345678]"}}));

    ListNode pointGroup{m_testInfoNames[0], 1};
    pointGroup.parts = pointNodes;
    // Required() reads these for the group: with one of the flags 43 to 51 on, an absent group is
    // a finding.
    for (int k = 0; k < 9; ++k)
        pointGroup.partFlags.append(kPointFlagBase + k);
    ListNode resultGroup{m_testInfoNames[1], 2};
    resultGroup.parts = resultNodes;
    for (int i = 0; i < 43; ++i)
        resultGroup.partFlags.append(i);
    WalkList(element, {pointGroup, resultGroup}, walk);
    return true;
}

}  // namespace DvDCD2
