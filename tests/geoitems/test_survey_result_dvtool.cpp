// The survey result kinds of the test driver's item command, run as a separate process on a private
// program folder with the fixture's master.
#include "tests/geoitems/GeoToolRun.h"
#include "tests/geoitems/SurveyResultFixture.h"
#include "tests/support/TestSupport.h"

#include "taskdb/mdlDBAccess.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace DvD20;

namespace {
using GeoTool::Tool;

// The task folder on disk carries the state from one Tool call to the next, so a number used in a
// later command depends on the adds, orders and deletes before it.
class SurveyResultDvTool : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp and the test body does not run, but gtest still calls TearDown,
        // so RestoreProgramFolder is then reached without a private folder having been set up.
        if (!GeoTool::Built())
            GTEST_SKIP() << "dvtool not built";
        const QString program = DvTest::UsePrivateProgramFolder(
            {"design.tpl", "photo.tpl", "Boring.dat", "Survey.dat", "Data/DsgnInfo.dat", "Data/SoftInfo.dat"});
        ASSERT_FALSE(program.isEmpty());
        ASSERT_TRUE(QFile::link(DvTest::ProgramDir() + "/strings", program + "/strings"));
        mdlDBAccess::InitDatabaseEngine(false);
        ASSERT_TRUE(SurveyResultFixture::FillMaster());
        // The master is filled in this process, so its databases are released before the first
        // Tool call starts another process.
        mdlDBAccess::ReleaseDatabases();
        task = DvTest::TempDir() + "/T";
        ASSERT_EQ(Tool({"task", "create", task}), 0);
        // This is the one survey information row the task is given. It covers KITEN/WORK, so the
        // adds of survey_kiten_work succeed and survey_suijun_data is refused.
        ASSERT_EQ(Tool({"sql", task + "/design.dt",
                        "INSERT INTO tSURVEY_INFO (id, class, class_s, RecordPath, ResultPath, PathMark, vno, flags1) "
                        "VALUES (1, '基準点測量', 'KS', 'SURVEY/KITEN/WORK/KIJUNA', '', 'A', 1, 0)"}),
                  0);
    }
    void TearDown() override { DvTest::RestoreProgramFolder(); }
    QString task;
};
}  // namespace

TEST_F(SurveyResultDvTool, AddFilesOrderDeleteAndTheOtherItems) {
    QString out, err;
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten_work"}, &out), 0);
    EXPECT_EQ(out, "1");
    // With --list the output is the header, one row per result and, last, the number of the new
    // result.
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten_work", "KS", "計算", "計算簿", "DXF", "--list"}, &out), 0);
    QStringList lines = out.split('\n');
    EXPECT_EQ(lines.value(0),
              "key\ttag\tNo\t測量区分フォルダ名\t測量成果区分フォルダ名\t測量細区分フォルダ名\t測量細分類\t"
              "測量成果名称\tファイル数");
    EXPECT_EQ(lines.value(2), "docsurveyresult2\t\t  2\tKITEN\tWORK\tKIJUNA\t計算\t計算簿\t  0");
    EXPECT_EQ(lines.value(3), "2");
    // An entry the dialog does not offer, and a pair without any survey information.
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten_work", "KS", "無い"}, &out, &err), 1);
    EXPECT_EQ(Tool({"item", "add", task, "survey_suijun_data"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("予め測量情報を追加してください。"));
    EXPECT_EQ(Tool({"item", "show", task, "survey_kiten_work", "2"}, &out), 0);
    EXPECT_TRUE(out.split('\n').value(5).startsWith("5\t◎\t測量成果ファイル形式\tDXF\t1\t1635")) << out.toStdString();

    const QString a = DvTest::WriteFile("in/a.txt", "aaa"), b = DvTest::WriteFile("in/b.pdf", "bb");
    EXPECT_EQ(Tool({"item", "file", task, "resultfile", "1", a, b}, &out), 0);
    EXPECT_EQ(out.split('\n'), (QStringList{"SURVEY/KITEN/WORK/a.txt", "SURVEY/KITEN/WORK/b.pdf"}));
    // Both results store into SURVEY/KITEN/WORK, which already holds a.txt from result 1, so the
    // same source is stored as a-1.txt.
    EXPECT_EQ(Tool({"item", "file", task, "resultfile", "2", a}, &out), 0);
    EXPECT_EQ(out, "SURVEY/KITEN/WORK/a-1.txt");
    EXPECT_EQ(Tool({"item", "file", task, "resultfile", "2", task + "/none"}, &out), 1);
    EXPECT_EQ(Tool({"item", "fileinfo", task, "resultfile", "2", "副題"}, &out), 0);
    EXPECT_EQ(out, "2");
    // The first 1 is the result, and 2, 1 is the new order of its files: b.pdf changes from file 2
    // to file 1, a.txt from 1 to 2.
    EXPECT_EQ(Tool({"item", "order", task, "resultfile", "1", "2", "1", "--list"}, &out), 0);
    lines = out.split('\n');
    // The rows stay where they were; their keys and numbers follow the new order.
    EXPECT_TRUE(lines.value(1).startsWith("filesurvey2\t")) << out.toStdString();
    EXPECT_TRUE(lines.value(1).contains("\ta.txt\t")) << out.toStdString();
    EXPECT_TRUE(lines.value(2).startsWith("filesurvey1\t")) << out.toStdString();
    EXPECT_TRUE(lines.value(2).contains("\t1\tb.pdf\t")) << out.toStdString();
    // File 1 is b.pdf since the reorder. Only a.txt is left, so the list below has two lines, the
    // header and one row.
    EXPECT_EQ(Tool({"item", "delete", task, "resultfile", "1", "--yes"}, &out, &err), 0);
    EXPECT_TRUE(err.contains("選択されたファイル 'b.pdf' を削除してもよろしいですか?"));
    EXPECT_FALSE(QFileInfo::exists(task + "/SURVEY/KITEN/WORK/b.pdf"));
    EXPECT_EQ(Tool({"item", "list", task, "resultfile", "1"}, &out), 0);
    EXPECT_EQ(out.split('\n').size(), 2);
    // Exit code 2 answers a verb this kind does not take, unlike the 1 of a command that failed or
    // was declined.
    EXPECT_EQ(Tool({"item", "show", task, "resultfile", "1"}), 2);

    // The 計算 result becomes number 1 and is the one deleted below. The first result then moves
    // back to 1, with a.txt as its one file.
    EXPECT_EQ(Tool({"item", "order", task, "survey_kiten_work", "2", "1"}), 0);
    EXPECT_EQ(Tool({"item", "delete", task, "survey_kiten_work", "1", "--no"}), 1);
    EXPECT_EQ(Tool({"item", "delete", task, "survey_kiten_work", "1", "--yes", "--list"}, &out), 0);
    lines = out.split('\n');
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.value(1).startsWith("docsurveyresult1\t\t 1\tKITEN\tWORK\tKIJUNA\t観測\t観測手簿\t  1"))
        << out.toStdString();

    // The empty line is dropped and the remaining line break is printed as the visible characters
    // \r\n, so the value stays on one output line.
    EXPECT_EQ(Tool({"item", "set", task, "survey_kiten_comment", "0", "予備", "A\r\n\r\nB"}, &out), 0);
    EXPECT_EQ(out, "A\\r\\nB");
    EXPECT_EQ(Tool({"item", "show", task, "survey_kiten_comment", "0"}, &out), 0);
    EXPECT_EQ(out.split(QLatin1Char(10)).value(1), "1\t△\t予備\tA\\r\\nB\t1\t1645");
    EXPECT_EQ(Tool({"item", "add", task, "survey_kiten_comment"}), 2);

    for (const QString form : {"frmAddSurveyResult", "frmEditOrgFileInfoSurvey"}) {
        const QString png = DvTest::TempDir() + "/" + form + ".png";
        EXPECT_EQ(Tool({"grab", form, png, "--task", task}), 0) << form.toStdString();
        // QFileInfo reports size 0 for a missing file too, so this also proves that the picture
        // was written.
        EXPECT_GT(QFileInfo(png).size(), 0) << form.toStdString();
    }
}
