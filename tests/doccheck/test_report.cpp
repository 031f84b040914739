/*
 * These tests run the report checkers of two editions over small REPORT.XML files and compare the
 * findings line by line. Section builds the body, Run03 wraps it in a document, writes it under
 * the temporary folder and hands it to RunDom with a new checker; the DomRun that comes back holds
 * the result, the finding lines and the checker itself. The disk provider is shared by all tests
 * of the fixture and is reset after each one. The last test needs no file: it drives a settings
 * table directly.
 */
#include "datacheck/doccheck/CCheckXMLREPORT_02.h"
#include "datacheck/doccheck/CCheckXMLREPORT_03.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

class Report : public ::testing::Test {
protected:
    // The provider is static state that outlives a test, and one lambda below captures a local
    // list by reference; left installed, it would write to a dead object.
    void TearDown() override { mdlAppCommon::SetReplaceDiskProvider(nullptr); }

    // A report section naming fileName; in a check copy the comment holds the source path.
    static QString Section(const QString& fileName, const QString& source, const QString& org = QString()) {
        // Only a null source leaves the comment out; an empty but non-null string would still
        // write an empty comment.
        QString element = QStringLiteral("<報告書ファイル名>") + fileName +
                          (source.isNull() ? QString() : QStringLiteral("<!--") + source + QStringLiteral("-->")) +
                          QStringLiteral("</報告書ファイル名>");
        return QStringLiteral("<報告書ファイル情報><報告書名>報告書</報告書名>") + element +
               QStringLiteral("<報告書ファイル作成ソフトウェア名>soft</報告書ファイル作成ソフトウェア名>") + org +
               QStringLiteral("</報告書ファイル情報>");
    }
    // The default bounds lie outside any yyyymmdd number, so tests that pass no dates are not
    // limited by them.
    DomRun Run03(const QString& body, bool wizard = false, qint32 dateMin = -99999999, qint32 dateMax = 99999999) {
        return RunDom(std::make_unique<CCheckXMLREPORT_03>(),
                      Write("medium/REPORT/REPORT.XML", Xml("reportdata", body, "03")), 4, wizard, dateMin, dateMax);
    }
};

TEST_F(Report, CheckCopyTakesTheCommentPath) {
    const QString source = DvTest::WriteFile("task/files/REPORT01.PDF", "%PDF-1.4");
    DomRun run = Run03(Section("REPORT01.PDF", source));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, QStringList());
    auto infos = run.checker->ReportInfoDt();
    // Item counts from 1, so the assertion has to stop the test before Item(1) is asked of an
    // empty collection.
    ASSERT_EQ(infos->Count(), 1);
    EXPECT_EQ(infos->Item(1)->FileName, QStringLiteral("REPORT01.PDF"));

    // A source that is gone, a name against the rule.
    run = Run03(Section("report1.pdf", DvTest::TempDir() + "/task/files/gone.PDF"));
    EXPECT_TRUE(StartWith(run.lines,
                          {"29/3/1/4 ", "29/3/1/99 報告書ファイル[report1.pdf]はファイル名命名規則に準拠していません。",
                           "29/3/1/99 ファイル 'report1.pdf' が見つかりません。"}));
}

TEST_F(Report, SectionsAndEditions) {
    // 2004: missing report section, DTD version, foreign name, repeated その他, maker tag.
    DomRun run =
        RunDom(std::make_unique<CCheckXMLREPORT_03>(),
               Write("r/REPORT.XML", Xml("reportdata", "<謎/><ソフトメーカ用TAG>a\tb</ソフトメーカ用TAG>", "02")), 4);
    // The result is true although findings follow: it does not say that the file passed.
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.lines, (QStringList{"2/0/0/99 DTD バージョンが不明です。", "2/0/0/99 '謎' は不明なタグ名です。",
                                      "29/0/0/99 報告書ファイル情報を記入して下さい。",
                                      "28/5/0/4 使ってはいけない文字が使用されています。",
                                      "28/5/0/11 タブコードが使用されています。"}));

    // 2001: the Japanese name is foreign, the software section required, 128 bytes for the name.
    const QString source = DvTest::WriteFile("task/REPORT01.PDF", "x");
    QString body = Section("REPORT01.PDF", source);
    // The replacement needs the exact element that Section writes. At two bytes a character the 65
    // characters make 130 bytes, just over the 128 allowed, where 64 would fit.
    body.replace("<報告書名>報告書</報告書名>", "<報告書名>" + QString(65, QChar(0x3042)) +
                                                    "</報告書名><報告書ファイル日本語名>x</報告書ファイル日本語名>");
    run = RunDom(std::make_unique<CCheckXMLREPORT_02>(), Write("r2/REPORT.XML", Xml("reportdata", body, "02")), 1);
    EXPECT_TRUE(StartWith(run.lines, {"2/0/0/99 '報告書ファイル日本語名' は不明なタグ名です。", "29/1/1/2 ",
                                      "28/0/1/99 ソフトウェア情報を記入して下さい。"}));
}

TEST_F(Report, WizardMediumDatesPromptsAndConfinement) {
    DvTest::WriteFile("medium/REPORT/REPORT01.PDF", "x");
    DvTest::WriteFile("medium/REPORT/ORG/REP01_01.DOC", "x");
    DvTest::WriteFile("outside.PDF", "x");
    QFile early(DvTest::TempDir() + "/medium/REPORT/REPORT01.PDF");
    // ReadWrite keeps the content, and setFileTime needs the file open.
    ASSERT_TRUE(early.open(QIODevice::ReadWrite));
    early.setFileTime(QDateTime(QDate(2004, 7, 2), QTime(12, 0)), QFileDevice::FileModificationTime);
    early.close();
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\REPORT03", "REDateCheck", "1");

    const QString org = QStringLiteral(
        "<報告書オリジナルファイル情報><報告書オリジナルファイル名>REP01_01.DOC</報告書オリジナルファイル名>"
        "</報告書オリジナルファイル情報>");
    QStringList prompted;
    mdlAppCommon::SetReplaceDiskProvider([&](const mdlAppCommon::ReplaceDiskRequest& r) {
        prompted.append(r.Path);
        mdlAppCommon::ReplaceDiskAnswer a;
        a.Answer = mdlAppCommon::ReplaceDiskAnswer::IgnoreAll;
        return a;
    });
    // In period, then a period that ended the day before; a bound of 0 sets no limit.
    DomRun run = Run03(Section("REPORT01.PDF", QString(), org), true, 20040601, 20050331);
    // Dates compare as yyyymmdd numbers: 20040702 lies within 20040601 to 20050331. REP01_01.DOC
    // carries the time of the test run, long after that period, and still no finding is expected
    // for it.
    EXPECT_EQ(run.lines, QStringList());
    run = Run03(Section("REPORT01.PDF", QString(), org), true, 20040601, 20040701);
    EXPECT_EQ(run.lines, QStringList{"29/0/1/99 報告書ファイル[" + DvTest::TempDir() +
                                     "/medium/REPORT/REPORT01.PDF]の最終更新日が履行期間内に収まっていません。"});
    run = Run03(Section("REPORT01.PDF", QString(), org), true, 0, 0);
    EXPECT_EQ(run.lines, QStringList());

    // A name that climbs out of the medium is never looked for; two missing files: the prompt
    // once, then ignore-all.
    const QString body = Section("../../outside.PDF", QString()) + Section("REPORT02.PDF", QString()) +
                         Section("REPORT03.PDF", QString());
    // From medium/REPORT two steps up reach the temporary folder, where outside.PDF does exist, so
    // its finding comes from the confinement and not from a missing file.
    run = Run03(body, true);
    EXPECT_EQ(
        Grep(run.lines, "が見つかりません"),
        (QStringList{"29/3/1/99 ファイル '../../outside.PDF' が見つかりません。",
                     "2/0/0/99 報告書ファイル[" + DvTest::TempDir() + "/medium/REPORT/REPORT02.PDF]が見つかりません。",
                     "29/3/3/99 報告書ファイル 'REPORT03.PDF' が見つかりません。"}))
        << run.lines.join("\n").toStdString();
    // The one prompt is for REPORT02.PDF; neither the climbing name nor REPORT03.PDF, reached
    // after ignore-all, may add another.
    EXPECT_EQ(prompted.size(), 1);
    EXPECT_TRUE(run.checker->IgnoreAll());

    // Cancel at the prompt stops the pass.
    mdlAppCommon::SetReplaceDiskProvider(
        [](const mdlAppCommon::ReplaceDiskRequest&) { return mdlAppCommon::ReplaceDiskAnswer{}; });
    // Each Run03 creates a new checker, so the earlier ignore-all does not carry over and the
    // default answer, a cancel, takes effect.
    run = Run03(Section("REPORT02.PDF", QString()) + Section("REPORT03.PDF", QString()), true);
    // Guards the index size() - 2 below.
    ASSERT_GE(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[run.lines.size() - 2].endsWith("REPORT02.PDF]が見つかりません。読み込みを中止しました。"));
    EXPECT_TRUE(run.lines.last().startsWith("2/0/0/99 チェックが中断されました。"));
}

TEST_F(Report, BrokenFileGivesTheReasonAndTheNote) {
    // The root element is never closed, so the document is not well-formed and cannot be loaded.
    const DomRun run = RunDom(std::make_unique<CCheckXMLREPORT_03>(), Write("b/REPORT.XML", "<reportdata>"), 4);
    EXPECT_TRUE(run.result);
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[0].startsWith("2/0/0/99 "));
    EXPECT_TRUE(run.lines[1].startsWith("2/0/0/99 チェックが中断されました。"));
}

}  // namespace

// The settings a checker reads are kept by the name's address as well: every change of the table
// reaches the next question, whatever the address the name is asked with.
TEST(CheckSettingTable, AnswersFollowEachChangeOfTheTable) {
    DvDCD2::CheckSettingTable table;
    const char* name = "REFileNameJP";
    const QByteArray sameText("REFileNameJP");
    // Asking before the first Set matters: a kept "false" for this address must not survive the
    // change.
    EXPECT_FALSE(table.Value(name));
    table.Set(QByteArrayLiteral("REFileNameJP"), true);
    EXPECT_TRUE(table.Value(name));
    // Equal characters at another address must find the same entry.
    EXPECT_TRUE(table.Value(sameText.constData()));
    table.Set(QByteArrayLiteral("REFileNameJP"), false);
    EXPECT_FALSE(table.Value(name));
    // Both addresses have already been answered with true, so a stale answer for either would show
    // here.
    EXPECT_FALSE(table.Value(sameText.constData()));
    table.Set(QByteArrayLiteral("REOrgNameJP"), true);
    EXPECT_TRUE(table.Value("REOrgNameJP"));
    table.Clear();
    EXPECT_FALSE(table.Value("REOrgNameJP"));
    table.Set(QByteArrayLiteral("REFileNameJP"), true);
    // The same address has now gone through false, true, false, a Clear and true again.
    EXPECT_TRUE(table.Value(name));
}
