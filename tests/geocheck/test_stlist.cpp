// The soil-test result lists of both editions: the file frame, the title and comment sections,
// and the value rules, groups and other-code memory of a test-information section.
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLStList.h"
#include "datacheck/geocheck/CCheckXMLStList2.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

using namespace GeoTest;

namespace {

const QString kFile = QStringLiteral("medium/BORING/TEST/STLIST.XML");

// Name and value are joined without escaping, which lets a value hold markup but also means a
// stray "<" would break the XML.
QString Element(const QString& name, const QString& value) { return "<" + name + ">" + value + "</" + name + ">"; }

// The three title items of edition 1.00. The date tests replace the text 2004-07-01 in a copy of
// this, so it must stay in exactly this form.
const QString kTitle1 = QStringLiteral(
    "<標題情報><調査名>調査</調査名><整理年月日>2004-07-01</整理年月日><整理担当者>担当</整理担当者></標題情報>");
// Edition 2.00 also asks for the survey company and the ordering office. In edition 1.00 the
// company element is an undefined tag, which a title test below relies on.
const QString kTitle2 = QStringLiteral("<標題情報><調査名>調査</調査名><整理年月日>2004-07-01</"
                                       "整理年月日><整理担当者>担当</整理担当者><調査業者名>会社</調査業者名>"
                                       "<発注機関名称>局</発注機関名称></標題情報>");

QString Point1() {
    // Names come from the checker's own table, so index k here is the table slot, and a finding on
    // it carries item number 3 + k: slot 2, the degrees of longitude, is reported as 88/5.
    const QStringList names = CCheckXMLGeology::Names(57861, 9);
    const char* values[] = {"BRG0001", "地点", "135", "10", "12.3", "35", "5", "1.2", "12.50"};
    QString xml = "<地点情報>";
    for (int k = 0; k < 9; ++k)
        xml += Element(names[k], QString::fromUtf8(values[k]));
    return xml + "</地点情報>";
}

// A result section of edition 1.00 with the sample number and depths, and extra items by index.
QString Result1(const QMap<int, QString>& extra = {}) {
    // The map is ordered by key, so elements are written in table order whatever the order of
    // extra. The other-code test needs this, because code slot 21 must stand before method slot
    // 22. An extra entry with key 0, 1 or 2 replaces the default value.
    const QStringList names = CCheckXMLGeology::Names(57881, 43);
    QMap<int, QString> items = {{0, "1"}, {1, "1.00"}, {2, "2.00"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        items[it.key()] = it.value();
    QString xml = "<土質試験結果>";
    for (auto it = items.begin(); it != items.end(); ++it)
        xml += Element(names[it.key()], it.value());
    return xml + "</土質試験結果>";
}

// Edition 1 takes CCheckXMLStList and any other number CCheckXMLStList2. A null version stands for
// the one that fits the edition; tests of a wrong version pass their own text. The checker is new
// for each run, so no remembered code is carried over.
GeoRun RunList(int edition, const QString& body, RunOptions o = {}, const QString& version = QString()) {
    std::unique_ptr<ICheckXMLGeology> checker;
    if (edition == 1)
        checker = std::make_unique<CCheckXMLStList>();
    else
        checker = std::make_unique<CCheckXMLStList2>();
    const QString v = version.isNull() ? (edition == 1 ? QStringLiteral("1.00") : QStringLiteral("2.00")) : version;
    return RunChecker(std::move(checker), kFile, Managed(QStringLiteral("stlistdata"), v, body), o);
}

QString Bit(qint32 bit) { return basXMLString::GetErrorMessage(bit); }

class StList : public GeoFixture {};

TEST_F(StList, CleanListOfEdition1) {
    const GeoRun run = RunList(1, kTitle1 + "<試験情報>" + Point1() + Result1() + "</試験情報><試験情報>" + Point1() +
                                      Result1() + "</試験情報>");
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    // Both sections are alike, so the key K2 shows that each one gets a record of its own,
    // numbered in document order.
    const auto second = run.checker->StListInfoDts()->Item(QStringLiteral("K2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PTLongitudeByo, "12.3");
    EXPECT_EQ(second->RTDownDepth, "2.00");
}

TEST_F(StList, Edition1ValueRules) {
    const QString integer = QStringLiteral("整数部の桁数が正しくありません。");
    const QString numeric = QStringLiteral("半角数字以外の文字が使われています。");
    struct Case {
        int item;
        const char* value;
        QStringList messages;
    };
    // Slot 1 wants two decimals, slot 3 one integer digit and three decimals, so "12.85" breaks
    // both rules of slot 3 and gives two lines, integer part first. The full-width digit in
    // "1２.50" gives the character message alone, without a test of the form. Codes are compared as
    // text: "05" passes and "5" does not, while "8" passes and "08" does not.
    const Case cases[] = {
        {1, "12.5", {"小数点以下が2桁で記入されていません。"}},
        {1, "1２.50", {numeric}},
        {3, "1.850", {}},
        {3, "12.85", {integer, "小数点以下が3桁で記入されていません。"}},
        {3, "2", {integer, "小数点以下が3桁で記入されていません。"}},
        {5, "12.850", {"整数部が1桁で記入されていません。"}},
        {6, "1234.5", {integer}},
        {6, ".5", {}},
        {25, "1.23E-04", {}},
        {25, "1.2E-04", {"書式が間違っています。"}},
        {26, "150", {}},
        {26, "150.0", {"小数点以下が記入されています。整数を記入して下さい・"}},
        {21, "3", {"圧密試験方法コードが正しくありません。"}},
        {36, "05", {}},
        {36, "19", {}},
        {36, "20", {"せん断試験条件コードが正しくありません。"}},
        {36, "5", {"せん断試験条件コードが正しくありません。"}},
        {42, "8", {}},
        {42, "08", {"試料状態コードが正しくありません。"}},
    };
    for (const Case& c : cases) {
        const GeoRun run = RunList(1, kTitle1 + "<試験情報>" + Point1() +
                                          Result1({{c.item, QString::fromUtf8(c.value)}}) + "</試験情報>");
        QStringList expected;
        // Result slots are reported at 12 + slot, so slot 3 gives "88/15/1/99 ", the third number
        // being the section.
        for (const QString& message : c.messages)
            expected.append(QStringLiteral("88/%1/1/99 ").arg(12 + c.item) + message);
        // Only findings with a text of their own are compared; those of the character bits, which
        // end in another number, would blur the value rules.
        EXPECT_EQ(Grep(run.lines, "/99 "), expected) << c.item << " " << c.value;
    }
    struct PointCase {
        int k;
        const char* value;
        QStringList messages;
    };
    // The limit for degrees of longitude lets 180.4 through and stops 181, and a value that is no
    // number gets the character message and no range message.
    const PointCase points[] = {
        {2, "181", {"経度_度の数値が異常です。"}}, {2, "180.4", {}}, {2, "abc", {numeric}}, {5, "135", {}},
        {6, "61", {"緯度＿分の数値が異常です。"}},
    };
    const QStringList names = CCheckXMLGeology::Names(57861, 9);
    for (const PointCase& c : points) {
        QString point = Point1();
        const int at = point.indexOf("<" + names[c.k] + ">");
        const int end = point.indexOf("</" + names[c.k] + ">");
        // The span runs from the opening tag up to the closing tag, which is left standing, so the
        // opening tag is written again together with the new value.
        point.replace(at, end - at, "<" + names[c.k] + ">" + QString::fromUtf8(c.value));
        const GeoRun run = RunList(1, kTitle1 + "<試験情報>" + point + Result1() + "</試験情報>");
        QStringList expected;
        for (const QString& message : c.messages)
            expected.append(QStringLiteral("88/%1/1/99 ").arg(3 + c.k) + message);
        EXPECT_EQ(Grep(run.lines, "/99 "), expected) << c.k << " " << c.value;
    }
}

TEST_F(StList, Edition1OtherCodeMemoryAndPresence) {
    // Makes slot 22, the method in words, a required item; without this its empty element would
    // give no finding for any code.
    Set("xmlchkd", "STResult22", "1");
    const QString notEntered = "88/34/1/1 " + Bit(1);
    auto lines = [&](const QString& code) {
        return RunList(1, kTitle1 + "<試験情報>" + Point1() + Result1({{21, code}, {22, ""}}) + "</試験情報>").lines;
    };
    // Code 9 stands for another method, so the empty method is reported at 12 + 22 = 34. Code 1
    // names the method itself and asks for nothing more. Code 3 is invalid and reported at 33, but
    // does not make the method required.
    EXPECT_EQ(lines("9"), QStringList({notEntered}));
    EXPECT_EQ(lines("1"), QStringList());
    EXPECT_EQ(lines("3"), QStringList({"88/33/1/99 圧密試験方法コードが正しくありません。"}));

    // Sections: an empty one, one without results, one with two result elements.
    Set("xmlchkd", "STResult22", "0");
    // The empty section is reported with section number 0 and uses up no number, so the second
    // element is section 1 and the third is section 2. In the last one the undefined tag is
    // reported before the duplicate, which is settled after the walk.
    const GeoRun run = RunList(1, kTitle1 + "<試験情報/><試験情報>" + Point1() + "</試験情報><試験情報>" + Point1() +
                                      Result1() + Result1({{0, "2"}}) + "<他/></試験情報>");
    EXPECT_EQ(run.lines,
              QStringList({"88/0/0/99 試験情報はありません。", "88/2/1/99 '土質試験結果' が見つかりません。",
                           "88/0/2/99 未定義なタグがあります。", "88/2/2/99 '土質試験結果' タグが重複しています。"}));
    // When a section holds two result elements, the values of the later one end up in the record,
    // here sample number 2 in place of 1.
    EXPECT_EQ(run.checker->StListInfoDts()->Item(QStringLiteral("K2"))->RTSampleNumber, "2");
}

TEST_F(StList, FrameTitleAndComment) {
    // An empty root: the title and the test information are missing; the comment only when required.
    EXPECT_EQ(RunList(1, QString()).lines,
              QStringList({"87/0/0/99 '標題情報' が見つかりません。", "88/0/0/99 '試験情報' が見つかりません。"}));
    Set("xmlchkd", "STComment", "1");
    // The empty comment is met during the walk and so comes first; the absent title and test
    // information are reported only after it, in spite of their lower numbers.
    EXPECT_EQ(RunList(2, QStringLiteral("<コメント/>")).lines,
              QStringList({"89/0/0/99 コメントが見つかりません。", "87/0/0/99 '標題情報' が見つかりません。",
                           "88/0/0/99 '試験情報' が見つかりません。"}));
    Set("xmlchkd", "STComment", "0");
    // One character can break several rules, and each bit gets its own line: 0x80000 is the 524288
    // in the second one.
    EXPECT_EQ(Grep(RunList(1, QStringLiteral("<コメント>①</コメント>")).lines, "89/"),
              QStringList({"89/1/0/8 " + Bit(8), "89/1/0/524288 " + Bit(0x80000)}));

    // Versions: the attribute's name in any case, its value exactly.
    EXPECT_FALSE(RunList(1, QString(), {}, "2.00").result);
    // "2.0" is equal to 2.00 as a number but not as text, and the run is refused.
    EXPECT_FALSE(RunList(2, QString(), {}, "2.0").result);

    // Title: a wrong form, a date outside the period, a date that is no day, an unknown item.
    Set("xmlchkd", "STDateCheck", "1");
    RunOptions o;
    // The period starts a month after the title's date of 2004-07-01, so a well-formed date in
    // July fails the period test.
    o.begin = 20040801;
    o.end = 20050331;
    auto title = [&](const QString& date) {
        return Grep(
            RunList(1,
                    QString(kTitle1).replace("2004-07-01", date) + "<試験情報>" + Point1() + Result1() + "</試験情報>",
                    o)
                .lines,
            "87/");
    };
    EXPECT_EQ(title("2004/07/01"), QStringList({"87/2/0/99 整理年月日の書式が間違っています。"}));
    EXPECT_EQ(title("2004-07-01"), QStringList({"87/2/0/99 整理年月日が履行期間内に収まっていません。"}));
    // This date also lies before the period, yet only the form is reported: a date must exist in
    // the calendar before it is compared with the period. The same holds for the one with slashes.
    EXPECT_EQ(title("2004-02-30"), QStringList({"87/2/0/99 整理年月日の書式が間違っています。"}));
    // An undefined item does not count as content for the title, so the three required ones are
    // all reported missing after it.
    EXPECT_EQ(Grep(RunList(1, "<標題情報><調査業者名>a</調査業者名></標題情報>").lines, "87/"),
              QStringList({"87/0/0/99 未定義なタグがあります。", "87/0/0/99 '調査名' が見つかりません。",
                           "87/0/0/99 '整理年月日' が見つかりません。", "87/0/0/99 '整理担当者' が見つかりません。"}));
    EXPECT_EQ(Grep(RunList(2, "<標題情報/>").lines, "87/"), QStringList({"87/0/0/99 標題情報が見つかりません。"}));
}

// Edition 2.00: a section with location and grain size (the groups the defaults require).
QString Location2(const QString& extra = QString()) {
    // Gives every part the location needs to pass without a finding. The extra text is placed
    // directly in the location element, behind the other parts and outside the longitude and
    // latitude compounds.
    return QStringLiteral(
               "<位置情報><地点名>地点</地点名><フォルダ名>BRG0001</フォルダ名><経度><経度_度>135</経度_度><経度_分>1</"
               "経度_分>"
               "<経度_秒>2</経度_秒></経度><緯度><緯度_度>35</緯度_度><緯度_分>1</緯度_分><緯度_秒>2</緯度_秒></緯度>"
               "<経緯度取得方法>01</経緯度取得方法><経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>1.00</"
               "標高>"
               "<試料番号>T1</試料番号><試料連番>1</試料連番><試料採取情報>0</試料採取情報><上端深度>1.00</上端深度>"
               "<下端深度>2.00</下端深度>") +
           extra + QStringLiteral("</位置情報>");
}

// Puts the tested groups behind a valid location and grain size, so the findings of a case come
// from its own groups.
QString Section2(const QString& groups) {
    return "<試験情報>" + Location2() + "<粒度><粘土分>10</粘土分></粒度>" + groups + "</試験情報>";
}

TEST_F(StList, Edition2ValueRulesAndGroups) {
    const GeoRun clean = RunList(2, kTitle2 + Section2(QString()));
    EXPECT_TRUE(clean.result);
    EXPECT_EQ(clean.lines, QStringList());
    EXPECT_EQ(clean.checker->StListInfoDts()->Item(QStringLiteral("K1"))->RTSampleNumbers, "1");

    struct Case {
        const char* groups;
        QStringList lines;  // the free-text findings
    };
    const QString integer = QStringLiteral("整数部の桁数が正しくありません。");
    // A bare "2" lacks only its decimals here, while edition 1.00 also complains about the integer
    // part. A minus sign is not counted as a digit, so -1.234 passes and 12.345 does not. Some
    // elements may be repeated, such as the CBR test, the unconfined strength and the cone index,
    // while a second general group is a duplicate. A trailing point, as in "150.", already counts
    // as decimals.
    const Case cases[] = {
        {"<一般><湿潤密度>12.85</湿潤密度></一般>",
         {"88/43/1/99 " + integer, "88/43/1/99 小数点以下が3桁で記入されていません。"}},
        {"<一般><湿潤密度>2</湿潤密度></一般>", {"88/43/1/99 小数点以下が3桁で記入されていません。"}},
        {"<CBR><CBR試験><膨張比>-1.234</膨張比><膨張比>12.345</膨張比></CBR試験></CBR>",
         {"88/81/1/99 " + integer, "88/81/1/99 '膨張比' タグが重複しています。"}},
        {"<CBR><CBR試験><CBR試験_突固め回数>55.0</CBR試験_突固め回数></CBR試験><CBR試験/></CBR>",
         {"88/80/1/99 小数点以下が入力されています。"}},
        {"<CBR><CBR試験方法>a</CBR試験方法><CBR試験方法>b</CBR試験方法></CBR>",
         {"88/79/1/99 'CBR試験方法' タグが重複しています。"}},
        {"<一軸圧縮><一軸圧縮強さ>1.0</一軸圧縮強さ><一軸圧縮強さ>2.0</一軸圧縮強さ></一軸圧縮>", {}},
        {"<一般/><一般/>", {"88/3/1/99 '一般' タグが重複しています。"}},
        {"<その他/><その他/><コーン指数><コーン指数QC>1.5</コーン指数QC></コーン指数><コーン指数/>", {}},
        {"<試料の状態>9</試料の状態>", {"88/42/1/99 試料の状態コードが正しくありません。"}},
        {"<試料の状態></試料の状態>", {}},
        {"<圧密><圧密試験方法コード>B0102</圧密試験方法コード></圧密>",
         {"88/61/1/99 圧密試験方法コードが正しくありません。"}},
        {"<圧密><圧密試験方法コード>A1217</圧密試験方法コード><圧密係数>150.</圧密係数></圧密>",
         {"88/66/1/99 小数点以下が記入されています。整数を記入して下さい・"}},
        {"<他/>", {"88/0/1/99 未定義なタグがあります。"}},
    };
    for (const Case& c : cases) {
        QStringList lines = RunList(2, kTitle2 + Section2(QString::fromUtf8(c.groups))).lines;
        // Drops the character-bit findings, as the cases list only those with a text of their own.
        lines.removeIf([](const QString& l) { return !l.contains("/99 "); });
        EXPECT_EQ(lines, c.lines) << c.groups;
    }

    // Location: a range, a code, a missing part, a part outside its compound.
    const QString location = Location2("<緯度_度>35</緯度_度>")
                                 .replace("<経度_度>135", "<経度_度>181")
                                 .replace("<経緯度取得方法>01", "<経緯度取得方法>1")
                                 .replace("<経度_秒>2</経度_秒>", "");
    QStringList lines =
        RunList(2, kTitle2 + "<試験情報>" + location + "<粒度><粘土分>1</粘土分></粒度></試験情報>").lines;
    lines.removeIf([](const QString& l) { return !l.contains("/99 "); });
    // The missing seconds are reported between items 21 and 27, so a compound is settled when it
    // ends and not at the end of the section. A latitude part directly under the location is
    // undefined, although the same tag is valid inside the latitude compound.
    EXPECT_EQ(lines, QStringList({"88/21/1/99 経度_度の数値が異常です。", "88/23/1/99 '経度_秒' が見つかりません。",
                                  "88/27/1/99 経緯度取得方法コードが正しくありません。",
                                  "88/0/1/99 未定義なタグがあります。"}));
    // Without location and grain size, with the defaults: both groups are missing.
    EXPECT_EQ(RunList(2, kTitle2 + "<試験情報><一般/></試験情報>").lines,
              QStringList({"88/1/1/99 '位置情報' が見つかりません。", "88/4/1/99 '粒度' が見つかりません。"}));
    // An empty section gets one line with section number 0 and no list of missing groups.
    EXPECT_EQ(Grep(RunList(2, kTitle2 + "<試験情報/>").lines, "88/"),
              QStringList({"88/0/0/99 試験情報がみつかりません。"}));
}

TEST_F(StList, Edition2OtherCodeMemory) {
    // Makes the consolidation method, item 62, a required item; the lambda below keeps only the
    // findings on that item.
    Set("xmlchkd", "STResult39", "1");
    auto lines = [&](const QString& groups) { return Grep(RunList(2, kTitle2 + Section2(groups)).lines, "/62/"); };
    // 99999 is the code for another method in this edition, so the empty method that follows it is
    // reported; the valid code A1217 in the next case leaves it unasked.
    EXPECT_EQ(lines("<圧密><圧密試験方法コード>99999</圧密試験方法コード><圧密試験方法/></圧密>"),
              QStringList({"88/62/1/1 " + Bit(1)}));
    EXPECT_EQ(lines("<圧密><圧密試験方法コード>A1217</圧密試験方法コード><圧密試験方法/></圧密>"), QStringList());
    // The memory crosses groups: the shear code's 99999 serves the consolidation method.
    EXPECT_EQ(lines("<せん断><せん断試験条件コード>99999</せん断試験条件コード></せん断><圧密><圧密試験方法/></圧密>"),
              QStringList({"88/62/1/1 " + Bit(1)}));
    // A method before its code is not judged.
    EXPECT_EQ(lines("<圧密><圧密試験方法/><圧密試験方法コード>99999</圧密試験方法コード></圧密>"), QStringList());
}

}  // namespace
