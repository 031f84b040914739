// The geology management file in both editions, its borings' three files, and the boring exchange
// data file's walk.
#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLBED.h"
#include "datacheck/geocheck/CCheckXMLBoring.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

#include <QRegularExpression>

using namespace GeoTest;

namespace {

// Each test builds XML text from small helpers, puts the files it names on disk, runs the checker
// over it and compares the findings as text lines. A line reads tag, sub number, record number and
// code, then the message: "72/3/1/99 ..." is tag 72, sub number 3, boring 1, free-text code 99.
// The files a boring names lie in DATA, LOG and DRA beside this path, so names in the XML and
// files on disk have to be kept in step.
const QString kFile = QStringLiteral("medium/BORING/BORING.XML");
// Holds one of each section the exchange data walk asks for, so a boring using it adds no finding
// about a missing or repeated section when that walk is switched on.
const QByteArray kBed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリングデータ><標題情報><a>1</a></標題情報>"
                        "<コア情報><b>1</b></コア情報></ボーリングデータ>\n";

// Builds the three file groups of a boring, each a file name followed by its software name.
// RecordsGroupsAndSections cuts a group out of this text and searches for it in OneBoring's
// output, so both have to come from here to match exactly.
QString Files(const QString& bed, const QString& log, const QString& dra) {
    return QStringLiteral("<ボーリング交換用データ><ボーリング交換用データファイル名>") + bed +
           QStringLiteral("</ボーリング交換用データファイル名><ボーリング交換用データ作成ソフトウェア名>S</"
                          "ボーリング交換用データ作成ソフトウェア名>"
                          "</ボーリング交換用データ><電子柱状図><電子柱状図ファイル名>") +
           log +
           QStringLiteral(
               "</電子柱状図ファイル名><電子柱状図作成ソフトウェア名>S</電子柱状図作成ソフトウェア名></電子柱状図>"
               "<電子簡略柱状図><電子簡略柱状図ファイル名>") +
           dra +
           QStringLiteral("</電子簡略柱状図ファイル名><電子簡略柱状図作成ソフトウェア名>S</"
                          "電子簡略柱状図作成ソフトウェア名></電子簡略柱状図>");
}

// Edition 1 writes decimal degrees with eight decimals. Other values get degrees, minutes and
// seconds with four decimals, plus the geodetic system code that edition 1 rejects as an unknown
// tag.
QString Position(qint32 edition) {
    if (edition == 1)
        return QStringLiteral("<経度>135.12345678</経度><緯度>35.12345678</緯度>");
    return QStringLiteral(
        "<経度><経度_度>135</経度_度><経度_分>10</経度_分><経度_秒>12.3456</経度_秒></経度>"
        "<緯度><緯度_度>35</緯度_度><緯度_分>5</緯度_分><緯度_秒>1.2345</緯度_秒></緯度><測地系>1</測地系>");
}

// One boring; replace swaps a piece of the clean text for another.
QString OneBoring(qint32 edition, const QString& number, const QString& extra = QString(),
                  std::pair<QString, QString> replace = {}) {
    // The number goes into the name, the serial number and the three file names: "2" gives No.2,
    // BED0002.XML, BRG0002.PDF and BRG0002.P21. It should be a single digit, since the zeros
    // before it are fixed.
    QString text = QStringLiteral("<ボーリング情報><ボーリング名>No.") + number +
                   QStringLiteral("</ボーリング名><ボーリング連番>") + number + QStringLiteral("</ボーリング連番>") +
                   Position(edition) +
                   QStringLiteral("<孔口標高>12.50</孔口標高><掘進長>20.00</掘進長><柱状図区分>岩盤</柱状図区分>") +
                   Files("BED000" + number + ".XML", "BRG000" + number + ".PDF", "BRG000" + number + ".P21") + extra +
                   QStringLiteral("</ボーリング情報>");
    // An empty search text must be kept out, because QString::replace would then insert the new
    // text around each character. Otherwise all occurrences are swapped, so the piece has to be
    // specific enough to hit one element only.
    if (!replace.first.isEmpty())
        text.replace(replace.first, replace.second);
    return text;
}

// Uses the same name pattern as OneBoring, so calling both with the same number gives a boring
// whose three files are found.
void WriteBoringFiles(const QString& number, const QByteArray& bed = kBed) {
    Touch("medium/BORING/DATA/BED000" + number + ".XML", bed);
    Touch("medium/BORING/LOG/BRG000" + number + ".PDF", "%PDF");
    Touch("medium/BORING/DRA/BRG000" + number + ".P21", "ISO");
}

GeoRun RunBoring(qint32 edition, const QString& body, RunOptions o = {}) {
    o.standardType = edition;
    const QString version = edition == 2 ? QStringLiteral("1.40") : QStringLiteral("1.30");
    return RunChecker(std::make_unique<CCheckXMLBoring>(), kFile, Managed(QStringLiteral("boringdata"), version, body),
                      o);
}

class Boring : public GeoFixture {
protected:
    // A test that wants the exchange data files opened sets the switch back to 1 in its own body,
    // which runs after this.
    void SetUp() override {
        GeoFixture::SetUp();
        // The exchange data files' own sections have tests of their own; here they are opened only
        // where a test says so.
        Set("xmlchkd", "BODaraFileCheck", "0");
    }
};

// The same files on disk serve both editions, because only the XML differs between them. Two
// borings are used so that the second record's key K2 and its number 2 are checked too, not just
// the first.
TEST_F(Boring, CleanFilesOfBothEditions) {
    WriteBoringFiles("1");
    WriteBoringFiles("2");
    for (qint32 edition : {1, 2}) {
        const GeoRun run = RunBoring(edition, OneBoring(edition, "1") + OneBoring(edition, "2"));
        EXPECT_TRUE(run.result);
        EXPECT_EQ(run.lines, QStringList()) << edition;
        const auto infos = run.checker->BoringInfoDts();
        ASSERT_EQ(infos->Count(), 2);
        const auto second = infos->Item(QStringLiteral("K2"));
        // Stops the test here if the record is absent, since the lines below dereference it.
        ASSERT_TRUE(second);
        EXPECT_EQ(second->BoringID, 2);
        EXPECT_EQ(second->BoringNo, "2");
        EXPECT_EQ(second->DataFileName, "BED0002.XML");
        if (edition == 2) {
            // The seconds of edition 2 land in a field of their own, and the plain Longitude
            // field, which holds edition 1's decimal value, stays empty.
            EXPECT_EQ(second->LongitudeBYO, "12.3456");
            EXPECT_EQ(second->Sokutikei, "1");
            EXPECT_EQ(second->Longitude, QString());
        } else {
            EXPECT_EQ(second->Latitude, "35.12345678");
        }
    }
}

TEST_F(Boring, ValueRules) {
    WriteBoringFiles("1");
    struct Case {
        qint32 edition;
        const char* from;
        const char* to;
        QStringList lines;  // the free-text findings
    };
    // Each case changes one piece of a clean boring. Longitude needs at least eight decimals, so
    // 135.1234567 with seven fails; the seconds of edition 2 need four, so 12.345 fails; the
    // altitude needs two, so 12.5 fails while the negative -1.50 passes. A changed file name can
    // give two findings, one for the name itself and one because no such file was written.
    const Case cases[] = {
        {1, "135.12345678", "135.1234567", {"72/3/1/99 小数点以下は8桁以上記入します。"}},
        {1, "135.12345678", "135", {"72/3/1/99 小数点以下は8桁以上記入します。"}},
        {2, "12.3456", "12.345", {"72/21/1/99 小数点以下は4桁で記入します。"}},
        {1, "12.50", "12.5", {"72/5/1/99 小数点以下が2桁で記入されていません。"}},
        {1, "12.50", "-1.50", {}},
        {1, "20.00", "20", {"72/6/1/99 小数点以下が2桁で記入されていません。"}},
        {2, "<測地系>1", "<測地系>2", {"72/18/1/99 測地系区分コードが正しくありません。"}},
        {1,
         "BED0001.XML",
         "bed0001.xml",
         {"72/11/1/99 ボーリング交換用データファイル[bed0001.xml]はファイル名命名規則に準拠していません。",
          // The lookup ignores case: BED0001.XML is found.
          "72/11/1/99 ボーリング交換用データファイル[bed0001.xml]はXMLファイルではありません。"}},
        {1,
         "BRG0001.PDF",
         "LOG0001.PDF",
         {"72/13/1/99 電子柱状図ファイル[LOG0001.PDF]はファイル名命名規則に準拠していません。",
          "13/0/0/99 電子柱状図ファイル[LOG0001.PDF]が見つかりません。"}},
        {1,
         "BRG0001.P21",
         "BRG0001.SFC",
         {"72/15/1/99 電子簡略柱状図ファイル[BRG0001.SFC]はSXF(P21)ファイルではありません。",
          "13/0/0/99 電子簡略柱状図ファイル[BRG0001.SFC]が見つかりません。"}},
    };
    for (const Case& c : cases) {
        const GeoRun run =
            RunBoring(c.edition, OneBoring(c.edition, "1", {}, {QString::fromUtf8(c.from), QString::fromUtf8(c.to)}));
        QStringList lines = run.lines;
        // Keeps only code 99. Findings of the string classes carry other codes, such as the 8
        // checked after the loop, and would otherwise have to be listed in the cases.
        lines.removeIf([](const QString& l) { return !l.contains("/99 "); });
        EXPECT_EQ(lines, c.lines) << c.edition << " " << c.to;
    }
    // The lower-case name also breaks its string class.
    const GeoRun run = RunBoring(1, OneBoring(1, "1", {}, {"BED0001.XML", "bed0001.xml"}));
    // The message is fetched from the same table the checker's string rules use, so a change of
    // wording there does not break the test.
    EXPECT_EQ(Grep(run.lines, "72/11/1/8 "), QStringList({"72/11/1/8 " + basXMLString::GetErrorMessage(8)}));
}

TEST_F(Boring, EditionShapes) {
    WriteBoringFiles("1");
    // Edition 1 knows no geodetic system; edition 2 asks for it.
    EXPECT_EQ(RunBoring(1, OneBoring(1, "1", "<測地系>1</測地系>")).lines,
              QStringList({"72/0/1/99 未定義なタグがあります。"}));
    // Swapping the element for nothing removes it, tags included, so it is missing rather than
    // empty.
    EXPECT_EQ(RunBoring(2, OneBoring(2, "1", {}, {"<測地系>1</測地系>", ""})).lines,
              QStringList({"72/18/1/99 '測地系' が見つかりません。"}));
    // Edition 2: a plain-text longitude is a text node inside the group, and its parts are missing.
    const GeoRun run =
        RunBoring(2, OneBoring(2, "1", {}, {Position(2).section("</経度>", 0, 0) + "</経度>", "<経度>135.1</経度>"}));
    // The swapped piece is the whole longitude group, cut from Position up to its closing tag. The
    // stray text counts as one unknown tag, and each of the three parts is then reported under its
    // own sub number.
    EXPECT_EQ(run.lines,
              QStringList({"72/0/1/99 未定義なタグがあります。", "72/19/1/99 '経度_度' が見つかりません。",
                           "72/20/1/99 '経度_分' が見つかりません。", "72/21/1/99 '経度_秒' が見つかりません。"}));
    EXPECT_EQ(run.checker->BoringInfoDts()->Item(QStringLiteral("K1"))->Longitude, QString());
    // An unknown edition: the version is unknown, longitude and latitude only counted.
    const GeoRun unknown = RunBoring(0, OneBoring(1, "1", {}, {"135.12345678", "1"}));
    EXPECT_TRUE(unknown.result);
    // The body carries the longitude "1", which has no decimals and would be a finding in edition
    // 1. That the version line stands alone shows the value rules are not applied.
    EXPECT_EQ(unknown.lines, QStringList({"13/0/0/99 DTDファイルのバージョンが不明です"}));
}

TEST_F(Boring, RecordsGroupsAndSections) {
    WriteBoringFiles("1");
    // Replaces the whole log group in the second run below. The text it replaces is cut out of
    // Files with the names of boring 1, and the swap does nothing if those names differ from what
    // OneBoring writes.
    const QString emptyLog = QStringLiteral("<電子柱状図/>");
    const QString body =
        QStringLiteral("<ボーリング情報/>") +
        OneBoring(1, "1", "<ボーリングコメント>a</ボーリングコメント><ボーリングコメント>b</ボーリングコメント>",
                  {"<ボーリング交換用データ作成ソフトウェア名>S</ボーリング交換用データ作成ソフトウェア名>", ""}) +
        QStringLiteral("<ボーリング情報><ボーリング名>x</ボーリング名></ボーリング情報>");
    // The body has three boring elements: an empty one, one with its data software name removed
    // and its comment doubled, and one holding only a name.
    GeoRun run = RunBoring(1, body);
    const QStringList lines = Grep(run.lines, "72/");
    EXPECT_EQ(lines.value(0), "72/0/0/99 ボーリング情報はありません。");
    EXPECT_EQ(lines.value(1), "72/12/1/99 'ボーリング交換用データ作成ソフトウェア名' が見つかりません。");
    EXPECT_EQ(lines.value(2), "72/17/1/99 'ボーリングコメント' タグが重複しています。");
    EXPECT_TRUE(lines.contains("72/8/2/99 'ボーリング交換用データ' が見つかりません。"));
    // The empty element gets no record and uses up no number. The second element is therefore
    // boring 1 in the findings and the third is boring 2, stored under K2.
    EXPECT_EQ(run.checker->BoringInfoDts()->Count(), 2);
    EXPECT_TRUE(run.checker->BoringInfoDts()->Item(QStringLiteral("K2")));

    // An empty group: its members are missing, and no log is looked for.
    run = RunBoring(1, OneBoring(1, "1", {},
                                 {Files("BED0001.XML", "BRG0001.PDF", "BRG0001.P21")
                                          .section("<電子柱状図>", 1, 1)
                                          .prepend("<電子柱状図>")
                                          .section("</電子柱状図>", 0, 0) +
                                      "</電子柱状図>",
                                  emptyLog}));
    // The absence of a "13/0/0/99" line matters as much as the two lines listed: with no file name
    // in the group there is nothing to look up.
    EXPECT_EQ(run.lines, QStringList({"72/13/1/99 '電子柱状図ファイル名' が見つかりません。",
                                      "72/14/1/99 '電子柱状図作成ソフトウェア名' が見つかりません。"}));

    // With every boring flag off, no boring at all is no finding.
    for (const char* name : {"BOName", "BONumber", "BOLongitude", "BOLatitude", "BOAltitude", "BOLength",
                             "BOPillarKubun", "BODataFileName", "BODataSoftName", "BOPillarFileName",
                             "BOPillarSoftName", "BOCoPillarFileName", "BOCoPillarSoftName", "BOSokutikei"})
        Set("xmlchkd", name, "0");
    EXPECT_EQ(RunBoring(2, QString()).lines, QStringList());
    // This one flag asks for two things, the comment inside a boring and the comment section of
    // the file. An empty body then lacks both the boring section and the comment section.
    Set("xmlchkd", "BOComment", "1");
    EXPECT_EQ(RunBoring(2, QString()).lines, QStringList({"72/0/0/99 'ボーリング情報' が見つかりません。",
                                                          "73/0/0/99 'コメント' が見つかりません。"}));
}

// The three exchange files are one with the title section doubled and the core section absent, one
// with neither section, and one that is not well-formed XML. The unknown element in the first
// gives no finding under "74/0/".
TEST_F(Boring, ExchangeDataFileWalk) {
    WriteBoringFiles("1", "<?xml version=\"1.0\"?><ボーリングデータ><標題情報/><標題情報/><他/></ボーリングデータ>");
    WriteBoringFiles("2", "<?xml version=\"1.0\"?><ボーリングデータ></ボーリングデータ>");
    WriteBoringFiles("3", "<?xml version=\"1.0\"?><ボーリングデータ><broken></ボーリングデータ>");
    Set("xmlchkd", "BODaraFileCheck", "1");
    const GeoRun run = RunBoring(1, OneBoring(1, "1") + OneBoring(1, "2") + OneBoring(1, "3"));
    // A broken exchange file is a finding about its boring, not a failure of the run.
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Grep(run.lines, "74/0/"),
              QStringList({"74/0/1/99 '標題情報' タグが重複しています。", "74/0/1/99 'コア情報' が見つかりません。",
                           "74/0/2/99 '標題情報' が見つかりません。", "74/0/2/99 'コア情報' が見つかりません。",
                           "74/0/3/99 ボーリング交換用データファイル[BED0003.XML]のチェックに失敗しました。"}));
    // The two well-formed files show no message, so this one belongs to the broken third file.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);

    // Not opened at all with its switch off.
    Set("xmlchkd", "BODaraFileCheck", "0");
    // Boring 3 still names the malformed file, but its existence is all that counts now, so
    // nothing is reported.
    EXPECT_EQ(RunBoring(1, OneBoring(1, "3")).lines, QStringList());
}

TEST_F(Boring, CancelInsideAnExchangeDataFileEndsOnlyThatFile) {
    WriteBoringFiles("1");
    WriteBoringFiles("2");
    ScriptedOwner owner;
    // The answers are used up in the order the checker asks. If it asks once more or once less
    // before opening the first file, the cancel falls somewhere else and this list has to change.
    owner.answers = {false, false, true};  // the two borings of the root walk, then inside the first BED
    RunOptions o;
    // The options hold a plain pointer, so the owner has to stay alive until the run is over.
    o.owner = &owner;
    Set("xmlchkd", "BODaraFileCheck", "1");
    const GeoRun run = RunBoring(1, OneBoring(1, "1") + OneBoring(1, "2"), o);
    EXPECT_TRUE(run.result);
    // A cancelled file is reported like one that cannot be read. The second file has no line
    // because it is walked to its end and holds both sections.
    EXPECT_EQ(Grep(run.lines, "74/0/"),
              QStringList({"74/0/1/99 ボーリング交換用データファイル[BED0001.XML]のチェックに失敗しました。"}));
}

TEST_F(Boring, MissingFilesPromptAndDates) {
    WriteBoringFiles("1");
    // Writes the log again with a date one day after the period's end, 20050331, so that it is
    // found but out of date.
    Touch("medium/BORING/LOG/BRG0001.PDF", "%PDF", QDate(2005, 4, 1));
    Set("xmlchkd", "BOLogFileDateCheck", "1");
    RunOptions o;
    o.begin = 20040601;
    o.end = 20050331;
    PromptScript prompt;
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::IgnoreAll};
    prompt.Install();
    GeoRun run = RunBoring(1, OneBoring(1, "1") + OneBoring(1, "2") + OneBoring(1, "3"), o);
    EXPECT_TRUE(run.result);
    // Six files are missing, yet the first answer covers the rest. They are still reported one by
    // one, without a question.
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(run.checker->IgnoreAll());
    EXPECT_EQ(run.lines.value(0), "77/0/1/99 電子柱状図ファイル[BRG0001.PDF]の最終更新日が工期内に収まっていません。");
    EXPECT_EQ(run.lines.size(), 7);  // the six files of borings 2 and 3
    EXPECT_EQ(run.lines.value(6), "13/0/0/99 電子簡略柱状図ファイル[BRG0003.P21]が見つかりません。");

    // The script is already installed, so changing its answers and its counter is enough for the
    // second run.
    prompt.asked = 0;
    prompt.answers = {mdlAppCommon::ReplaceDiskAnswer::Cancel};
    run = RunBoring(1, OneBoring(1, "1") + OneBoring(1, "2", {}, {"BED0002.XML", "../../BED0002.XML"}) +
                           OneBoring(1, "2"));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(prompt.asked, 1);  // the refused name is never prompted for
    // Boring 2's exchange file name climbs out of its folder and is reported without a prompt; its
    // log is then asked for and cancelled. Boring 3 also names a file that does not exist, but has
    // no line, which shows that files are looked up boring by boring and that the cancel ends the
    // lookup.
    EXPECT_EQ(Grep(run.lines, "13/"),
              QStringList({"13/0/0/99 ボーリング交換用データファイル[../../BED0002.XML]が見つかりません。",
                           "13/0/0/99 電子柱状図ファイル[BRG0002.PDF]が見つかりません。読み込みを中止しました。"}));
}

// A stand-in for the drafting-standard layer checker.
class LayerChecker : public ISxfLayerChecker {
public:
    void ClearLayer() override {}
    void AddLayer(const QString&) override {}
    // Answers the same for any path without opening it, so the file on disk may hold anything. The
    // three strings below come back in the expected findings.
    qint32 CheckFile(const QString&) override { return 1; }
    QString ErrLayer() const override { return "X-1"; }
    QString DisscussLayer() const override { return "S-Y"; }
    QString ErrString() const override { return "ｱ"; }
};

// In this mode the full path of a file stands in an XML comment behind its name. Nothing is
// written under the medium folder, so the files can be reached only through those comments.
TEST_F(Boring, LogContentsInACheckCopy) {
    Touch("task/BORING/DATA/BRG0001.P21", "ISO");
    Touch("task/BORING/DATA/BED0001.XML", kBed);
    const QString dra = DvTest::TempDir() + "/task/BORING/DATA/BRG0001.P21";
    const QString bed = DvTest::TempDir() + "/task/BORING/DATA/BED0001.XML";
    // The registration outlives the test, so it is taken back right after the run.
    CheckerFactory::RegisterSxf("ZURUDAdo.CheckMain", [] { return std::make_unique<LayerChecker>(); });
    Set("xmlchkd", "BODraFileCheckCharacter", "1");
    RunOptions o;
    o.wizard = false;
    // The patterns include the "<" of the closing tag, so that the comment lands inside the
    // element directly after the name. OneBoring takes one swap only; the second is chained on its
    // result.
    const GeoRun run = RunBoring(1,
                                 OneBoring(1, "1", {}, {"BED0001.XML<", "BED0001.XML<!--" + bed + "--><"})
                                     .replace("BRG0001.P21<", "BRG0001.P21<!--" + dra + "--><"),
                                 o);
    CheckerFactory::RegisterSxf("ZURUDAdo.CheckMain", nullptr);
    EXPECT_EQ(run.checker->BoringInfoDts()->Item(QStringLiteral("K1"))->CoPillarFileName, "BRG0001.P21")
        << "the report names the file as the medium does";
    const QString named = "電子簡略柱状図ファイル[BRG0001.P21]";
    // The pattern "^" matches the start of each string, so replaceInStrings puts the common prefix
    // before all three messages. The log has no path comment and gives no finding.
    EXPECT_EQ(run.lines,
              QStringList({named + "内に、基準（案）で定義されていないレイヤ名X-1が使用されています。",
                           named + "内で、その他の構造物を表すレイヤまたは作業レイヤS-Yが使用されていますが、"
                                   "受発注者間で協議の上使用していれば問題ありません。",
                           named + "内で利用禁止文字ｱが使用されています。"})
                  .replaceInStrings(QRegularExpression("^"), "78/0/1/99 "));
}

TEST_F(Boring, UnreadableFileAndVersions) {
    // XML that is not well-formed ends the run with a message on the screen and no finding in the
    // log.
    const GeoRun broken =
        RunChecker(std::make_unique<CCheckXMLBoring>(), kFile, QStringLiteral("<boringdata><x></boringdata>"));
    EXPECT_FALSE(broken.result);
    EXPECT_EQ(broken.lines, QStringList());
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);

    RunOptions o;
    o.standardType = 2;
    // Calls RunChecker directly to pair edition 2 with version 1.30, which RunBoring cannot do.
    // The boring itself is clean, so the version alone fails the run.
    const GeoRun wrong =
        RunChecker(std::make_unique<CCheckXMLBoring>(), kFile, Managed("boringdata", "1.30", OneBoring(2, "1")), o);
    EXPECT_FALSE(wrong.result);
    EXPECT_EQ(wrong.lines, QStringList({"13/0/0/99 DTDファイルのバージョンが異なっています"}));
    const GeoRun none =
        RunChecker(std::make_unique<CCheckXMLBoring>(), kFile, Managed("boringdata", QString(), OneBoring(2, "1")), o);
    EXPECT_FALSE(none.result);
}

TEST_F(Boring, SoftwareAndCommentSections) {
    Set("xmlchkd", "BOComment", "1");
    const GeoRun run =
        RunBoring(1, QStringLiteral("<ソフトウェア情報><ソフトウェア名></ソフトウェア名><ソフトウェア名>a</"
                                    "ソフトウェア名><他>x</他></ソフトウェア情報>"
                                    "<コメント/><コメント>ａ&amp;</コメント>"));
    // The unknown tag comes last in the section but is reported first, because repeats are judged
    // from the counts once the section has been walked. Only the first three lines are compared;
    // later ones are left open.
    EXPECT_EQ(run.lines.mid(0, 3),
              QStringList({"71/0/0/99 未定義なタグがあります。", "71/1/0/99 'ソフトウェア名' タグが重複しています。",
                           "73/0/0/99 コメントはありません。"}));
}

TEST_F(Boring, OwnerCancelBetweenRootElements) {
    ScriptedOwner owner;
    owner.answers = {true};
    RunOptions o;
    o.owner = &owner;
    const GeoRun run = RunBoring(1, QStringLiteral("<ボーリング情報/>") + OneBoring(1, "1"), o);
    // A cancel in the walk of the management file fails the whole run, unlike one inside an
    // exchange data file. The second element would have made a record, so the count of 0 shows
    // that it was not read.
    EXPECT_FALSE(run.result);
    EXPECT_EQ(owner.questions, 1);
    EXPECT_EQ(run.checker->BoringInfoDts()->Count(), 0);
}

}  // namespace
