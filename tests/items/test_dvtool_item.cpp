// The test driver's item commands, run as a separate process on the build tree's program folder.
#include "platform/dao/Dao.h"
#include "taskdb/TaskSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace {

// Runs the tool to its end and returns its exit code. A result of -1 means it did not start or did
// not finish within 120000 ms; out and err are then left as they were. Both pointers may be null
// when a caller needs only the code.
int RunTool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    // The arguments go over as a list with no shell between, so tabs, line breaks, spaces and an
    // empty string each reach the tool inside their own argument.
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    // Trimming takes off the final line break, so a split at line breaks gives exactly the printed
    // lines. It also cuts tabs at the very end of the text. The error text is kept untrimmed.
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

// Turns UTF-8 literals into arguments, so Japanese names can stand in the list. Callers append the
// result to a list that already holds run-time values such as the task path.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

}  // namespace

// Shown without codes, the standards are the stored record as it is: a zero code stays zero on disk.
TEST(DvToolItem, TaskStandardsShownWriteNothing) {
    // Checked first, because without the program RunTool would only give -1 and the failure would
    // read as a wrong exit code.
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/S");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    const QString file = task + QStringLiteral("/design.dt");
    // The fields not named here keep their defaults. The expected output further down shows them
    // as 0.
    DvD20::AppliedStandards zeroPhoto;
    zeroPhoto.IndexD = 4;
    zeroPhoto.Drawing = 5;
    zeroPhoto.Survey = 3;
    zeroPhoto.Boring = 2;
    // Opens and closes the database on each call, so the bytes are what the file holds at that
    // moment and not something kept from before the tool ran. With no row of DataType 2 it returns
    // an empty array.
    const auto stored = [&] {
        dao::Database db = dao::DBEngine::OpenDatabase(file, false, true);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType=2"));
        const QByteArray bytes = rs && !rs.Eof() ? rs.Value(0).toByteArray() : QByteArray();
        // Lets go of the recordset while its database is still open; only then is the database
        // closed.
        rs = dao::Recordset();
        db.Close();
        return bytes;
    };
    {
        // The delete makes sure the inserted row is the sole one of DataType 2. The database is
        // closed at the end of the block, before the tool opens the same file in its own process.
        dao::Database db = dao::DBEngine::OpenDatabase(file, false, false);
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType=2")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?)"),
                               {DvD20::TaskSettingsBytes::ToBytes(zeroPhoto)}));
        db.Close();
    }
    const QByteArray before = stored();
    // Proves that the record was stored and reads back with its zeros, so the comparison after the
    // run cannot pass on two empty arrays.
    ASSERT_EQ(DvD20::TaskSettingsBytes::ToAppliedStandards(before), zeroPhoto);
    QString out;
    EXPECT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("standards"), task}, &out), 0);
    // Eight codes are printed: IndexD 4 is second, Drawing 5 fourth, Survey 3 seventh and Boring 2
    // eighth.
    EXPECT_EQ(out, QStringLiteral("0 4 0 5 0 0 3 2"));
    // Compares bytes rather than decoded codes, so a record rewritten in another form would fail
    // as well.
    EXPECT_EQ(stored(), before);
    // A task folder that does not exist ends with 1. Refused codes and unknown words end with 2 in
    // the next test.
    EXPECT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("standards"), task + QStringLiteral("/none")}), 1);
}

// The steps build on one task and must keep their order: the report has to exist before it gets a
// file, and the file has to be there before emptying its row can raise a question.
TEST(DvToolItem, ReportsDrawingsAndTheirExitCodes) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    QString out, err;
    EXPECT_EQ(RunTool(QStringList{QStringLiteral("task"), QStringLiteral("standards"), task}
                          << args({"1", "2", "9", "3", "2"}),
                      &out),
              0);
    // Five codes go in and eight come out. The 1 lands second, the 9 third, the 3 seventh, and the
    // two 2s fourth and eighth.
    EXPECT_EQ(out, QStringLiteral("0 1 9 2 0 0 3 2"));
    // Only the first code differs from the accepted call, 3 instead of 1, so it alone causes the
    // refusal.
    EXPECT_EQ(RunTool(QStringList{QStringLiteral("task"), QStringLiteral("standards"), task}
                      << args({"3", "2", "9", "3", "2"})),
              2);

    EXPECT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("report"),
                                  QStringLiteral("報告")},
                      &out),
              0);
    // Adding prints the number of the new report, which the following commands use to name it.
    EXPECT_EQ(out, QStringLiteral("1"));
    const QString pdf = DvTest::WriteFile(QStringLiteral("a.pdf"), "pdf");
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("file"), task, QStringLiteral("report"),
                       QStringLiteral("1"), pdf},
                      &out),
              0);
    // The printed path is relative to the task folder.
    EXPECT_EQ(out, QStringLiteral("REPORT/a.pdf"));
    // The row is named by its label here and by its number further down; the command takes both.
    // The value loses its empty line, and the output writes the remaining break as visible \r\n
    // characters so that it stays on one line.
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("set"), task, QStringLiteral("report"),
                       QStringLiteral("1"), QStringLiteral("予備"), QStringLiteral("a\r\n\r\nb")},
                      &out),
              0);
    EXPECT_EQ(out, QStringLiteral("a\\r\\nb"));
    EXPECT_EQ(
        RunTool({QStringLiteral("item"), QStringLiteral("show"), task, QStringLiteral("report"), QStringLiteral("1")},
                &out),
        0);
    EXPECT_EQ(out.split(QLatin1Char('\n')).size(), 8);  // the 2001 layout
    // Lines count from 0 like the grid rows, so the third line begins with 2. Its tab-separated
    // fields end with the cell's kind, the rule number and the edit list.
    EXPECT_TRUE(out.split(QLatin1Char('\n'))
                    .value(2)
                    .startsWith(QStringLiteral("2\t◎\t報告書ファイル名\ta.pdf\t&H80000006\t1203\t...")));
    // Emptying the file row asks; the default answer is No.
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("set"), task, QStringLiteral("report"),
                       QStringLiteral("1"), QStringLiteral("2"), QString()},
                      &out, &err),
              1);
    // The question is written to the error stream, title and prompt parted by a tab, and the
    // declined command ends with 1.
    EXPECT_TRUE(err.contains(QStringLiteral("削除確認\t選択された報告書")));
    // With --yes the deletion goes ahead without an answer from outside, and the registered file
    // leaves the REPORT folder.
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("delete"), task, QStringLiteral("report"),
                       QStringLiteral("1"), QStringLiteral("--yes")}),
              0);
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/REPORT/a.pdf")));

    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("add"), task, QStringLiteral("drawing")}, &out), 0);
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("rows"), task, QStringLiteral("frmDrawLayers"),
                       QStringLiteral("1"), QStringLiteral("D-BGD\t背景")}),
              0);
    // Each row is one argument with tabs between its cells. These two rows share the first cell S1
    // and the command ends with 1, whereas the unknown form name below ends with 2.
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("rows"), task, QStringLiteral("frmEditDrawFolders"),
                       QStringLiteral("S1\tx"), QStringLiteral("S1\ty")}),
              1);
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("rows"), task, QStringLiteral("frmNothing")}), 2);
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("list"), task, QStringLiteral("drawing")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("key\ttag\tNo\t図面名")));
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("nothing"), task}), 2);
}

// No task is needed, since the command works from the kind and the cell text alone.
TEST(DvToolItem, PopupPrintsInputsPartsAndCell) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    QString out;
    EXPECT_EQ(RunTool({QStringLiteral("item"), QStringLiteral("popup"), QStringLiteral("&H80000002"),
                       QStringLiteral("0012 + 345"), QStringLiteral("Palam1=12"), QStringLiteral("Palam2=5")},
                      &out),
              0);
    // The inputs line shows the cell as split, before the typed values. Then 12 is filled to four
    // digits and 5 to three, giving 0012 and 005, which join to 0012005.
    EXPECT_EQ(out, QStringLiteral(
                       "inputs\tPalam1Len=4\tPalam2Len=3\tPalam1=0012\tPalam2=345\nclick\t0012\t005\ncell\t0012005"));
    EXPECT_EQ(
        RunTool({QStringLiteral("item"), QStringLiteral("popup"), QStringLiteral("&H80000007"), QStringLiteral("x")}),
        2);
}

// --list prints the document list as the main window holds it after the operation; grab takes the
// asked size also from a window whose stored state is maximised.
TEST(DvToolItem, ListAfterAddOrderDeleteAndGrabOfAMaximisedWindow) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    QString out;
    ASSERT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("add"), task}
                          << args({"drawing", "平面図", "--list"}),
                      &out),
              0);
    QStringList lines = out.split(QLatin1Char('\n'));
    // Three lines are the new number, the heading and one row. The assertion guards the indexing
    // that follows.
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("1"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("key\ttag\tNo\t図面名\t"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("docdrawing1\t\t 1\t平面図\t"))) << lines[2].toStdString();
    ASSERT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("add"), task} << args({"drawing", "側面図"})),
              0);
    // The arguments are the old numbers in their new order, so 側面図 becomes 1 and 平面図 becomes 2.
    // Unlike add, this command prints no line of its own before the heading.
    ASSERT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("order"), task}
                          << args({"drawing", "2", "1", "--list"}),
                      &out),
              0);
    // The rows keep their places in the list (the window moved them before), their keys and numbers follow
    // the new order.
    lines = out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("docdrawing2\t\t 2\t平面図\t"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("docdrawing1\t\t 1\t側面図\t"))) << lines[2].toStdString();
    ASSERT_EQ(RunTool(QStringList{QStringLiteral("item"), QStringLiteral("delete"), task}
                          << args({"drawing", "1", "--yes", "--list"}),
                      &out),
              0);
    lines = out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    // After the deletion the number stands without the leading space it has after add and order.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("docdrawing1\t\t1\t平面図\t"))) << lines[1].toStdString();

    // The setting is written by one process and has to be found by the next, so it must outlast
    // the run that stored it.
    ASSERT_EQ(RunTool(args({"settings", "set", "Window", "State", "2"})), 0);
    const QString picture = DvTest::TempDir() + QStringLiteral("/main.png");
    ASSERT_EQ(RunTool(QStringList{QStringLiteral("grab"), QStringLiteral("frmMain"), picture, QStringLiteral("--task"),
                                  task, QStringLiteral("--size"), QStringLiteral("700x500")}),
              0);
    // An image that could not be loaded has size 0 x 0, so this also catches a missing or
    // unreadable picture.
    EXPECT_EQ(QImage(picture).size(), QSize(700, 500));
}
