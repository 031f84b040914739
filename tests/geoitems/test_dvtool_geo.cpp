// The test driver's pick command and the geology kinds of its item command, run as a separate process on
// the build tree's program folder.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {

// Starts dvtool as a child process with a list of arguments and checks its exit code and printed
// lines. The pick test works without a task, while the comment test first creates one in the
// temporary folder and then reads back through later processes what an earlier one stored.
// Standard output is trimmed at both ends before it is compared, but error output is kept as it
// came.
int RunTool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    // Also reached when the program cannot be started. -1 differs from the exit codes the tests
    // expect, and the caller's strings keep their previous content.
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

// Reads the literals as UTF-8, and the result can be appended to a list that already holds a task
// path.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

}  // namespace

TEST(DvToolGeo, PickPrintsListsAndAnswers) {
    // A missing program fails the test here and ends it, so it cannot pass unnoticed.
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    QString out, err;
    EXPECT_EQ(RunTool(args({"pick", "11", "--choose", "13"}), &out), 0);
    QStringList lines = out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), "caption\t都道府県選択");
    EXPECT_EQ(lines.value(1), "lvwList\t0\t01\t北海道");
    EXPECT_EQ(lines.value(13), "lvwList\t1\t13\t東京都");
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"result", "Selected\t1", "SelectCode\t13", "SelectName\t東京都"}));
    // The preset 99999 marks the entry 999 in the list, yet cancelling still reports nothing
    // selected and an empty code.
    EXPECT_EQ(RunTool(args({"pick", "30", "--preset", "99999", "--cancel"}), &out), 0);
    lines = out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("lstData1\t1\t999: 地質時代不明")));
    // The output's trailing blank is trimmed.
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"result", "Selected\t0", "SelectCode\t", "SelectName"}));
    // An empty master list (the investigators): 選択 is disabled; a filled one (the purposes) answers.
    EXPECT_EQ(RunTool(args({"pick", "13", "--ok"}), &out, &err), 1);
    EXPECT_EQ(RunTool(args({"pick", "0", "--choose", "08"}), &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("SelectCode\t08")));
    EXPECT_EQ(RunTool(args({"pick", "15"})), 2);
    EXPECT_EQ(RunTool(args({"pick", "81", "1"}), &out, &err), 1);  // no task: nothing to read
    EXPECT_TRUE(err.contains(QStringLiteral("ファイルが開けませんでした。")));
}

TEST(DvToolGeo, CommentKindsAreShownAndSaved) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    QString out;
    EXPECT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("set"), task}
                          << args({"boring_gtst_comment", "0", "0", "a\r\n\r\nb"}),
                      &out),
              0);
    // The two line breaks sent are stored as one, and the tool prints the break as the visible
    // characters \r\n so that a value stays on one line.
    EXPECT_EQ(out, "a\\r\\nb");
    EXPECT_EQ(
        RunTool(QStringList{QStringLiteral("item"), QStringLiteral("show"), task} << args({"boring_gtst_comment", "0"}),
                &out),
        0);
    // A new process reads the comment here, so it must have been written to the task.
    EXPECT_TRUE(out.startsWith(QStringLiteral("0\t△\t土質試験及び地盤調査: コメント\ta\\r\\nb\t1\t2021")))
        << out.toStdString();
    EXPECT_EQ(
        RunTool(QStringList{QStringLiteral("item"), QStringLiteral("show"), task} << args({"boring_data_comment", "0"}),
                &out),
        0);
    EXPECT_EQ(out.split(QLatin1Char('\n')).size(), 2);
    // Deleting a comment kind gives exit code 2, unlike the 1 for showing survey_kiten 1 in this
    // new task.
    EXPECT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("delete"), task}
                      << args({"boring_list_comment", "0"})),
              2);
    EXPECT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("show"), task} << args({"survey_kiten", "1"})),
              1);
}
