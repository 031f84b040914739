/*
 * Checks one test-information section of the edition 2 soil-test list by describing it as a table
 * of thirteen groups and handing that table to the inherited WalkList. The constructor loads the
 * element names, and the IsAny functions read the settings that decide whether a group must be
 * present. CheckXMLDocStListInfo joins these with the item flags in one vector, which the nodes
 * address by index. Group order is the shared key: names, required flags, part tables and the sub
 * numbers of the findings all follow it, so a change of order has to be made in all of them.
 */
#include "datacheck/geocheck/CCheckXMLStList2.h"

#include <algorithm>

namespace DvDCD2 {

namespace {

// A setting name and the value that is used for it by default.
struct GroupValue {
    const char* name;
    qint32 defaultValue;
};

// True when at least one of the settings is nonzero. The read stands to the left of the "||", so
// each setting is still read after an earlier one has turned the result on.
bool AnyOn(std::initializer_list<GroupValue> values) {
    bool any = false;
    for (const GroupValue& v : values)
        any = CCheckXMLGeology::Long(v.name, v.defaultValue) != 0 || any;
    return any;
}

// The required flags of the items (STResult0 to 66) are followed by one per group.
constexpr int kItemFlagCount = 67;
// Sizes the name, flag and part arrays alike; a new group needs an entry in each of them.
constexpr int kGroupCount = 13;
// The sample state is a group without parts: the element itself carries the value, so it is built
// as an item and not as a compound.
constexpr int kSampleStateGroup = 1;
constexpr int kConeIndexGroup = 11;
// Groups from this one on may repeat.
constexpr int kRepeatableGroupFirst = 11;

// Covers flags 0 to 7 and 14 to 18 of the location group and flag 30, the fifth grain-size item.
// These are the same items whose group settings default to 1 in IsAnyLocationInfoRequired and
// IsAnyGrainSizeRequired; keep the two in step.
bool ItemOnByDefault(int i) { return i <= 7 || (i >= 14 && i <= 18) || i == 30; }

}  // namespace

// The names come from numbered blocks, and the parts of compounds sit behind the items of their
// group: location has 14 names from 57061, then longitude from 57075, latitude from 57078 and the
// local coordinates from 57081.
CCheckXMLStList2::CCheckXMLStList2() : CCheckXMLStList(2) {
    m_testInfoGroupNames = Names(57041, kGroupCount);
    // First name number and name count by group. The sample state has size 0 and gets an empty
    // list, which keeps the later groups at their own index.
    const int firsts[kGroupCount] = {57061, 0,     57091, 57101, 57111, 57121, 57131,
                                     57141, 57151, 57161, 57171, 57181, 57191};
    const int sizes[kGroupCount] = {14, 0, 6, 7, 3, 2, 7, 2, 6, 3, 3, 2, 2};
    for (int g = 0; g < kGroupCount; ++g)
        m_groupItemNames.append(sizes[g] ? Names(firsts[g], sizes[g]) : QStringList());
    m_longitudePartNames = Names(57075, 3);
    m_latitudePartNames = Names(57078, 3);
    m_localCoordItemNames = Names(57081, 6);
    m_cbrTestItemNames = Names(57174, 4);
    m_modifiedCbrItemNames = Names(57178, 2);
    // Has to follow the loading of the group names, since it copies one of them. The base class
    // uses it to find the group whose children are matched without regard to case.
    m_coneIndexName = m_testInfoGroupNames[kConeIndexGroup];
}

// The settings stand in the order of item flags 0 to 18. Eight leading and five trailing ones
// default to 1, so the location group is required unless the settings turn it off; the six local
// coordinate values between them default to 0.
bool CCheckXMLStList2::IsAnyLocationInfoRequired() {
    return AnyOn({{"STPointName", 1},
                  {"STFolderName", 1},
                  {"STLongitude", 1},
                  {"STLatitude", 1},
                  {"STGetWay", 1},
                  {"STAccuracy", 1},
                  {"STSokutikei", 1},
                  {"STAltitude", 1},
                  {"STDefineX", 0},
                  {"STPointX", 0},
                  {"STDefineY", 0},
                  {"STPointY", 0},
                  {"STDefineZ", 0},
                  {"STPointZ", 0},
                  {"STSampleNo", 1},
                  {"STSampleRen", 1},
                  {"STSampleInfo", 1},
                  {"STUpDepth", 1},
                  {"STDownDepth", 1}});
}

// With no settings given, the result is false, because each default here is 0.
bool CCheckXMLStList2::IsAnyGeneralRequired() {
    return AnyOn({{"STWmitudo", 0},
                  {"STDmitudo", 0},
                  {"STTmitudo", 0},
                  {"STGansuihi", 0},
                  {"STKangekihi", 0},
                  {"STHouwado", 0}});
}

// STNendobun alone defaults to 1, which is enough to make the whole grain-size group required by
// default.
bool CCheckXMLStList2::IsAnyGrainSizeRequired() {
    return AnyOn({{"STIsibun", 0},
                  {"STRekibun", 0},
                  {"STSunabun", 0},
                  {"STSirutobun", 0},
                  {"STNendobun", 1},
                  {"STSaidaikei", 0},
                  {"STKintoukeisu", 0}});
}

bool CCheckXMLStList2::IsAnyConsistencyRequired() {
    return AnyOn({{"STEkiseiGenkai", 0}, {"STSoseiGenkai", 0}, {"STSoseiSisu", 0}});
}

bool CCheckXMLStList2::IsAnyClassificationRequired() { return AnyOn({{"STJibanBunrui", 0}, {"STBunruiKigou", 0}}); }

bool CCheckXMLStList2::IsAnyConsolidationRequired() {
    return AnyOn({{"STAtumituCode", 0},
                  {"STAtumituSiken", 0},
                  {"STAssyukuSisu", 0},
                  {"STAtumituOuryoku", 0},
                  {"STAssyukuKeisu", 0},
                  {"STAtumituKeisu", 0},
                  {"STAturyokuHani", 0}});
}

bool CCheckXMLStList2::IsAnyUnconfinedCompressionRequired() {
    return AnyOn({{"STItijikuTuyosa", 0}, {"STHakaiHizumi", 0}});
}

bool CCheckXMLStList2::IsAnyShearRequired() {
    return AnyOn({{"STSendanCode", 0},
                  {"STSendanJyoken", 0},
                  {"STTuyosaZen", 0},
                  {"STKakudoZen", 0},
                  {"STTuyosaYukou", 0},
                  {"STKakudoYukou", 0}});
}

bool CCheckXMLStList2::IsAnyCompactionRequired() {
    return AnyOn({{"STSimeSiken", 0}, {"STSimeMitudo", 0}, {"STSimeGansui", 0}});
}

// Takes in the values of both nested compounds, so a requirement on one part of them also makes
// the surrounding group required.
bool CCheckXMLStList2::IsAnyCBRRequired() {
    return AnyOn({{"STCBRHouhou", 0},
                  {"STCBRKaisu", 0},
                  {"STBoutyouhi", 0},
                  {"STKannyuGansui", 0},
                  {"STHeikinCBR", 0},
                  {"STSyuseiSimekatame", 0},
                  {"STSyuseiCBR", 0}});
}

bool CCheckXMLStList2::IsAnyConeIndexRequired() { return AnyOn({{"STCornKaisu", 0}, {"STCornSisu", 0}}); }

bool CCheckXMLStList2::IsAnyOtherRequired() { return AnyOn({{"STSonotaKoumoku", 0}, {"STSonotaSikenti", 0}}); }

// Builds the node tables anew for each section, then walks the section once. Findings are reported
// through Add and WalkList; the return value is true on every path and says nothing about the
// outcome.
bool CCheckXMLStList2::CheckXMLDocStListInfo(const DvXml::LegacyElement& element) {
    // In group order, like the name and part tables. These flags come from the named group
    // settings, while the single items follow the STResult flags, so the two kinds can differ.
    const bool groupRequired[kGroupCount] = {IsAnyLocationInfoRequired(),  false /* the sample state: its item flag */,
                                             IsAnyGeneralRequired(),       IsAnyGrainSizeRequired(),
                                             IsAnyConsistencyRequired(),   IsAnyClassificationRequired(),
                                             IsAnyConsolidationRequired(), IsAnyUnconfinedCompressionRequired(),
                                             IsAnyShearRequired(),         IsAnyCompactionRequired(),
                                             IsAnyCBRRequired(),           IsAnyConeIndexRequired(),
                                             IsAnyOtherRequired()};
    // A missing or childless section gives one finding for the whole section, and only if some
    // group is required. It returns before NextRecord, so such a section takes no record and no
    // number.
    if (element.isNull() || element.Children().isNull()) {
        if (std::find(std::begin(groupRequired), std::end(groupRequired), true) != std::end(groupRequired))
            Add(GeologyTag::StListTest, 0, 0, QStringLiteral("試験情報がみつかりません。"));
        return true;
    }
    ListWalk walk;
    walk.contents = Flag("STContensCheck", 1);
    // Indexes 0 to 66 are item flags; the loop below appends the thirteen group flags, so group g
    // sits at 67 + g, for example consistency (4) at 71. The nodes refer to these positions by
    // plain number.
    walk.flags = ReadFlags("STResult", kItemFlagCount, [](int i) { return ItemOnByDefault(i) ? 1 : 0; });
    for (const bool required : groupRequired)
        walk.flags.append(required);
    // Take the record before copying the count: the number carried by the findings has to be that
    // of this section's record.
    walk.record = NextRecord();
    walk.info = m_stListCount;

    using V = ValueTest;
    // The helpers below fill ValueTest by position (kind, n, message, codes, low, high), so
    // reordering its fields would silently change the tests.
    const V numeric{V::Numeric};
    // The count is exact: with n = 2, "12.30" passes, while "12.3" does not.
    auto decimals = [](int n) { return V{V::Decimals, n}; };
    // An upper limit, unlike decimals. pointNeeded stays false, so a value without a point is not
    // failed by this test; the decimals test beside it demands the digits behind the point.
    auto integer = [](int n) { return V{V::IntegerDigits, n}; };
    // The lower bound is fixed at 0. The number is rounded before the comparison, so 59.6 counts
    // as 60 and lies within 0..60.
    auto range = [](qint32 high, const char* message) { return V{V::Range, 0, message, nullptr, 0, high}; };
    auto code = [](const char* codes, const char* message) { return V{V::Code, 0, message, codes}; };
    const V noDecimals{V::NoDecimals};
    // Without a field the value is tested but has no place in the record; only the items that name
    // a CStListInfo member are stored.
    auto item = [](const QString& name, qint32 sub, int flag, QVector<V> tests = {},
                   QString CStListInfo::*field = nullptr) {
        return ListNode{name, sub, flag, std::move(tests), field};
    };
    // The node keeps flag -1, so whether it may be missing depends on partFlags, which are indexes
    // into walk.flags and not positions in parts.
    auto compound = [](const QString& name, qint32 sub, QVector<ListNode> parts, QVector<int> partFlags,
                       bool duplicates = true) {
        ListNode node{name, sub};
        node.parts = std::move(parts);
        node.partFlags = std::move(partFlags);
        node.duplicates = duplicates;
        return node;
    };
    // The consolidation and shear codes are test codes; "99999" lets the named method through.
    auto testCode = [&](const QString& name, qint32 sub, int flag, const char* message) {
        ListNode node = item(name, sub, flag, {V{V::TestCode, 0, message}});
        node.otherCode = "99999";
        return node;
    };
    // Counterpart of testCode: the item has no value test of its own, and its characters are
    // judged only when the code it waits for has been met.
    auto dependent = [&](const QString& name, qint32 sub, int flag) {
        ListNode node = item(name, sub, flag);
        node.waitsFor = "99999";
        return node;
    };

    const QStringList& lo = m_longitudePartNames;
    const QStringList& la = m_latitudePartNames;
    const QStringList& lc = m_localCoordItemNames;
    const QStringList& l = m_groupItemNames[0];
    // Six parts with consecutive numbers: k = 2 gives sub 33 and flag 10. The flags 8 to 13 recur
    // as the part flags of the compound that holds them.
    QVector<ListNode> localParts;
    for (int k = 0; k < 6; ++k)
        localParts.append(item(lc[k], 31 + k, 8 + k));
    // Sub numbers 14 to 16 belong to the nested compounds here, and the items start at 19. Degree,
    // minute and second share one flag (2 for longitude, 3 for latitude), so they are required
    // together, and sub and flag numbers do not advance in step.
    const QVector<ListNode> location = {
        item(l[0], 19, 0, {}, &CStListInfo::PTPointName),
        item(l[1], 20, 1, {}, &CStListInfo::PTFolderName),
        compound(l[2], 14,
                 {item(lo[0], 21, 2, {numeric, range(180, "経度_度の数値が異常です。")}, &CStListInfo::PTLongitudeDo),
                  item(lo[1], 22, 2, {numeric, range(60, "経度_分の数値が異常です。")}, &CStListInfo::PTLongitudeFun),
                  item(lo[2], 23, 2, {numeric, range(60, "経度_秒の数値が異常です。")}, &CStListInfo::PTLongitudeByo)},
                 {2}),
        compound(l[3], 15,
                 {item(la[0], 24, 3, {numeric, range(180, "緯度_度の数値が異常です。")}, &CStListInfo::PTLatitudeDo),
                  item(la[1], 25, 3, {numeric, range(60, "緯度_分の数値が異常です。")}, &CStListInfo::PTLatitudeFun),
                  item(la[2], 26, 3, {numeric, range(60, "緯度_秒の数値が異常です。")}, &CStListInfo::PTLatitudeByo)},
                 {3}),
        item(l[4], 27, 4, {numeric, code("01|02|03", "経緯度取得方法コードが正しくありません。")}),
        item(l[5], 28, 5, {numeric, code("0|1|2|3|4", "経緯度読取精度コードが正しくありません。")}),
        item(l[6], 29, 6, {numeric, code("0|1", "測地系コードが正しくありません。")}),
        item(l[7], 30, 7, {numeric, decimals(2)}, &CStListInfo::PTAltitude),
        compound(l[8], 16, localParts, {8, 9, 10, 11, 12, 13}),
        item(l[9], 37, 14, {}, &CStListInfo::RTSampleNumber),
        item(l[10], 38, 15, {numeric}, &CStListInfo::RTSampleNumbers),
        item(l[11], 39, 16, {numeric, code("0|1", "試料採取情報コードが正しくありません。")}),
        item(l[12], 40, 17, {numeric, decimals(2)}, &CStListInfo::RTUpDepth),
        item(l[13], 41, 18, {numeric, decimals(2)}, &CStListInfo::RTDownDepth),
    };
    const QStringList& ge = m_groupItemNames[2];
    // The two digit tests work together: integer(1) with decimals(3) accepts "2.654" but neither
    // "12.654" nor "2.65".
    const QVector<ListNode> general = {
        item(ge[0], 43, 20, {numeric, integer(1), decimals(3)}),
        item(ge[1], 44, 21, {numeric, integer(1), decimals(3)}),
        item(ge[2], 45, 22, {numeric, integer(1), decimals(3)}),
        item(ge[3], 46, 23, {numeric, integer(3), decimals(1)}),
        item(ge[4], 47, 24, {numeric, integer(2), decimals(3)}),
        item(ge[5], 48, 25, {numeric, integer(3), decimals(1)}),
    };
    const QStringList& gs = m_groupItemNames[3];
    // The first five items have only the character test, with no limit on digits. The last of
    // them, k = 4, has sub 53 and flag 30, the one item of this group that is on by default.
    QVector<ListNode> grainSize;
    for (int k = 0; k < 5; ++k)
        grainSize.append(item(gs[k], 49 + k, 26 + k, {numeric}));
    grainSize.append(item(gs[5], 54, 31, {numeric, integer(3), decimals(3)}));
    grainSize.append(item(gs[6], 55, 32, {numeric, integer(3), decimals(1)}));
    const QStringList& cs = m_groupItemNames[4];
    QVector<ListNode> consistency;
    for (int k = 0; k < 3; ++k)
        consistency.append(item(cs[k], 56 + k, 33 + k, {numeric, integer(4), decimals(1)}));
    const QStringList& cl = m_groupItemNames[5];
    const QVector<ListNode> classification = {item(cl[0], 59, 36), item(cl[1], 60, 37)};
    const QStringList& co = m_groupItemNames[6];
    // The exponent item leaves out the numeric test, which knows no "+" and would reject a value
    // such as "1.23E+02" that the exponent pattern allows.
    const QVector<ListNode> consolidation = {
        testCode(co[0], 61, 38, "圧密試験方法コードが正しくありません。"),
        dependent(co[1], 62, 39),
        item(co[2], 63, 40, {numeric, integer(1), decimals(3)}),
        item(co[3], 64, 41, {numeric, integer(4), decimals(1)}),
        item(co[4], 65, 42, {V{V::Exponent}}),
        item(co[5], 66, 43, {numeric, V{V::NoPoint}}),
        item(co[6], 67, 44),
    };
    const QStringList& un = m_groupItemNames[7];
    // Not const, unlike most of the other tables, because the loop below still changes the nodes.
    QVector<ListNode> unconfined = {item(un[0], 68, 45, {numeric, integer(4), decimals(1)}),
                                    item(un[1], 69, 46, {numeric, integer(3), decimals(1)})};
    // The two values of an unconfined compression test may repeat.
    for (ListNode& node : unconfined)
        node.duplicates = false;
    const QStringList& sh = m_groupItemNames[8];
    // Same pairing as in consolidation: the code item comes first, and the item after it depends
    // on the code "99999".
    const QVector<ListNode> shear = {
        testCode(sh[0], 70, 47, "せん断試験条件コードが正しくありません。"),
        dependent(sh[1], 71, 48),
        item(sh[2], 72, 49, {numeric, integer(4), decimals(1)}),
        item(sh[3], 73, 50, {numeric, integer(2), decimals(2)}),
        item(sh[4], 74, 51, {numeric, integer(4), decimals(1)}),
        item(sh[5], 75, 52, {numeric, integer(2), decimals(2)}),
    };
    const QStringList& cp = m_groupItemNames[9];
    const QVector<ListNode> compaction = {item(cp[0], 76, 53), item(cp[1], 77, 54, {numeric, integer(1), decimals(3)}),
                                          item(cp[2], 78, 55, {numeric, integer(3), decimals(1)})};
    const QStringList& cb = m_groupItemNames[10];
    const QStringList& ct = m_cbrTestItemNames;
    const QStringList& cm = m_modifiedCbrItemNames;
    // Both compounds may repeat, hence the final false; their subs 17 and 18 continue the compound
    // numbers of the location group. The signed test allows one character before the point without
    // a minus sign, so "0.125" and "-0.125" pass but "10.125" fails.
    const QVector<ListNode> cbr = {
        item(cb[0], 79, 56),
        compound(cb[1], 17,
                 {item(ct[0], 80, 57, {numeric, integer(2), noDecimals}),
                  item(ct[1], 81, 58, {numeric, V{V::SignedInteger}, decimals(3)}),
                  item(ct[2], 82, 59, {numeric, integer(3), decimals(1)}),
                  item(ct[3], 83, 60, {numeric, integer(3), decimals(1)})},
                 {57, 58, 59, 60}, false),
        compound(cb[2], 18,
                 {item(cm[0], 84, 61, {numeric, integer(2), noDecimals}),
                  item(cm[1], 85, 62, {numeric, integer(3), decimals(1)})},
                 {61, 62}, false),
    };
    const QStringList& cn = m_groupItemNames[11];
    const QVector<ListNode> coneIndex = {item(cn[0], 86, 63, {numeric, integer(2), noDecimals}),
                                         item(cn[1], 87, 64, {numeric, integer(4), decimals(1)})};
    const QStringList& ot = m_groupItemNames[12];
    const QVector<ListNode> other = {item(ot[0], 88, 65), item(ot[1], 89, 66)};

    // The position is the group index, so the empty entry for the sample state must stay to keep
    // the groups behind it aligned with their names and flags.
    const QVector<ListNode> groupParts[kGroupCount] = {
        location,   {},    general,    grainSize, consistency, classification, consolidation,
        unconfined, shear, compaction, cbr,       coneIndex,   other};
    QVector<ListNode> groups;
    for (int g = 0; g < kGroupCount; ++g) {
        if (g == kSampleStateGroup) {
            // Findings on the value carry sub 42, while a missing or repeated element is reported
            // under the group number 2 through missingSub. It is required by item flag 19 and not
            // by a group flag, so the entry appended for it in walk.flags goes unused.
            ListNode state = item(m_testInfoGroupNames[g], 42, 19,
                                  {numeric, code("1|2|3|4|5|6|7|8", "試料の状態コードが正しくありません。")});
            state.missingSub = g + 1;
            state.emptyPassedOver = true;
            groups.append(state);
            continue;
        }
        // No part flags are given, since a group is required by its own flag, set on the next
        // line. Repeats are reported for groups 0 to 10; cone index (11) and other (12) may occur
        // more than once.
        ListNode group = compound(m_testInfoGroupNames[g], g + 1, groupParts[g], {}, g < kRepeatableGroupFirst);
        group.flag = kItemFlagCount + g;
        groups.append(group);
    }
    WalkList(element, groups, walk);
    return true;
}

}  // namespace DvDCD2
