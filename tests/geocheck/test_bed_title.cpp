// The title section of a boring exchange data file: its value rules by item, the other-code
// memory, presence by group, and the work-period test of the survey dates.
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLBED.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

using namespace GeoTest;

namespace {

// A clean value for each of the 60 items.
const char* const kClean[kBedTitleItemCount] = {
    "事業",       "調査",
    "01",         "21",
    "No.1",       "3",
    "1",  // 調査基本情報
    "135",        "10",
    "12.3456",    "35",
    "5",          "1.2345",
    "01",         "1",
    "1",  // 経度緯度情報
    "x",          "1",
    "y",          "2",
    "z",          "3",  // ローカル座標
    "東京都",     "13",
    "101",        "1",           // 調査位置
    "国土交通省", "123",         // 発注機関
    "2004-07-01", "2004-08-01",  // 調査期間
    "会社",       "03-0000-0000",
    "技師",       "代理人",
    "鑑定者",     "責任者",  // 調査会社
    "12.50",      "20.00",
    "1",          "90.00",
    "0.00",       "0.00",  // ボーリング基本情報
    "試錐機",     "150",
    "1",  // 試錐機
    "エンジン",   "5",
    "PS",  // エンジン
    "1",          "",
    "1",          "",  // ハンマー落下用具, N値記録用具
    "ポンプ",     "10",
    "L",  // ポンプ
    "01",         "局",
    "県",         "港",
    "者",  // 港湾局指定コード
};

const int kGroupFirst[] = {0, 7, 16, 22, 26, 28, 30, 36, 42, 45, 48, 50, 52, 55, 60};

// The title section with item values (by item), groups left out by number.
QString Title(const QMap<int, QString>& values = {}, const QList<int>& leaveOut = {}) {
    const QStringList groups = CCheckXMLGeology::Names(54011, kBedTitleGroupCount);
    QString xml = QStringLiteral("<標題情報>");
    for (int g = 0; g < kBedTitleGroupCount; ++g) {
        if (leaveOut.contains(g))
            continue;
        xml += "<" + groups[g] + ">";
        const QStringList names = CCheckXMLBED::TitleItemNames(g);
        for (int p = 0; p < names.size(); ++p) {
            const int item = kGroupFirst[g] + p;
            const QString value = values.value(item, QString::fromUtf8(kClean[item]));
            if (value != QLatin1String("<absent>"))
                xml += "<" + names[p] + ">" + value + "</" + names[p] + ">";
        }
        xml += "</" + groups[g] + ">";
    }
    return xml + QStringLiteral("</標題情報>");
}

BedRun RunBed(const QString& title, qint32 begin = 0, qint32 end = 0) {
    return RunBedFile(title + QStringLiteral("<コア情報><フリー情報>a</フリー情報></コア情報>"), begin, end);
}

class BedTitle : public GeoFixture {
protected:
    void SetUp() override {
        GeoFixture::SetUp();
        // The core section here holds no soil group: none of its items is asked for.
        for (int i = 0; i < 7; ++i)
            Set("xmlchkd", QStringLiteral("BEDCoreInfo%1").arg(i), "0");
    }
};

TEST_F(BedTitle, CleanSection) {
    const BedRun run = RunBed(Title());
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
}

TEST_F(BedTitle, ValueRules) {
    const QString notNumeric = QStringLiteral("半角数字以外の文字が使われています。");
    const QString two = QStringLiteral("小数点以下が2桁で記入されていません。");
    struct Case {
        int item;
        const char* value;
        QStringList messages;
    };
    const Case cases[] = {
        {7, "181", {"経度_度の数値が異常です。"}},
        {7, "180", {}},
        {7, "-1", {"経度_度の数値が異常です。"}},
        {7, "180.4", {}},
        {7, "180.5", {}},  // halves go to the even number
        {7, "181.5", {"経度_度の数値が異常です。"}},
        {7, "1E10", {"経度_度の数値が異常です。"}},  // beyond the 32-bit range
        {7, "1-2", {}},                              // numeric characters, yet no number: no range test
        {7, "a", {notNumeric}},
        {10, "120", {}},
        {11, "61", {"緯度_分の数値が異常です。"}},
        {9, "75", {}},
        {36, "12.5", {two}},
        {36, "12", {two}},
        {36, "１２.50", {notNumeric}},
        {43, "150.5", {"小数点以下が記入されています。"}},
        {43, "150.", {}},
        {2, "00", {"調査目的のコードが正しくありません。"}},
        {2, "20", {"調査目的のコードが正しくありません。"}},
        {2, "5", {"調査目的のコードが正しくありません。"}},
        {2, "19", {}},
        {3, "21", {}},
        {3, "00", {"調査対象のコードが正しくありません。"}},
        {3, "25", {"調査対象のコードが正しくありません。"}},
        {3, "30", {"調査対象のコードが正しくありません。"}},
        {13, "04", {"取得方法コードが正しくありません。"}},
        {55, "05", {"櫓種類コードが正しくありません。"}},
        {28, "2004/07/01", {"開始年月日の書式が間違っています。"}},
    };
    for (const Case& c : cases) {
        QStringList lines = Grep(RunBed(Title({{c.item, QString::fromUtf8(c.value)}})).lines, "/99 ");
        QStringList expected;
        for (const QString& message : c.messages)
            expected.append(QStringLiteral("75/%1/3/99 ").arg(c.item) + message);
        EXPECT_EQ(lines, expected) << c.item << " " << c.value;
    }
}

TEST_F(BedTitle, SurveyPeriod) {
    Set("xmlchkd", "BEDCheckDate", "1");
    struct Case {
        const char* start;
        qint32 begin;
        QStringList lines;
    };
    const Case cases[] = {
        {"2004-05-31", 20040601, {"75/28/3/99 開始年月日が履行期間内に収まっていません。"}},
        {"2004-06-01", 20040601, {}},
        {"2004-05-31", 0, {}},
        // A day that is not in the calendar is a wrong form; the walk goes on to the end date.
        {"2004-02-30",
         20040601,
         {"75/28/3/99 開始年月日の書式が間違っています。", "75/29/3/99 終了年月日が履行期間内に収まっていません。"}},
    };
    for (const Case& c : cases) {
        QMap<int, QString> values = {{28, QString::fromUtf8(c.start)}};
        if (QString::fromUtf8(c.start) == "2004-02-30")
            values[29] = "2006-01-01";
        const BedRun run = RunBed(Title(values), c.begin, 20050331);
        EXPECT_TRUE(run.result);
        EXPECT_EQ(run.lines, c.lines) << c.start;
    }
    Set("xmlchkd", "BEDCheckDate", "0");
    EXPECT_EQ(RunBed(Title({{28, "2001-01-01"}}), 20040601, 20050331).lines, QStringList());
}

TEST_F(BedTitle, OtherCodeMemoryAndCharacters) {
    const QString notEntered = "75/49/3/1 " + basXMLString::GetErrorMessage(1);
    EXPECT_EQ(RunBed(Title({{48, "9"}})).lines, QStringList({notEntered}));
    EXPECT_EQ(RunBed(Title({{48, "1"}})).lines, QStringList());
    EXPECT_EQ(RunBed(Title({{48, "7"}})).lines, QStringList({"75/48/3/99 ハンマー落下用具コードが正しくありません。"}));
    // A name before its code is not judged.
    const QStringList names = CCheckXMLBED::TitleItemNames(10);
    QString title = Title({{48, "9"}});
    title.replace("<" + names[0] + ">9</" + names[0] + "><" + names[1] + "></" + names[1] + ">",
                  "<" + names[1] + "></" + names[1] + "><" + names[0] + ">9</" + names[0] + ">");
    EXPECT_EQ(RunBed(title).lines, QStringList());
    // Machine-dependent characters in any item; an empty item is "not entered" only when required.
    const BedRun run = RunBed(Title({{0, "①"}, {1, ""}, {39, ""}}));
    EXPECT_EQ(run.lines, QStringList({"75/0/3/8 " + basXMLString::GetErrorMessage(8),
                                      "75/0/3/524288 " + basXMLString::GetErrorMessage(0x80000),
                                      "75/1/3/1 " + basXMLString::GetErrorMessage(1)}));
}

TEST_F(BedTitle, PresenceByGroup) {
    EXPECT_EQ(RunBed(QStringLiteral("<標題情報/>")).lines, QStringList({"74/1000/3/99 標題情報はありません。"}));
    // Groups 2 and 13 are never missing; another group is, while one of its items is required.
    EXPECT_EQ(RunBed(Title({}, {2, 13})).lines, QStringList());
    EXPECT_EQ(RunBed(Title({}, {4})).lines, QStringList({"75/1005/3/99 '発注機関' が見つかりません。"}));
    Set("xmlchkd", "BEDHyoudaiInfo26", "0");
    Set("xmlchkd", "BEDHyoudaiInfo27", "0");
    EXPECT_EQ(RunBed(Title({}, {4})).lines, QStringList());

    // Unknown names at both levels, a missing and a repeated item, a repeated group.
    QString title = Title({{5, "<absent>"}});
    const QStringList groups = CCheckXMLGeology::Names(54011, kBedTitleGroupCount);
    title.replace("</" + groups[12] + ">", "<他>x</他></" + groups[12] + "><未知/><" + groups[12] + "/>");
    title.replace("<" + CCheckXMLBED::TitleItemNames(0)[6] + ">1<", "<" + CCheckXMLBED::TitleItemNames(0)[6] + ">1</" +
                                                                        CCheckXMLBED::TitleItemNames(0)[6] + "><" +
                                                                        CCheckXMLBED::TitleItemNames(0)[6] + ">1<");
    EXPECT_EQ(RunBed(title).lines,
              QStringList({"75/5/3/99 'ボーリング総数' が見つかりません。",
                           "75/6/3/99 'ボーリング連番' タグが重複しています。", "75/1013/3/99 未定義なタグがあります。",
                           "74/1000/3/99 未定義なタグがあります。", "75/52/3/99 'ポンプ_名称' が見つかりません。",
                           "75/1013/3/99 'ポンプ' タグが重複しています。"}));
}

}  // namespace
