/*
 * Checks the index file checkers of two editions by starting from a clean document and spoiling
 * one detail at a time. The constants hold whole sections, which the tests join into a body;
 * RunIndex03 and RunIndex02 wrap it, write it and run the matching class. Besides the finding
 * lines, the tests read what Check leaves behind: the period and media count in the checker, and
 * the work name in mdlMain, which is reached without the checker.
 */
#include "datacheck/doccheck/CCheckXMLINDEXD_02.h"
#include "datacheck/doccheck/CCheckXMLINDEXD_03.h"
#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/engine/mdlMain.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

// The media total of 2 and the standard name are read back through MediaMax and StandardTypeName.
const QString kKiso03 = QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>2</メディア総枚数>"
                                       "<適用要領基準>土木設計業務等の電子納品要領(案)平成16年6月</適用要領基準>"
                                       "<報告書フォルダ名>REPORT</報告書フォルダ名></基礎情報>");
// The two dates become the period in the checker, 2004-06-01 as 20040601, and the work name is the
// one mdlMain reports.
const QString kKenmei03 =
    QStringLiteral("<業務件名等><業務実績システムバージョン番号>1</業務実績システムバージョン番号>"
                   "<業務実績システム登録番号>1234567890</業務実績システム登録番号><設計書コード>A1</設計書コード>"
                   "<業務名称>道路設計業務</業務名称><履行期間-着手>2004-06-01</履行期間-着手>"
                   "<履行期間-完了>2005-03-31</履行期間-完了></業務件名等>");
// West has to stay below east; TypicalFaults raises west to 1410000 against 1400000 to break this.
const QString kBasyo03 =
    QStringLiteral("<場所情報><測地系>1</測地系><境界座標情報><西側境界座標経度>1390000</西側境界座標経度>"
                   "<東側境界座標経度>1400000</東側境界座標経度><北側境界座標緯度>0360000</北側境界座標緯度>"
                   "<南側境界座標緯度>0350000</南側境界座標緯度></境界座標情報></場所情報>");
// Client, contractor and work sections; leaving them out gives a finding for each.
const QString kRest03 =
    QStringLiteral("<発注者情報><発注者機関コード>12345678</発注者機関コード><発注者機関事務所名>事務所</"
                   "発注者機関事務所名></発注者情報>"
                   "<受注者情報><受注者名>会社</受注者名><受注者コード>1234</受注者コード></受注者情報>"
                   "<業務情報><主な業務の内容>1</主な業務の内容><業務分野コード>1234567</業務分野コード>"
                   "<業務キーワード>道路</業務キーワード><業務概要>概要</業務概要></業務情報>");

// The defaults fit the clean document. Each call writes the same INDEX_D.XML again, so only the
// latest body is on disk.
DomRun RunIndex03(const QString& body, qint32 code = 4, const QString& version = QStringLiteral("03")) {
    return RunDom(std::make_unique<CCheckXMLINDEXD_03>(),
                  Write(QStringLiteral("INDEX_D.XML"), Xml(QStringLiteral("gyomudata"), body, version)), code);
}

TEST(Index03, CleanFileGivesNothingAndSetsTheResults) {
    const DomRun run = RunIndex03(kKiso03 + kKenmei03 + kBasyo03 + kRest03);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    EXPECT_EQ(run.checker->DateMin(), 20040601);
    EXPECT_EQ(run.checker->DateMax(), 20050331);
    // The cast holds because RunIndex03 made exactly this class; the two values below are read
    // through it, not through the interface. The pointer is valid only as long as run.
    auto* index = static_cast<CCheckXMLINDEXD_03*>(run.checker.get());
    EXPECT_EQ(index->MediaMax(), 2);
    EXPECT_EQ(index->StandardTypeName(), QStringLiteral("土木設計業務等の電子納品要領(案)平成16年6月"));
    EXPECT_EQ(mdlMain::ReportWorkName(), QStringLiteral("道路設計業務"));
}

TEST(Index03, OnlyBaseInformationGivesTheSectionFindings) {
    // With the base information alone, each of the five other sections is reported once, in this
    // order.
    const DomRun run = RunIndex03(kKiso03);
    EXPECT_EQ(run.lines, (QStringList{"1/0/0/99 業務件名等を記入して下さい。", "1/0/0/99 場所情報を記入して下さい。",
                                      "1/0/0/99 発注者情報を記入して下さい。", "1/0/0/99 受注者情報を記入して下さい。",
                                      "1/0/0/99 業務情報を記入して下さい。"}));
}

TEST(Index03, TypicalFaults) {
    struct Case {
        const char* replace;
        const char* with;
        QStringList expected;
    };
    // One fault can give several findings: the slash date breaks both a character rule and the
    // naming rule. A second but empty 業務分野コード is reported as missing, whereas a second filled 受注者名
    // is reported as a repetition.
    const Case cases[] = {
        {"2004-06-01",
         "2004/06/01",
         {"20/8/16/4 ", "20/8/16/99 '2004/06/01' は履行期間-着手の命名規則に従っていません。"}},
        {"<北側境界座標緯度>0360000</北側境界座標緯度>", "", {"21/18/47/99 北側境界座標緯度を記入して下さい。"}},
        {"<西側境界座標経度>1390000</西側境界座標経度>",
         "<西側境界座標経度>1410000</西側境界座標経度>",
         {"21/16/39/99 西側境界座標経度が東側境界座標経度よりも大きく記入されています。"}},
        {"<報告書フォルダ名>REPORT</報告書フォルダ名>",
         "<図面フォルダ名>drawing</図面フォルダ名>",
         {"18/6/6/", "18/6/6/99 図面フォルダ名には 'DRAWING'(固定) を記入します。"}},
        {"<業務分野コード>1234567</業務分野コード>",
         "<業務分野コード>1234567</業務分野コード><業務分野コード></業務分野コード>",
         {"25/2/60/99 業務分野コードを記入して下さい。"}},
        {"<受注者名>会社</受注者名>",
         "<受注者名>会社</受注者名><受注者名>会社</受注者名>",
         {"24/1/58/99 受注者名が複数記入されています。"}},
        {"<場所情報>", "<場所情報><謎>1</謎>", {"1/0/0/99 '謎' は不明なタグ名です。"}},
        {"</業務情報>", "</業務情報><ソフトメーカ用TAG>a\tb</ソフトメーカ用TAG>", {"1/0/64/4 ", "1/0/64/11 "}},
    };
    const QString clean = kKiso03 + kKenmei03 + kBasyo03 + kRest03;
    for (const Case& c : cases) {
        QString body = clean;
        // Replaces each occurrence, so the searched text should stand only once in the clean body.
        // A text that is not found leaves the body clean, and the count below then fails.
        body.replace(QString::fromUtf8(c.replace), QString::fromUtf8(c.with));
        const DomRun run = RunIndex03(body);
        // Must stop the test on a different count, because the loop indexes both lists.
        ASSERT_EQ(run.lines.size(), c.expected.size()) << c.with << "\n" << run.lines.join("\n").toStdString();
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(run.lines[i].startsWith(c.expected[i])) << run.lines[i].toStdString();
    }
    // The slash date still gives the period.
    QString body = clean;
    // Month and day need no leading zero: 2004, 6 and 1 still give 20040601.
    body.replace("2004-06-01", "2004/6/1");
    EXPECT_EQ(RunIndex03(body).checker->DateMin(), 20040601);
    body = clean;
    // Month 13 gives no date, so the lower limit is the value RunDom sets by default.
    body.replace("2004-06-01", "2004-13-01");
    EXPECT_EQ(RunIndex03(body).checker->DateMin(), -99999999);
}

TEST(Index03, FourItemsRuleAndVersion) {
    // Only the two items of the starting point are given, out of the four that belong together.
    const QString rosen =
        QStringLiteral("<場所情報><測地系>1</測地系><水系-路線情報><測点情報><起点側測点-n>1</起点側測点-n>"
                       "<起点側測点-m>2</起点側測点-m></測点情報></水系-路線情報>");
    QString body = kKiso03 + kKenmei03 + kBasyo03 + kRest03;
    // Only the opening of the place section is exchanged. Its boundary data and closing tag follow
    // from kBasyo03, which keeps the XML well-formed.
    body.replace(QStringLiteral("<場所情報><測地系>1</測地系>"), rosen);
    // The version 02 does not belong to this class, but the finding about it does not end the
    // check: the rule of four items is still applied.
    const DomRun run = RunIndex03(body, 5, QStringLiteral("02"));
    EXPECT_EQ(run.lines,
              (QStringList{"1/0/0/99 DTD バージョンが不明です。",
                           "1/0/25/99 測点情報を記入する場合は「起点側測点-n」,「起点側測点-m」,「終点側測点-n」,"
                           "「終点側測点-m」の４項目すべて記入して下さい。"}));
}

TEST(IndexFrame, LoadFailuresAndForeignRoot) {
    // A folder, a broken file and another root element.
    QDir().mkpath(DvTest::TempDir() + "/INDEX_D.XML");
    // A folder stands where the file should be, and this counts as a missing file.
    DomRun run = RunDom(std::make_unique<CCheckXMLINDEXD_03>(), DvTest::TempDir() + "/INDEX_D.XML", 4);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.lines, QStringList{"1/0/0/99 ファイルが見つかりません。"});

    // The element a is never closed, so loading fails. Only the start of the finding is compared,
    // which leaves the wording of the message open.
    run = RunDom(std::make_unique<CCheckXMLINDEXD_02>(), Write("bad/INDEX_D.XML", "<gyomudata><a></gyomudata>"), 1);
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(run.lines[0].startsWith("1/0/0/99 ")) << run.lines[0].toStdString();

    // A well-formed file with a foreign root passes silently: the result is true, and not even the
    // missing sections are reported.
    run = RunDom(std::make_unique<CCheckXMLINDEXD_02>(), Write("other/INDEX_D.XML", "<other/>"), 1);
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.lines.isEmpty());
}

// Only the making by name is tested, not the type that comes back.
TEST(IndexFrame, FactoryMakesEveryIndexClass) {
    EXPECT_NE(CheckerFactory::CreateDom("CCheckXMLINDEXD_02"), nullptr);
    EXPECT_NE(CheckerFactory::CreateDom("CCheckXMLINDEXD_03"), nullptr);
}

// A registration number of 0 is exempt from the rule of ten characters.
const QString kKenmei02 = QStringLiteral("<業務件名等><TECRIS登録番号>0</TECRIS登録番号><設計書コード>1</設計書コード>"
                                         "<業務名称>設計業務</業務名称><履行期間-着手>2001-04-01</履行期間-着手>"
                                         "<履行期間-完了>2002-03-31</履行期間-完了></業務件名等>");
// The folder names are fixed texts compared with their case, so report in place of REPORT is a
// finding.
const QString kBase02 =
    QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数>"
                   "<報告書フォルダ名>REPORT</報告書フォルダ名><報告書オリジナルファイルフォルダ名>REPORT/ORG</"
                   "報告書オリジナルファイルフォルダ名>"
                   "<図面フォルダ名>DRAWING</図面フォルダ名><写真フォルダ名>PHOTO</写真フォルダ名>"
                   "<測量データフォルダ名>SURVEY</測量データフォルダ名><地質データフォルダ名>BORING</"
                   "地質データフォルダ名></基礎情報>");
// The same text as kRest03 but a constant of its own, so a change for one edition leaves the tests
// of the other alone.
const QString kRest02 =
    QStringLiteral("<発注者情報><発注者機関コード>12345678</発注者機関コード><発注者機関事務所名>事務所</"
                   "発注者機関事務所名></発注者情報>"
                   "<受注者情報><受注者名>会社</受注者名><受注者コード>1234</受注者コード></受注者情報>"
                   "<業務情報><主な業務の内容>1</主な業務の内容><業務分野コード>1234567</業務分野コード>"
                   "<業務キーワード>道路</業務キーワード><業務概要>概要</業務概要></業務情報>");

// The version is always 02, so with another code only the code is foreign to the class.
DomRun RunIndex02(const QString& body, qint32 code = 1, bool wizard = false) {
    return RunDom(std::make_unique<CCheckXMLINDEXD_02>(),
                  Write(QStringLiteral("INDEX_D.XML"), Xml(QStringLiteral("gyomudata"), body, "02")), code, wizard);
}

TEST(Index02, CleanFileAndTypicalFaults) {
    // There is no place section here, and its absence gives no finding in this edition, unlike in
    // edition 03.
    const QString clean = kBase02 + kKenmei02 + kRest02;
    DomRun run = RunIndex02(clean);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    EXPECT_EQ(run.checker->DateMin(), 20010401);
    EXPECT_EQ(run.checker->DateMax(), 20020331);

    struct Case {
        const char* replace;
        const char* with;
        QStringList expected;
    };
    // The number 123456789 has nine characters, one too few. ソフトメーカ用TAG stands directly under the
    // root here and is unknown there. The single letter behind 道路 gives three findings.
    const Case cases[] = {
        {"<TECRIS登録番号>0</TECRIS登録番号>",
         "<TECRIS登録番号>123456789</TECRIS登録番号>",
         {"20/1/14/99 TECRIS登録番号は「0」記入以外は10文字で記入してください。"}},
        {"<報告書フォルダ名>REPORT</報告書フォルダ名>",
         "<報告書フォルダ名>report</報告書フォルダ名>",
         {"18/4/3/", "18/4/3/99 報告書フォルダ名には 'REPORT'(固定) を記入します。"}},
        {"<履行期間-着手>2001-04-01</履行期間-着手>", "", {"20/8/21/99 履行期間-着手を記入して下さい。"}},
        {"</業務件名等>",
         "</業務件名等><ソフトメーカ用TAG>x</ソフトメーカ用TAG>",
         {"1/0/0/99 'ソフトメーカ用TAG' は不明なタグ名です。"}},
        {"<業務キーワード>道路</業務キーワード>",
         "<業務キーワード>道路a</業務キーワード>",
         {"25/3/56/4 ", "25/3/56/9 ", "25/3/56/15 "}},
    };
    for (const Case& c : cases) {
        QString body = clean;
        body.replace(QString::fromUtf8(c.replace), QString::fromUtf8(c.with));
        run = RunIndex02(body);
        // Guards the indexing in the loop below.
        ASSERT_EQ(run.lines.size(), c.expected.size()) << c.with << "\n" << run.lines.join("\n").toStdString();
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(run.lines[i].startsWith(c.expected[i])) << run.lines[i].toStdString();
    }
}

TEST(Index02, PlaceOrderUnknownCodeAndTitle) {
    // The eastern value is present but empty. It counts as smaller than 1395000, so the order
    // finding appears.
    const QString basyo = QStringLiteral(
        "<場所情報><西側境界座標経度>1395000</西側境界座標経度><東側境界座標経度></東側境界座標経度></場所情報>");
    QString body = kBase02 + kKenmei02 + kRest02 + basyo;
    // A name of blanks only counts as not filled in, and the work name then becomes the substitute
    // text checked below.
    body.replace(QStringLiteral("<業務名称>設計業務</業務名称>"), QStringLiteral("<業務名称>  </業務名称>"));
    DomRun run = RunIndex02(body, 1, true);
    // Only the order finding is picked out; other findings of this body are not part of the test.
    EXPECT_EQ(Grep(run.lines, "大きく"),
              QStringList{"21/9/34/99 西側境界座標経度が東側境界座標経度よりも大きく記入されています。"});
    EXPECT_EQ(mdlMain::ReportWorkName(), QStringLiteral("(業務名称未記入)"));

    // An index code the class does not know: no version finding, the base information unread.
    run = RunIndex02(kBase02 + kKenmei02 + kRest02, 9);
    EXPECT_EQ(run.lines,
              (QStringList{"18/1/1/99 メディア番号を記入して下さい。", "18/2/2/99 メディア総枚数を記入して下さい。"}));
}

}  // namespace
