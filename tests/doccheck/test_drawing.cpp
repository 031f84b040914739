/*
 * Runs the drawing checkers of two editions on small DRAWING.XML documents and compares their
 * findings. The fixture first builds a private Drawing.dat with two known drawing kinds, because
 * the verdict on a kind depends on that master. kCommon and Drawing04 supply the XML, and Run03
 * writes it and passes it through RunDom. Most expectations are prefixes of finding lines, in
 * order unless a test sorts them.
 */
#include "datacheck/doccheck/CCheckXMLDRAWING_02.h"
#include "datacheck/doccheck/CCheckXMLDRAWING_03.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/dao/Dao.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

// Work kind 101 is both added and listed among the work kinds. If it were only added, it would
// draw the finding for an unused added kind, as 102 does in Standard6AndCommonSection.
const QString kCommon =
    QStringLiteral("<共通情報><適用要領基準>CAD製図基準(案)平成16年6月</適用要領基準><対象工種-数値>001</対象工種-数値>"
                   "<対象工種-数値>101</対象工種-数値><追加工種><追加対象工種-数値>101</追加対象工種-数値>"
                   "<追加対象工種-概要>追加</追加対象工種-概要></追加工種><サブフォルダ><追加サブフォルダ名称>SUB1</"
                   "追加サブフォルダ名称>"
                   "<追加サブフォルダ名称の概要>x</追加サブフォルダ名称の概要></サブフォルダ></共通情報>");

// Builds one drawing section. A source becomes the XML comment behind the file name; an empty one
// leaves the comment out, and the file is then looked for beside the XML. The name 平面図 makes a
// position compulsory, which is why latitude and longitude are always written. The extra text goes
// in last, just before the closing tag.
QString Drawing04(const QString& file, const QString& source, const QString& extra = QString(),
                  const QString& target = QStringLiteral("001")) {
    return QStringLiteral("<図面情報><図面名>平面図</図面名><図面ファイル名>") + file +
           (source.isEmpty() ? QString() : QStringLiteral("<!--") + source + QStringLiteral("-->")) +
           QStringLiteral("</図面ファイル名><作成者名>者</作成者名><図面ファイル作成ソフトウェア名>CAD</"
                          "図面ファイル作成ソフトウェア名>"
                          "<縮尺>1:500</縮尺><図面番号>1</図面番号><対象工種-数値>") +
           target +
           QStringLiteral(
               "</対象工種-数値><基準点情報><測地系>01</測地系><緯度経度><基準点情報緯度>0354000</基準点情報緯度>"
               "<基準点情報経度>1394000</基準点情報経度></緯度経度></基準点情報>") +
           extra + QStringLiteral("</図面情報>");
}

// Gives each test its own program folder with a master of known content, and restores the real
// folder afterwards.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A small master of drawing kinds: group 1 of the 2004 civil edition knows PL and LC,
        // group 2 holds nothing.
        const QString folder = DvTest::UsePrivateProgramFolder({"Drawing.dat"});
        ASSERT_FALSE(folder.isEmpty());
        Set("Common", "Path", folder);
        dao::Database db = dao::DBEngine::OpenDatabase(folder + "/Drawing.dat");
        ASSERT_TRUE(db);
        // The rows that came with the copied master are removed, so that only the two inserted
        // below decide the lookups.
        db.Execute("DELETE FROM tKind");
        // The rows with code1 6 are those found under standard type 5, and code2 is the group of
        // work kinds: 001 and 006 fall into group 1, 007 into group 2.
        ASSERT_TRUE(db.Execute(
            "INSERT INTO tKind (code1, code2, code3, FileName, ZumenName) VALUES (6, 1, 1, 'PL', '平面図')"));
        ASSERT_TRUE(db.Execute(
            "INSERT INTO tKind (code1, code2, code3, FileName, ZumenName) VALUES (6, 1, 2, 'LC', '位置図')"));
        // Closed before a test lets a checker read the file.
        db.Close();
    }
    void TearDown() override {
        // The provider is global, so one set by a test would otherwise still answer in the tests
        // after it.
        mdlAppCommon::SetReplaceDiskProvider(nullptr);
        DvTest::RestoreProgramFolder();
    }
    // Writes the document with DTD version 03 into medium/DRAWING, the folder in which drawings
    // without a source comment are expected.
    static DomRun Run03(const QString& body, qint32 code = 5, bool wizard = false) {
        return RunDom(std::make_unique<CCheckXMLDRAWING_03>(),
                      Write("medium/DRAWING/DRAWING.XML", Xml("drawingdata", body, "03")), code, wizard);
    }
};

TEST_F(Drawing, FindZumenKindOnASmallMaster) {
    CCheckXMLDRAWING_03 checker;
    checker.SetStandardType(5);
    QString name;
    // The answer is 1 for a kind the group knows, with its name filled in, 2 for a group that has
    // kinds but not this one, and 0 where there is nothing to compare with.
    EXPECT_EQ(checker.FindZumenKind("001", "PL", name), 1);
    EXPECT_EQ(name, QStringLiteral("平面図"));
    EXPECT_EQ(checker.FindZumenKind("006", "XX", name), 2);  // group 1, unknown kind
    EXPECT_EQ(checker.FindZumenKind("007", "XX", name), 0);  // group 2 holds no kind: not provided
    EXPECT_EQ(checker.FindZumenKind("035", "PL", name), 0);
    // Two digits are not padded: read as 001, this would answer 1.
    EXPECT_EQ(checker.FindZumenKind("01", "PL", name), 0);
    EXPECT_EQ(checker.FindZumenKind("001", "pl", name), 2);  // compared case-sensitively
    EXPECT_EQ(checker.FindZumenKind("001", "", name), 0);
    // The same master gives nothing for this work kind once the standard type is 6.
    checker.SetStandardType(6);
    EXPECT_EQ(checker.FindZumenKind("026", "PL", name), 0);
}

TEST_F(Drawing, LayerNames) {
    // A name takes two or three parts parted by hyphens, and "M--" shows that the parts after the
    // first letter may be empty. The refused names lack the hyphen, start in lower case, have four
    // parts, hold an underscore or are empty.
    for (const char* good : {"S-TTL", "D-BGD-HTXT", "M--"})
        EXPECT_TRUE(DrawingChecker::CheckLayerName(good)) << good;
    for (const char* bad : {"STTL", "s-TTL", "S-A-B-C", "S-A_B", ""})
        EXPECT_FALSE(DrawingChecker::CheckLayerName(bad)) << bad;
}

TEST_F(Drawing, Clean2004CheckCopy) {
    const QString source = DvTest::WriteFile("task/D0PL001Z.P21", "ISO-10303-21;");
    const DomRun run = Run03(kCommon + Drawing04("D0PL001Z.P21", source));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    // Stops here if the drawing was not stored, since the next line reads it. Item counts from 1.
    ASSERT_EQ(run.checker->DrawingInfoDt()->Count(), 1);
    EXPECT_EQ(run.checker->DrawingInfoDt()->Item(1)->TargetKosyu, QStringLiteral("001"));
}

TEST_F(Drawing, Faults2004) {
    const QString source = DvTest::WriteFile("task/D0XX001Z.P21", "x");
    const QString pl = DvTest::WriteFile("task/D0PL002Z.P21", "x");
    struct Case {
        QString body;
        QStringList expected;
    };
    // The kind is taken from the file name, XX in D0XX001Z.P21. In the case with work kind 036 the
    // number is above 035 and also absent from the common section, so it gives two findings, and
    // none about XX.
    const Case cases[] = {
        // A kind the master does not define for the work kind.
        {kCommon + Drawing04("D0XX001Z.P21", source),
         {"33/37/1/99 図面ファイル名 中の図面種類 'XX' は対象工種の図面種類として基準(案)で定義されていません。"}},
        // ... unless the drawing adds it.
        {kCommon + Drawing04("D0XX001Z.P21", source,
                             "<追加図面種類><追加図面種類-略語>XX</追加図面種類-略語><追加図面種類-概要>x</"
                             "追加図面種類-概要></追加図面種類>"),
         {}},
        // An added kind the master already defines.
        {kCommon +
             Drawing04("D0PL002Z.P21", pl, "<追加図面種類><追加図面種類-略語>PL</追加図面種類-略語></追加図面種類>"),
         {"33/38/1/99 追加図面種類 'PL' は対象工種において '平面図' として定義されているので追加できません。"}},
        // Range and list of the work kind.
        {kCommon + Drawing04("D0XX001Z.P21", source, QString(), "036"),
         {"33/37/1/99 対象工種-数値 は 001～035", "33/37/1/99 対象工種-数値 '036' が共通情報"}},
        // A missing file in the task folder, a located drawing without base point, a bad layer.
        {kCommon + QStringLiteral("<図面情報><図面名>a</図面名><図面ファイル名>D0PL009Z.P21<!--") + DvTest::TempDir() +
             "/task/gone.P21--></図面ファイル名><作成者名>a</作成者名><図面ファイル作成ソフトウェア名>a</"
             "図面ファイル作成ソフトウェア名>"
             "<縮尺>1</縮尺><図面番号>1.5</図面番号><対象工種-数値>001</対象工種-数値><その他><新規レイヤ>"
             "<新規レイヤ-略語>X_1</新規レイヤ-略語></新規レイヤ></その他></図面情報>",
         {"3/0/1/99 ファイル 'D0PL009Z.P21' が見つかりません。", "33/6/1/99 小数点が使用されています。",
          "33/51/1/99 新規レイヤ-略語 'X_1' はレイヤ名の命名規則に準拠していません。",
          "33/52/1/99 新規レイヤ-概要を記入して下さい。",
          "33/8/1/99 "
          "「位置図」「平面図」「一般図」の場合、緯度経度、又は平面直角座標のどちらか片方は必須記入となります。"}},
    };
    for (const Case& c : cases) {
        const DomRun run = Run03(c.body);
        // The layer findings come from the walk, before the drawing's own rules.
        QStringList lines = run.lines;
        // Both lists are sorted so that each prefix meets its own line whatever the order of the
        // findings. The comparison is by character: "3/0" comes before "33/51", and "33/51" before
        // "33/6".
        std::sort(lines.begin(), lines.end());
        QStringList expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(StartWith(lines, expected));
    }
}

TEST_F(Drawing, Standard6AndCommonSection) {
    const QString source = DvTest::WriteFile("task/D0PL001Z.P21", "x");
    // Work kind 01 has two digits and 001 stands twice. Of the added kinds, 050 is below 100 and
    // has no outline, and neither 050 nor 102 is among the listed work kinds, so both count as
    // unused.
    const QString common = QStringLiteral(
        "<共通情報><適用要領基準>x</適用要領基準><対象工種-数値>01</対象工種-数値><対象工種-数値>001</対象工種-数値>"
        "<対象工種-数値>001</対象工種-数値><追加工種><追加対象工種-数値>050</追加対象工種-数値></追加工種>"
        "<追加工種><追加対象工種-数値>102</追加対象工種-数値><追加対象工種-概要>x</追加対象工種-概要></追加工種></"
        "共通情報>");
    const DomRun run =
        Run03(common + Drawing04("D0PL001Z.P21", source,
                                 "<追加図面種類><追加図面種類-略語>ZZ</追加図面種類-略語></追加図面種類>"),
              6);
    // Under standard type 6 the tag for added drawing kinds is itself a finding, whatever kind it
    // names. The order is compared too: the findings on the common section come before the one on
    // the drawing.
    EXPECT_TRUE(StartWith(
        run.lines,
        {"31/0/0/99 追加対象工種-数値は 100～999までの数字で記入しなければなりません。",
         "31/0/0/99 "
         "追加対象工種-概要を記入して下さい。'追加対象工種-数値'と'追加対象工種-概要'は両方とも記入してください。",
         "31/0/0/99 対象工種-数値は 3桁の数字で記入しなければなりません。",
         "31/0/0/99 対象工種-数値 '001' が重複しています。", "31/0/0/99 未使用の追加工種 '050'が定義されています。",
         "31/0/0/99 未使用の追加工種 '102'が定義されています。",
         "33/38/1/99 追加図面種類は「CAD製図基準(案) 電気通信設備編 平成16年6月 "
         "国土交通省」には存在しないタグです。"}));
}

TEST_F(Drawing, WizardCancelStopsAtTheSecondDrawing) {
    DvTest::WriteFile("medium/DRAWING/D0PL001Z.P21", "x");
    // A default-made answer acts as a cancel. The provider has to be set before the run, which
    // asks it when a file is missing in wizard mode.
    mdlAppCommon::SetReplaceDiskProvider(
        [](const mdlAppCommon::ReplaceDiskRequest&) { return mdlAppCommon::ReplaceDiskAnswer{}; });
    // The three drawings have no source comment, and only the first file exists. The second one
    // leads to the question and the cancel.
    const DomRun run = Run03(kCommon + Drawing04("D0PL001Z.P21", QString()) + Drawing04("D0PL002Z.P21", QString()) +
                                 Drawing04("D0PL003Z.P21", QString()),
                             5, true);
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(StartWith(run.lines, {"3/0/2/99 図面ファイル[" + DvTest::TempDir() +
                                          "/medium/DRAWING/D0PL002Z.P21]が見つかりません。読み込みを中止しました。",
                                      "3/0/0/99 チェックが中断されました。"}));
    // The second drawing is already stored when the run stops; the third is never reached. Check
    // still returns true, so the interruption shows only in the findings.
    EXPECT_EQ(run.checker->DrawingInfoDt()->Count(), 2);
}

TEST_F(Drawing, Edition2003) {
    const QString source = DvTest::WriteFile("task/D0LC001Z.DWG", "x");
    // The coordinate system 20 is just above the limit of 19, the southern boundary is left out
    // although the name 位置図 requires the boundary data, the file is a DWG, and there is no
    // software section.
    const QString body =
        QStringLiteral("<図面情報><図面名>位置図</図面名><図面ファイル名>D0LC001Z.DWG<!--") + source +
        "--></図面ファイル名><作成者名>a</作成者名><図面ファイル作成ソフトウェア名>a</図面ファイル作成ソフトウェア名>"
        "<図面尺度>1</図面尺度><図面番号>1</図面番号><場所情報><西側境界座標経度>1</西側境界座標経度>"
        "<東側境界座標経度>2</東側境界座標経度><北側境界座標緯度>3</北側境界座標緯度><平面直角座標系>20</"
        "平面直角座標系>"
        "</場所情報><基準点情報><基準点情報緯度>12345678</基準点情報緯度><基準点情報経度>1</基準点情報経度></"
        "基準点情報>"
        "<追加図面種類/></図面情報>";
    const DomRun run =
        RunDom(std::make_unique<CCheckXMLDRAWING_02>(), Write("d2/DRAWING.XML", Xml("drawingdata", body, "03")), 2);
    // The first finding comes from DTD version 03 given to the checker of edition 02. The walk
    // goes on after it, and its findings precede the drawing's own rules and the missing software
    // section.
    EXPECT_TRUE(StartWith(run.lines, {"3/0/0/99 DTD バージョンが不明です。", "33/7/1/99 平面直角座標系は 01～19",
                                      "33/8/1/2 ", "3/0/0/99 '追加図面種類' は不明なタグ名です。",
                                      "33/2/1/99 図面ファイル[D0LC001Z.DWG]はSXF(P21)ファイルではありません。",
                                      "33/7/1/99 「位置図」「平面図」「一般図」の場合、境界座標関連事項",
                                      "32/0/1/99 ソフトウェア情報を記入して下さい。"}));
}

}  // namespace
