// The geology steps of a whole check run: the driver makes the registered checkers by name, takes
// their records over and stops at a checker's false; the same through "dvtool check".
#include "datacheck/engine/CCheckXML.h"
#include "tests/geocheck/GeoCheckTestUtil.h"

#include <QProcess>
#include <QRegularExpression>

using namespace GeoTest;

namespace {

// The root name goes into the DOCTYPE, the start tag and the end tag, so the three agree whatever
// the caller passes. The body is turned into UTF-8 because the declaration promises that encoding;
// it is inserted as markup and not escaped.
QByteArray Managed(const char* root, const char* dtd, const QString& body, const char* version) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ") + root + " SYSTEM \"" + dtd + "\">\n<" +
           root + " DTD_version=\"" + version + "\">" + body.toUtf8() + "</" + root + ">\n";
}

// Lays out a medium on which the later geology steps have something to report: BORING.XML is
// there, GRNDTST.XML and STLIST.XML are left out, and OTHRFLS.XML names an A.XLS that is not
// created. No file is removed here, so a call with false after one with true would still leave the
// broken COREPIC.XML in place.
void WriteGeologyMedium(bool brokenCorePic) {
    // The index file, through which the run reads the editions of the medium.
    DvTest::WriteFile(
        "medium/INDEX_D.XML",
        Managed("gyomudata", "INDE_D03.DTD",
                QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数>"
                               "<適用要領基準>x</適用要領基準></基礎情報><業務件名等><業務名称>設計</業務名称>"
                               "<履行期間-着手>2004-06-01</履行期間-着手><履行期間-完了>2005-03-31</履行期間-完了>"
                               "</業務件名等>"),
                "03"));
    DvTest::WriteFile(
        "medium/BORING/BORING.XML",
        Managed("BORING", "BRG0130.DTD",
                QStringLiteral(
                    "<ボーリング情報><ボーリング名>No.1</ボーリング名><ボーリング連番>1</ボーリング連番>"
                    "<経度>135.12345678</経度><緯度>35.12345678</緯度><孔口標高>1.00</孔口標高><掘進長>2.00</掘進長>"
                    "<柱状図区分>岩盤</柱状図区分></ボーリング情報>"),
                "1.30"));
    // The x element is still open when corepic closes, so the text is not well-formed XML and
    // fails at parsing, before any rule about its elements can apply.
    if (brokenCorePic)
        DvTest::WriteFile("medium/BORING/PIC/COREPIC.XML", "<corepic DTD_version=\"1.00\"><x></corepic>");
    DvTest::WriteFile("medium/BORING/OTHRS/OTHRFLS.XML",
                      Managed("othrfls", "OTHRFLS.DTD",
                              QStringLiteral("<その他電子情報><電子データファイル名>A.XLS</電子データファイル名>"
                                             "<電子データ用ソフトウェア名>S</電子データ用ソフトウェア名>"
                                             "<電子データファイル内容>a</電子データファイル内容></その他電子情報>"),
                              "1.00"));
}

// Holds what a test needs after the driver is gone; the shared pointer keeps the boring records
// alive beyond the CCheckXML that handed them out.
struct DriverRun {
    bool result = false;
    QStringList lines;
    std::shared_ptr<CBoringInfos> borings;
};

// Switches on the boring step and the four other geology steps, then runs them in wizard mode. The
// log is turned into lines and the records are fetched while the local driver still exists.
DriverRun RunDriver() {
    CCheckXML run;
    run.SetMediaDir(DvTest::TempDir() + "/medium/");
    run.SetCheckWizard(true);
    run.SetIsCheckBoring(true);
    run.SetIsCheckCorePic(true);
    run.SetIsCheckGrndTst(true);
    run.SetIsCheckStList(true);
    run.SetIsCheckOthrFls(true);
    DriverRun out;
    out.result = run.CheckXML();
    out.lines = Lines(*run.ErrorLogs());
    out.borings = run.BoringInfoDts();
    return out;
}

class Medium : public GeoFixture {};

TEST_F(Medium, DriverRunsTheGeologySteps) {
    WriteGeologyMedium(false);
    const DriverRun run = RunDriver();
    EXPECT_TRUE(run.result);
    // The filter keeps findings whose first number is 13 to 17, so lines of the index file or
    // other steps do not matter. No 13 line is expected because BORING.XML exists, and the absent
    // files are findings only: the run still returns true.
    EXPECT_EQ(run.lines.filter(QRegularExpression("^1[3-7]/")),
              QStringList({"14/0/0/99 コア写真管理ファイル[COREPIC.XML]は見つかりませんでした。",
                           "15/0/0/99 土質試験及び地盤調査管理ファイル[GRNDTST.XML]は見つかりませんでした。",
                           "16/0/0/99 土質試験結果一覧表データファイル[STLIST.XML]は見つかりませんでした。",
                           "17/0/0/99 電子データファイル[A.XLS]が見つかりません。"}))
        << run.lines.join("\n").toStdString();
    ASSERT_TRUE(run.borings);
    EXPECT_EQ(run.borings->Count(), 1);
}

TEST_F(Medium, UnreadableManagementFileStopsTheRun) {
    WriteGeologyMedium(true);
    const DriverRun run = RunDriver();
    EXPECT_FALSE(run.result);
    // The unreadable file is told to the user in one shown message and leaves no 14 line in the
    // log, unlike an absent file, which is logged and lets the run go on.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(Grep(run.lines, "14/").isEmpty());
    EXPECT_TRUE(Grep(run.lines, "17/").isEmpty()) << "no later geology file is examined";
}

TEST_F(Medium, CheckCommand) {
    const QString tool = DvTest::ProgramDir() + "/dvtool";
    ASSERT_TRUE(QFileInfo::exists(tool)) << "build the dvtool target first: " << tool.toStdString();
    WriteGeologyMedium(false);
    QProcess process;
    process.start(tool, {"check", DvTest::TempDir() + "/medium", "--wizard"});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The command prints the fields of a finding separated by tabs, where the lines compared above
    // use slashes.
    EXPECT_TRUE(out.contains("17\t0\t0\t99\t電子データファイル[A.XLS]が見つかりません。\n")) << out.toStdString();

    // Adds the broken COREPIC.XML to the same folder, so the good run has to come first. The
    // process object can be started again because the first run has finished.
    WriteGeologyMedium(true);
    process.start(tool, {"check", DvTest::TempDir() + "/medium", "--wizard"});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("[XML] "));
}

}  // namespace
