// The core section of a boring exchange data file: the value rules by item, the other-code memory
// of each half, the rock-class table, the section frame and the order of the two halves.
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLBED.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

using namespace GeoTest;

namespace {

// The list is built on the first call and then shared. The tests address groups by their index in
// it, so Groups()[39] is the rock-class table and Groups()[47] the free information.
const QStringList& Groups() {
    static const QStringList names = CCheckXMLGeology::Names(54321, kBedCoreGroupCount);
    return names;
}

// A group element holding the given items by position ("" positions are left out).
QString Group(int g, const QMap<int, QString>& items) {
    const QStringList names = CCheckXMLBED::CoreItemNames(g);
    QString xml = "<" + Groups()[g] + ">";
    // QMap walks its keys in ascending order, so items come out by position however the caller
    // lists them. A position missing from the map gets no element, while one mapped to "" gets an
    // empty element.
    for (auto it = items.begin(); it != items.end(); ++it)
        xml += "<" + names[it.key()] + ">" + it.value() + "</" + names[it.key()] + ">";
    return xml + "</" + Groups()[g] + ">";
}

// The title section is a stub, there only so that the core section has one before it. Leaving
// begin and end at 0 means no work period.
BedRun RunCore(const QString& core, qint32 begin = 0, qint32 end = 0) {
    return RunBedFile(QStringLiteral("<標題情報><x/></標題情報><コア情報>") + core + QStringLiteral("</コア情報>"),
                      begin, end);
}

// Keeps 76/ lines (core groups and items) and 74/2000/ lines (the section itself), so what the
// stub title provokes under 75/ and 74/1000/ stays out of the comparisons. The order of the lines
// is kept, and the tests depend on it.
QStringList CoreLines(const BedRun& run) {
    QStringList out;
    for (const QString& line : run.lines)
        if (line.startsWith("76/") || line.startsWith("74/2000/"))
            out.append(line);
    return out;
}

QString Bit(qint32 bit) { return basXMLString::GetErrorMessage(bit); }

class BedCore : public GeoFixture {
protected:
    void SetUp() override {
        // This override hides the base set-up, so it must call it to register the checkers and the
        // disc answer. The loop below runs before each test, so a requirement one test switches on
        // does not carry into the next.
        GeoFixture::SetUp();
        // Only what a test asks for is required.
        for (int i = 0; i < kBedCoreItemCount; ++i)
            Set("xmlchkd", QStringLiteral("BEDCoreInfo%1").arg(i), "0");
    }
};

TEST_F(BedCore, ValueRules) {
    const QString notNumeric = QStringLiteral("半角数字以外の文字が使われています。");
    struct Case {
        int group;
        int position;
        const char* value;
        QStringList messages;
    };
    // Most rules are pinned by a value that passes beside a near miss. "１２.50" breaks only the
    // character rule, as two digits follow its ASCII point; "１．５０" has no ASCII point and breaks
    // the decimals rule too.
    const Case cases[] = {
        {0, 0, "1.5", {"小数点以下が2桁で記入されていません。"}},
        {0, 0, "-1.50", {}},
        {0, 0, "1-2.00", {}},
        {0, 0, "１．５０", {notNumeric, "小数点以下が2桁で記入されていません。"}},
        {0, 0, "１２.50", {notNumeric}},
        {5, 0, "1.5", {}},                                  // ルジオン試験_試験番号: a number only
        {6, 0, "1.5", {"小数点以下が記入されています。"}},  // ルジオン試験詳細データ_試験番号
        {6, 0, "1.", {}},
        {5, 9, "1.234", {}},
        {5, 9, "1.23", {"小数点以下が3桁で記入されていません。"}},
        {18, 6, "1.23E-05", {}},
        {18, 6, "1.2E-05", {"書式が間違っています。"}},
        {18, 6, "12.3E+05", {"書式が間違っています。"}},
        {18, 6, "1.23e-05", {"書式が間違っています。"}},
        {32, 1, "0.5", {}},
        {32, 1, "0.50", {"小数点以下が1桁で記入されていません。"}},
        {31, 1, "12.0", {}},  // a text
        {30, 1, "12.0", {"小数点以下が記入されています。"}},
        {10, 0, "027", {"コア形状区分コードが正しくありません。"}},
        {10, 0, "026", {}},
        {12, 0, "910", {"割れ目区分コードが正しくありません。"}},
        {12, 0, "911", {}},
        {14, 0, "056", {}},
        {14, 0, "016", {"風化区分コードが正しくありません。"}},
        {16, 0, "025", {"変質区分コードが正しくありません。"}},
        {5, 11, "3", {"ルジオン値区分が正しくありません。"}},
        {19, 2, "04", {"透水試験コードが正しくありません。"}},
        {23, 3, "511", {"試料採取コードが正しくありません。"}},
        {27, 4, "9", {"水位種別コードが正しくありません。"}},
        {43, 5, "12", {"試験方法コードが正しくありません。"}},
        {25, 2, "11111", {}},
        {25, 2, "17111", {"地質時代コードが正しくありません。"}},
    };
    // Each row runs through a new checker made by RunBedFile, so a code remembered in one row
    // cannot affect the next.
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        // Rule messages carry 99 in the last field, while character findings carry their bit, such
        // as 8 or 32768, and are left out here.
        QStringList lines = Grep(CoreLines(RunCore(Group(c.group, {{c.position, value}}))), "/99 ");
        QStringList expected;
        // Turns group and position into the running item number used in the log, by adding the
        // sizes of the groups before. Group 25 starts at 109, so position 2 is item 111. Group 39
        // is counted as 4 items instead of by its name list, which matters for rows past it, such
        // as group 43.
        const int item = [&] {
            int first = 0;
            for (int g = 0; g < c.group; ++g)
                first += g == 39 ? 4 : CCheckXMLBED::CoreItemNames(g).size();
            return first + c.position;
        }();
        for (const QString& message : c.messages)
            expected.append(QStringLiteral("76/%1/3/99 ").arg(item) + message);
        // A row without messages expects an empty list, so it fails on an unexpected rule message
        // as well.
        EXPECT_EQ(lines, expected) << c.group << "/" << c.position << " " << c.value;
    }
}

// Half-width kana is the probe: it is reported only if the name is judged, which takes an "other"
// code (9 or 99999) still in memory. In the three-element case, 99999 arms the memory, the invalid
// 5 leaves it armed, the second element's name uses it up, and the third element's name goes
// unjudged.
TEST_F(BedCore, OtherCodeMemory) {
    const QString kana = QStringLiteral("ｱ");
    auto kanaLines = [&](int item) {
        return QStringList({QStringLiteral("76/%1/3/8 ").arg(item) + Bit(8),
                            QStringLiteral("76/%1/3/32768 ").arg(item) + Bit(0x8000)});
    };
    // 地質時代 (items 109 to 112): the name is judged once, after the other code.
    EXPECT_EQ(CoreLines(RunCore(Group(25, {{2, "99999"}, {3, kana}}))), kanaLines(112));
    EXPECT_EQ(CoreLines(RunCore(Group(25, {{2, "11111"}, {3, kana}}))), QStringList());
    // An invalid code keeps what an earlier group element left; the memory then empties.
    EXPECT_EQ(CoreLines(RunCore(Group(25, {{2, "99999"}}) + Group(25, {{2, "5"}, {3, kana}}) + Group(25, {{3, kana}}))),
              QStringList({"76/111/3/99 地質時代コードが正しくありません。"}) + kanaLines(112));
    // Across groups: a 9 of 孔内水位_掘削状況コード lets a later 孔径孔壁保護_孔壁保護方法 through.
    EXPECT_EQ(CoreLines(RunCore(Group(27, {{1, "9"}}) + Group(29, {{3, kana}}))), kanaLines(128));
    // First half: a code 9 of 相対密度 left unused serves 相対稠度_状態.
    EXPECT_EQ(CoreLines(RunCore(Group(7, {{1, "9"}, {3, ""}, {4, kana}}))), kanaLines(44));
    EXPECT_EQ(CoreLines(RunCore(Group(5, {{3, "1"}, {4, kana}}))), QStringList());
    // The halves keep memories of their own.
    EXPECT_EQ(CoreLines(RunCore(Group(5, {{3, "9"}}) + Group(29, {{3, kana}}))), QStringList());
}

TEST_F(BedCore, PresenceFrameAndOrder) {
    // Without children: nothing with every item off; the section is missing otherwise.
    EXPECT_EQ(CoreLines(RunCore(QString())), QStringList());
    // Item 12 is the first item of group 3. One required item is enough for an empty section to be
    // reported as missing.
    Set("xmlchkd", "BEDCoreInfo12", "1");
    EXPECT_EQ(CoreLines(RunCore(QString())), QStringList({"74/2000/3/99 コア情報はありません。"}));

    Set("xmlchkd", "BEDCoreInfo0", "1");
    Set("xmlchkd", "BEDCoreInfo186", "1");
    const BedRun run =
        RunCore(QStringLiteral("<未知/>") + Group(3, {}).replace("</", "<他/></") + Group(3, {{0, "1.00"}}) +
                Group(3, {{0, "1.00"}})
                    .replace("</観察記事枠線>", "<観察記事枠線_下端深度>2.00</観察記事枠線_下端深度></観察記事枠線>") +
                Group(46, {{0, "a"}}) + Group(34, {}).replace("</", "<他/></"));
    // The result stays true although findings are logged, so it cannot be used to tell whether a
    // file has errors.
    EXPECT_TRUE(run.result);
    // Group lines are numbered 2001 plus the group, so group 3 gives 2004 and group 34 gives 2035.
    // The missing 土質岩種区分 closes the first half's findings, ahead of the second half's.
    EXPECT_EQ(CoreLines(run),
              QStringList({"74/2000/3/99 未定義なタグがあります。", "76/2004/3/99 未定義なタグがあります。",
                           "76/12/3/99 '観察記事枠線_下端深度' が見つかりません。",
                           "76/12/3/99 '観察記事枠線_下端深度' タグが重複しています。",
                           "76/2001/3/99 '土質岩種区分' が見つかりません。", "76/2000/3/99 未定義なタグがあります。",
                           "76/186/3/99 '備考_備考内容' が見つかりません。", "76/2035/3/99 未定義なタグがあります。"}));
}

TEST_F(BedCore, RockClassTable) {
    Set("xmlchkd", "BEDCoreInfo157", "1");
    const QStringList own = CCheckXMLBED::CoreItemNames(39);
    const QStringList parts = CCheckXMLBED::RockJudgementNames();
    // The first judgement lacks its code, repeats its symbol and holds an unknown tag; another
    // unknown tag sits directly in the table. The second judgement adds no line, neither for being
    // a repeat nor for its code 999 or absent symbol.
    const QString table = "<" + Groups()[39] + "><" + own[0] + ">a</" + own[0] + "><" + own[1] + "><" + parts[1] +
                          ">b</" + parts[1] + "><" + parts[1] + ">c</" + parts[1] + "><他/></" + own[1] + "><" +
                          own[1] + "><" + parts[0] + ">999</" + parts[0] + "></" + own[1] + "><他/></" + Groups()[39] +
                          ">";
    EXPECT_EQ(CoreLines(RunCore(table)), QStringList({"76/2040/3/99 未定義なタグがあります。",
                                                      "76/2040/3/99 '岩級区分判定表_コード' が見つかりません。",
                                                      "76/2040/3/99 '岩級区分判定表_記号' タグが重複しています。",
                                                      "76/2040/3/99 未定義なタグがあります。"}));
    // A table with no judgement at all is reported under item 157 itself, not under the group
    // number 2040.
    EXPECT_EQ(CoreLines(RunCore("<" + Groups()[39] + "><" + own[0] + ">a</" + own[0] + "></" + Groups()[39] + ">")),
              QStringList({"76/157/3/99 '岩級区分判定表_判定' が見つかりません。"}));
    Set("xmlchkd", "BEDCoreInfo157", "0");
    EXPECT_EQ(CoreLines(RunCore("<" + Groups()[39] + "/>")), QStringList());
}

TEST_F(BedCore, DatesAndFreeInformation) {
    Set("xmlchkd", "BEDCheckDate", "1");
    struct Case {
        const char* value;
        QStringList lines;
    };
    const Case cases[] = {
        {"2004-04-01", {}},
        {"2005-03-31", {}},
        {"2005-04-01", {"76/116/3/99 孔内水位測定年月日が履行期間内に収まっていません。"}},
        {"2004/06/15", {"76/116/3/99 孔内水位測定年月日の書式が間違っています。"}},
        // No calendar day: its form is wrong, and the walk goes on to the next group.
        {"2004-02-30",
         {"76/116/3/99 孔内水位測定年月日の書式が間違っています。",
          "76/122/3/99 掘進年月日が履行期間内に収まっていません。"}},
    };
    for (const Case& c : cases) {
        const BedRun run =
            RunCore(Group(27, {{0, QString::fromUtf8(c.value)}}) + Group(28, {{0, "2006-01-01"}}), 20040401, 20050331);
        EXPECT_TRUE(run.result);
        QStringList expected = c.lines;
        // The drilling date 2006-01-01 lies outside the period in every row, which shows that the
        // walk goes on after the first date. The 2004-02-30 row already lists that line, so it is
        // not added twice.
        if (QString::fromUtf8(c.value) != "2004-02-30")
            expected.append("76/122/3/99 掘進年月日が履行期間内に収まっていません。");
        EXPECT_EQ(CoreLines(run), expected) << c.value;
    }
    // Without a period only the form is tested.
    EXPECT_EQ(CoreLines(RunCore(Group(27, {{0, "2004-02-30"}}))), QStringList());

    // The free information holds its text directly and needs no code before it to be judged. Left
    // empty, it is reported with bit 1 only once item 187 is required.
    EXPECT_EQ(CoreLines(RunCore("<" + Groups()[47] + ">ｱ</" + Groups()[47] + ">")),
              QStringList({"76/187/3/8 " + Bit(8), "76/187/3/32768 " + Bit(0x8000)}));
    EXPECT_EQ(CoreLines(RunCore("<" + Groups()[47] + "/>")), QStringList());
    Set("xmlchkd", "BEDCoreInfo187", "1");
    EXPECT_EQ(CoreLines(RunCore("<" + Groups()[47] + "/>")), QStringList({"76/187/3/1 " + Bit(1)}));
}

}  // namespace
