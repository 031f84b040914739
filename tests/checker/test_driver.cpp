// The test driver's checker command, the checker's dialogs in check-dialog, and grab, run as a
// separate program.
#include "tests/checker/CheckerTestUtil.h"

#include "checker/basRegCtrl.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace quelck3;

namespace {

// The exit code and both output streams of one run, decoded from UTF-8.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs dvtool to its end, waiting at most 60 seconds. The child gets a copy of the test's
// environment, so it works on the same settings folder and what it stores can be read back here;
// the offscreen platform lets it run without a display.
ToolRun Tool(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(DvTest::ProgramDir() + "/dvtool", args);
    p.waitForFinished(60000);
    return ToolRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(DvtoolChecker, RunsTheWizardOnAMedium) {
    const QString index = CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody());
    basRegCtrl::Write("xmlchkd", "IDDataCheck", "1");
    // Taken after the write above, so the later comparison covers that value as well.
    const QStringList before = CkTest::LibrarySettingsLines();

    ToolRun r = Tool({"checker", index, "--targets", "0,1,3", "--own", "3", "--allfile", "1", "--settings"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "standard\t4\t5\t5\t3\t2");  // no PHOTO.XML: the 2004 photo edition
    EXPECT_TRUE(lines.contains("setting\txmlchkd\tPHDataCheck\t0"));
    EXPECT_TRUE(lines.contains("setting\txmlchkd\tIDDataCheck\t1"));
    EXPECT_TRUE(lines.contains("setting\txmlchkd\tDRDataCheck\t0"));
    EXPECT_TRUE(lines.contains("setting\txmlchkd\tAllFileCheck\t1"));
    // The tool prints a backslash doubled, and a line break inside the verdict as the two
    // characters \n, which keeps each record on one line that split can separate.
    EXPECT_TRUE(lines.contains("setting\txmlchkd\\\\PHOTO03\tPHPhotoPixelsData\t80"));
    // indexOf with an expression matches the whole string, hence the trailing ".*". The result is
    // -1 when there is no verdict; 0 is the standard line's place.
    const int verdict = lines.indexOf(QRegularExpression("^verdict\t.*"));
    ASSERT_GT(verdict, 0);
    EXPECT_TRUE(lines[verdict].startsWith("verdict\tエラーが見つかりました。\\n"));
    EXPECT_GT(lines.size(), verdict + 1);  // the findings
    // The report window keeps its own placement beside the check settings; the settings are as before.
    QStringList after = CkTest::LibrarySettingsLines();
    // Lines starting with "Wnd" are the window's placement. Blank lines go from both lists, since
    // an extra section could change their number.
    after.removeIf([](const QString& line) { return line.startsWith("Wnd"); });
    after.removeAll(QString());
    QStringList expected = before;
    expected.removeAll(QString());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "AllFileCheck", ""), "1");

    // Stopped before the check: nothing on standard output.
    r = Tool({"checker", DvTest::TempDir() + "/none/INDEX_D.XML"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("ファイルが見つかりません。"));
    r = Tool({"checker", index, "--targets", ""});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());

    // Exit code 2 answers arguments that cannot be used: kind 15 is past the last one, 14; the
    // all-files switch takes no 2; and the medium is required. Exit code 1 means the arguments
    // were understood but the run was refused.
    EXPECT_EQ(Tool({"checker", index, "--own", "15"}).code, 2);
    EXPECT_EQ(Tool({"checker", index, "--targets", "4", "--own", "5"}).code, 1);  // a disabled method box: refused
    EXPECT_EQ(Tool({"checker", index, "--allfile", "2"}).code, 2);
    EXPECT_EQ(Tool({"checker"}).code, 2);
}

TEST(DvtoolChecker, CheckerDialogsAndPictures) {
    ToolRun r = Tool({"check-dialog", "--checker", "frmCheckSURV_02", "--code", "2", "show", "ok"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("page\t5\t0\tv-\tドキュメントファイル\n"));
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\SURV02", "SSFileName", "<none>"), "1");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\SURV02", "SSDocDateCheck", "<none>"), "<none>");
    // Page 5 is disabled for survey results, so asking for it makes the command fail.
    EXPECT_EQ(Tool({"check-dialog", "--checker", "frmCheckSURV_02", "page=5"}).code, 1);

    // The steps need this order: box 9 enables the count box, and only then can text be entered
    // there.
    r = Tool({"check-dialog", "--checker", "frmCheckPhotoXML", "--code", "2", "page=2", "click=chkPhoto(9)",
              "text=txtCount=1500", "ok"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\PHOTO02", "PHPhotoPixelsData", ""), "150");  // three digits typed

    r = Tool({"check-dialog", "--checker", "frmSelectDataSheet", "ok"});
    EXPECT_TRUE(r.out.startsWith("open\tfrmCheckDataSheetXML\t0\n"));

    for (const char* form : {"frmCheckXMLKir", "frmCheckPhotoXML"}) {
        const QString png = DvTest::TempDir() + "/" + form + ".png";
        r = Tool({"grab", form, png});
        EXPECT_EQ(r.code, 0) << form << r.err.toStdString();
        // A file of more than 1000 bytes shows that a picture was really written.
        EXPECT_GT(QFileInfo(png).size(), 1000) << form;
    }
}
