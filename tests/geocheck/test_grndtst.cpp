// The ground-test management file: the element rules of a test point in both editions, the file
// passes, and the hand-over of the exchange files to a data-sheet checker (a fake one here).
#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/geocheck/CCheckXMLGrndTst.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

#include <QDir>
#include <QImage>

using namespace GeoTest;

namespace {

// The tests build a management file from test points, each with a folder and its tests, and run
// the checker with the fake data-sheet checkers registered in the factory. The checker looks up
// the files each test names in the point's folder, passes exchange files to a fake and collects
// the findings of both in one log. The fakes leave what they were given in a shared list, which
// the tests read after the run.
const QString kFile = QStringLiteral("medium/BORING/TEST/GRNDTST.XML");

// The test code picks the data-sheet checker: A1202 and A1204 have a fake registered here. The two
// dates are searched for literally by TestDatesAgainstTheWorkPeriod, so they must stay as they are
// and differ from each other.
QString Test2(const QString& sheet, const QString& exchange, const QString& code, const QString& extra = QString()) {
    return QStringLiteral("<各種試験情報><電子データシートファイル名>") + sheet +
           QStringLiteral("</電子データシートファイル名><データシート交換用データファイル名>") + exchange +
           QStringLiteral("</データシート交換用データファイル名><試験名称>土粒子の密度試験</試験名称>"
                          "<試験開始年月日>2004-07-01</試験開始年月日><試験終了年月日>2004-07-02</試験終了年月日>"
                          "<試験者>技師</試験者><電子データシート作成ソフトウェア名>S</"
                          "電子データシート作成ソフトウェア名><試験コード>") +
           code + QStringLiteral("</試験コード>") + extra + QStringLiteral("</各種試験情報>");
}

QString Photo(const QString& name) {
    return QStringLiteral("<試料供試体写真情報><デジタル試料供試体写真ファイル名>") + name +
           QStringLiteral("</デジタル試料供試体写真ファイル名></試料供試体写真情報>");
}

// The folder is the point's own below the TEST folder, and the files of its tests are looked up in
// it.
QString Point2(const QString& folder, const QString& tests) {
    return QStringLiteral("<試験情報><フォルダ名>") + folder +
           QStringLiteral("</フォルダ名><地点名>地点</地点名><位置情報><経度><経度_度>135</経度_度><経度_分>1</経度_分>"
                          "<経度_秒>1.2345</経度_秒></経度><緯度><緯度_度>35</緯度_度><緯度_分>1</"
                          "緯度_分><緯度_秒>1.2345</緯度_秒>"
                          "</緯度><標高>1.00</標高><測地系>1</測地系></位置情報>") +
           tests + QStringLiteral("</試験情報>");
}

// Has no geodetic system and takes its position as decimal degrees, as edition 1 asks.
QString Point1(const QString& folder, const QString& tests) {
    return QStringLiteral("<試験情報><フォルダ名>") + folder +
           QStringLiteral(
               "</フォルダ名><地点名>地点</地点名><位置情報><経度>135.12345678</経度><緯度>35.12345678</緯度>"
               "<標高>1.00</標高></位置情報>") +
           tests + QStringLiteral("</試験情報>");
}

// The element names for the two files differ from those in Test2 by one character, so the builders
// of the two editions cannot be swapped. There is no test code either.
QString Test1(const QString& sheet, const QString& exchange) {
    return QStringLiteral("<各種試験情報><電子データシートのファイル名>") + sheet +
           QStringLiteral("</電子データシートのファイル名><データシート交換用データのファイル名>") + exchange +
           QStringLiteral("</データシート交換用データのファイル名><試験名称>試験</試験名称><試験開始年月日>2004-07-01</"
                          "試験開始年月日>"
                          "<試験終了年月日>2004-07-02</試験終了年月日><試験者>技師</試験者></各種試験情報>");
}

GeoRun RunGrndTst(qint32 edition, const QString& body, RunOptions o = {}, bool dataSheets = true) {
    o.standardType = edition;
    auto checker = std::make_unique<CCheckXMLGrndTst>();
    // The switches have to be set before the checker is moved into RunChecker, which runs it. The
    // last two get opposite values so that a mix-up between them shows in the recorded calls.
    checker->SetIsCheckDataSheet(dataSheets);
    checker->SetIsCheckIND(true);
    checker->SetIsCheckGRP(false);
    return RunChecker(
        std::move(checker), kFile,
        Managed(QStringLiteral("grndtstdata"), edition == 2 ? QStringLiteral("1.10") : QStringLiteral("1.00"), body),
        o);
}

// A data-sheet checker that records what it was given and answers as told.
struct SheetCall {
    QString file;
    // The starting values are the opposite of what the clean test expects or outside its range:
    // kind -1, ind false, grp true. A setter that is never called therefore fails the test.
    qint32 kind = -1;
    qint32 testID = 0;
    bool ind = false;
    bool grp = true;
    bool logsSet = false;
    bool ownerSet = false;
};
QList<SheetCall>& SheetCalls() {
    // The fakes are created through the factory, out of the test's reach, so the calls are kept
    // here. The list lives as long as the program and has to be cleared for each test.
    static QList<SheetCall> calls;
    return calls;
}
// The answer the fakes give from CheckXML; false plays a sheet that cannot be checked.
bool gSheetResult = true;
// Holds the sketch file names a sheet refers to, joined by "#".
QString gSketches;

class FakeSheet : public ICheckXMLDataSheet {
public:
    void SetOwner(ICheckOwner* owner) override { m_call.ownerSet = owner != nullptr; }
    void SetXMLFile(const QString& path) override { m_call.file = path; }
    void SetDataSheetKind(qint32 kind) override { m_call.kind = kind; }
    void SetTestID(qint32 id) override { m_call.testID = id; }
    void SetIsCheckIND(bool value) override { m_call.ind = value; }
    void SetIsCheckGRP(bool value) override { m_call.grp = value; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override {
        m_call.logsSet = logs != nullptr;
        m_logs = logs;
    }
    bool CheckXML() override {
        // Records a copy at the moment of the check, so only setters called before it count.
        SheetCalls().append(m_call);
        if (m_logs)
            m_logs->Add(94 + m_call.kind, 1, m_call.testID, 99, QStringLiteral("sheet"), QStringLiteral("k1"));
        return gSheetResult;
    }
    QString SketchFile() const override { return gSketches; }

private:
    SheetCall m_call;
    std::shared_ptr<CErrorLogs> m_logs;
};

class GrndTst : public GeoFixture {
protected:
    void SetUp() override {
        GeoFixture::SetUp();
        // The recorded calls and both answers are shared by all tests, so they are reset before
        // each one.
        SheetCalls().clear();
        gSheetResult = true;
        gSketches.clear();
        // A1202 is kind 0, A1204 kind 2.
        CheckerFactory::RegisterDataSheet(QStringLiteral("CCheckXMLA1202"),
                                          [] { return std::make_unique<FakeSheet>(); });
        CheckerFactory::RegisterDataSheet(QStringLiteral("CCheckXMLA1204"),
                                          [] { return std::make_unique<FakeSheet>(); });
    }
    void TearDown() override {
        // The factory keeps its registrations between tests, so the fakes are taken out again.
        CheckerFactory::RegisterDataSheet(QStringLiteral("CCheckXMLA1202"), nullptr);
        CheckerFactory::RegisterDataSheet(QStringLiteral("CCheckXMLA1204"), nullptr);
        GeoFixture::TearDown();
    }
};

// Exchange files lie beside the PDFs in this edition, photos in TESTPIC below them, and the result
// list one level up, directly in TEST.
void WriteSecondEditionFiles() {
    Touch("medium/BORING/TEST/BRG0001/TS000001.PDF", "%PDF");
    Touch("medium/BORING/TEST/BRG0001/TS000001.XML", "<x/>");
    Touch("medium/BORING/TEST/BRG0001/TS000002.PDF", "%PDF");
    Touch("medium/BORING/TEST/BRG0001/TS000002.XML", "<x/>");
    Touch("medium/BORING/TEST/STLIST.PDF", "%PDF");
    WriteImage("medium/BORING/TEST/BRG0001/TESTPIC/S0000011.JPG", 40, 30, "JPG");
}

TEST_F(GrndTst, CleanSecondEditionDispatchesEachExchangeFile) {
    WriteSecondEditionFiles();
    Set("xmlchkd", "TEFileCharacterCheck", "1");
    Set("xmlchkd", "TEPictureFileName", "0");  // photos only where a test names them
    // Both sheets name the same two sketches. They are looked for in a folder called after the
    // exchange file, so TS000001 lacks SR02.JPG while TS000002 has both.
    gSketches = QStringLiteral("SK01.JPG#SR02.JPG");
    Touch("medium/BORING/TEST/BRG0001/TS000001/SK01.JPG");
    Touch("medium/BORING/TEST/BRG0001/TS000002/SK01.JPG");
    Touch("medium/BORING/TEST/BRG0001/TS000002/SR02.JPG");
    // The third test names an exchange file that does not exist, but its code B0102 belongs to no
    // data sheet, so it is neither looked up nor handed over.
    const GeoRun run =
        RunGrndTst(2, Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202", Photo("S0000011.JPG")) +
                                            Test2("TS000002.PDF", "TS000002.XML", "A1204") +
                                            Test2("TS000002.PDF", "TS000009.XML", "B0102")));
    EXPECT_TRUE(run.result);
    // The fake sheets' own findings, then the sketch missing beside the first file.
    EXPECT_EQ(
        WithoutPdf(run.lines),
        QStringList({"94/1/1/99 sheet", "15/0/0/99 金属製リブスケッチイメージファイル名[SR02.JPG]が見つかりません。",
                     "96/1/1/99 sheet"}));
    // Stops the test if a call is absent, since the lines below index into the list.
    ASSERT_EQ(SheetCalls().size(), 2);
    EXPECT_EQ(SheetCalls()[0].kind, 0);
    EXPECT_EQ(SheetCalls()[1].kind, 2);
    // This is the number of the test point and not of the test: the second sheet, in the same
    // point, also logs with 1.
    EXPECT_EQ(SheetCalls()[0].testID, 1);
    EXPECT_TRUE(SheetCalls()[0].file.endsWith("BRG0001/TS000001.XML"));
    EXPECT_TRUE(SheetCalls()[0].ind);
    EXPECT_FALSE(SheetCalls()[0].grp);
    EXPECT_TRUE(SheetCalls()[0].logsSet);
    const auto point = run.checker->GrndTstInfoDts()->Item(QStringLiteral("K1"));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->TestInfos->Count(), 3);
    // Photos are written inside a test but are collected at the point.
    EXPECT_EQ(point->PicInfos->Count(), 1);
    EXPECT_EQ(point->LongitudeBYO, "1.2345");
    const auto& files = static_cast<CCheckXMLGrndTst*>(run.checker.get())->DataSheetFiles();
    // The list holds all three tests, also the one that was not handed over, and counts from 1.
    ASSERT_EQ(files.Count(), 3);
    EXPECT_EQ(files.Item(1)->TestCode, "A1202");
    EXPECT_EQ(files.Item(1)->SubFolder, "BRG0001");
}

TEST_F(GrndTst, DispatchSwitchesAndFailures) {
    WriteSecondEditionFiles();
    Set("xmlchkd", "TEPictureFileName", "0");
    const QString body = Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202"));
    // The content switch off: looked up, not handed over.
    EXPECT_EQ(RunGrndTst(2, body).lines, QStringList());
    EXPECT_TRUE(SheetCalls().isEmpty());
    // Data sheets off: the exchange files are not even looked up.
    Set("xmlchkd", "TEFileCharacterCheck", "1");
    EXPECT_EQ(WithoutPdf(RunGrndTst(2, Point2("BRG0001", Test2("TS000001.PDF", "NONE.XML", "A1202")), {}, false).lines),
              QStringList());
    // A sheet that fails is reported, and the pass goes on; a kind without a class is passed by.
    gSheetResult = false;
    // Both tests' files exist. A1203 has no checker registered and gives no finding, so only the
    // failing first sheet is reported, after the finding it logged itself.
    const GeoRun run = RunGrndTst(2, Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202") +
                                                           Test2("TS000002.PDF", "TS000002.XML", "A1203")));
    EXPECT_EQ(WithoutPdf(run.lines),
              QStringList({"94/1/1/99 sheet",
                           "85/0/1/99 データシート交換用データファイル[TS000001.XML]のチェックに失敗しました。"}));
}

TEST_F(GrndTst, ElementRules) {
    struct Case {
        const char* from;
        const char* to;
        QStringList lines;  // the free-text findings
    };
    const QString base = Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202", Photo("S0000011.JPG")));
    // Each case changes one piece of a clean point. B0102 is a valid code although no sheet
    // belongs to it, while Z9999 is refused. A wrong extension gives a finding for the type and
    // another for the file that is then not there. The altitude may stand only once, but the
    // position comment may repeat.
    const Case cases[] = {
        {"<経度_秒>1.2345", "<経度_秒>1.234", {"85/26/1/99 小数点以下は4桁で記入します。"}},
        {"<標高>1.00", "<標高>1.0", {"85/8/1/99 小数点以下が2桁で記入されていません。"}},
        {"<測地系>1", "<測地系>2", {"85/23/1/99 測地系区分コードが正しくありません。"}},
        {"<試験コード>A1202", "<試験コード>Z9999", {"85/32/1/99 試験コード[Z9999]は正しくありません。"}},
        {"<試験コード>A1202", "<試験コード>B0102", {}},
        {"TS000001.PDF<",
         "DS000001.DOC<",
         {"85/10/1/99 電子データシートファイル名[DS000001.DOC]はファイル名命名規則に準拠していません。",
          "85/10/1/99 電子データシートファイル[DS000001.DOC]はPDFファイルではありません。",
          "15/0/0/99 電子データシートファイル[DS000001.DOC]が見つかりません。"}},
        {"S0000011.JPG",
         "S0000011.PNG",
         {"85/34/1/99 デジタル試料供試体写真ファイル[S0000011.PNG]はJPGファイルではありません。",
          "15/0/0/99 デジタル試料供試体写真ファイル[S0000011.PNG]が見つかりません。"}},
        {"<経度><経度_度>135</経度_度><経度_分>1</経度_分><経度_秒>1.2345</経度_秒></経度>",
         "<経度>135.1</経度>",
         {"85/0/1/99 未定義なタグがあります。", "85/24/1/99 '経度_度' が見つかりません。",
          "85/25/1/99 '経度_分' が見つかりません。", "85/26/1/99 '経度_秒' が見つかりません。"}},
        {"<標高>1.00</標高>",
         "<標高>1.00</標高><標高>1.00</標高><位置情報コメント>a</位置情報コメント><位置情報コメント>b</"
         "位置情報コメント>",
         {"85/8/1/99 '標高' タグが重複しています。"}},
    };
    WriteSecondEditionFiles();
    for (const Case& c : cases) {
        // Starts from a fresh copy, so the change of one case does not carry over into the next.
        QString body = base;
        body.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        QStringList lines = RunGrndTst(2, body).lines;
        lines.removeIf([](const QString& l) { return !l.contains("/99 "); });
        EXPECT_EQ(lines, c.lines) << c.to;
    }
    // Edition 1 knows no geodetic system and no test code.
    Touch("medium/BORING/TEST/BRG0001/TS000001.PDF", "%PDF");
    // Edition 1 expects the exchange file in the ORG folder below the point's folder, so the copy
    // written for edition 2 does not serve here.
    Touch("medium/BORING/TEST/BRG0001/ORG/TS000001.XML", "<x/>");
    EXPECT_EQ(RunGrndTst(1, Point1("BRG0001", Test1("TS000001.PDF", "TS000001.XML"))).lines, QStringList());
    EXPECT_EQ(
        RunGrndTst(
            1, Point1("BRG0001", Test1("TS000001.PDF", "TS000001.XML")).replace("</標高>", "</標高><測地系>1</測地系>"))
            .lines,
        QStringList({"85/0/1/99 未定義なタグがあります。"}));
}

TEST_F(GrndTst, TestDatesAgainstTheWorkPeriod) {
    WriteSecondEditionFiles();
    Set("xmlchkd", "TETestDateCheck", "1");
    RunOptions o;
    o.begin = 20040601;
    o.end = 20050331;
    auto dates = [&](const char* start, const char* end) {
        QString body = Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202", Photo("S0000011.JPG")));
        // The start date is put in first. It must not be 2004-07-02 unless the end date is the
        // same, as the second replace would change it as well.
        body.replace("2004-07-01", start).replace("2004-07-02", end);
        return Grep(RunGrndTst(2, body, o).lines, "履行期間");
    };
    EXPECT_EQ(dates("2004-07-01", "2004-07-02"), QStringList());
    // 2004-05-31 is one day before the period and fails; 2004-06-01 is its first day and passes as
    // the end date.
    EXPECT_EQ(dates("2004-05-31", "2004-06-01"),
              QStringList({"85/19/1/99 試験開始年月日が履行期間内に収まっていません。"}));
    // A text that is no date is outside the period, even after a good date.
    EXPECT_EQ(dates("2004-07-01", "2004-13-01"),
              QStringList({"85/20/1/99 試験終了年月日が履行期間内に収まっていません。"}));
    EXPECT_EQ(dates("2004-02-30", "2004-07-02"),
              QStringList({"85/19/1/99 試験開始年月日が履行期間内に収まっていません。"}));
}

TEST_F(GrndTst, FilePassesOfBothEditions) {
    Set("xmlchkd", "TEPixelCheck", "1");
    WriteImage("medium/BORING/TEST/BRG0001/TESTPIC/S0000012.JPG", 1600, 1200, "JPG");
    WriteImage("medium/BORING/TEST/BRG0001/TESTPIC/S0000013.JPG", 1600, 1250, "JPG");
    const GeoRun second = RunGrndTst(2, Point2("BRG0001", Test2("TS000001.PDF", "TS000001.XML", "A1202",
                                                                Photo("S0000012.JPG") + Photo("S0000013.JPG"))));
    // Only the two photos are on disk. Of these, 1600 by 1200 gives 1,920,000 pixels and is too
    // few, while 1600 by 1250 gives 2,000,000 and passes. The order of the lines shows the order
    // of the passes: data sheets, exchange files, photos, then the result list under its own tag
    // 16.
    EXPECT_EQ(second.lines,
              QStringList({"15/0/0/99 電子データシートファイル[TS000001.PDF]が見つかりません。",
                           "15/0/0/99 データシート交換用データファイル[TS000001.XML]が見つかりません。",
                           "85/0/1/99 デジタル試料供試体写真ファイル[S0000012.JPG]の画素数が足りていません。",
                           "16/0/0/99 電子土質試験結果一覧表ファイル[STLIST.PDF]が見つかりません。"}));
    // Edition 1: the exchange file in ORG, no photos and no result-list print.
    const GeoRun first = RunGrndTst(1, Point1("BRG0001", Test1("TS000001.PDF", "TS000001.XML")));
    EXPECT_EQ(first.lines, QStringList({"15/0/0/99 電子データシートファイル[TS000001.PDF]が見つかりません。",
                                        "15/0/0/99 データシート交換用データファイル[TS000001.XML]が見つかりません。"}));
    // A folder name that leaves the test folder is never looked into.
    PromptScript prompt;
    // Installed without answers, only to count the questions.
    prompt.Install();
    const GeoRun outside = RunGrndTst(1, Point1("../..", Test1("TS000001.PDF", "")));
    EXPECT_EQ(prompt.asked, 0);
    // The file is still reported as missing, though nobody is asked for a disk. The empty exchange
    // file name gives no finding of its own.
    EXPECT_EQ(Grep(outside.lines, "15/"),
              QStringList({"15/0/0/99 電子データシートファイル[TS000001.PDF]が見つかりません。"}));
}

TEST_F(GrndTst, EmptyPointsAndVersions) {
    GeoRun run = RunGrndTst(2, QStringLiteral("<試験情報/>"));
    EXPECT_EQ(Grep(run.lines, "85/"), QStringList({"85/0/0/99 試験情報はありません。"}));
    // An empty point is reported with record number 0 and leaves no record behind.
    EXPECT_EQ(run.checker->GrndTstInfoDts()->Count(), 0);
    RunOptions o;
    o.standardType = 2;
    // Calls RunChecker directly, because RunGrndTst would supply the version that fits edition 2.
    run = RunChecker(std::make_unique<CCheckXMLGrndTst>(), kFile, Managed("grndtstdata", "1.00", QString()), o);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.lines, QStringList({"15/0/0/99 DTDファイルのバージョンが異なっています"}));
    // An unknown edition: no element of a test point is known, and no edition pass runs.
    run = RunGrndTst(0, Point1("A", QString()));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines.value(0), "15/0/0/99 DTDファイルのバージョンが不明です");
    EXPECT_TRUE(run.lines.contains("85/0/1/99 未定義なタグがあります。"));
    // The result list belongs to the pass of edition 2, so its absence here shows that this pass
    // did not run.
    EXPECT_FALSE(Grep(run.lines, "STLIST").size());
}

}  // namespace
