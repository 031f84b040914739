// `dvtool item` on the result list's data-row grid: show, set, entry and pick in both layouts.
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// Runs the `dvtool` program as a user would, each call a separate command against one task folder
// in the temporary directory, and checks exit code and printed text. The steps build on each
// other: the task is created, one data row is added, and its grid is shown and edited in the first
// layout. The task's standards are then switched and the same data row is shown again in the other
// layout. Row numbers are therefore valid just for the layout in force when the command runs.
TEST(ResultGridTool, ShowSetEntryAndPick) {
    if (!SoilTaskEnv::ToolBuilt())
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const auto run = SoilTaskEnv::RunTool;
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    const QString item = QStringLiteral("item"), kind = QStringLiteral("boring_list_result");
    QString out;
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    ASSERT_EQ(run({item, QStringLiteral("add"), task, kind}, &out), 0);
    ASSERT_EQ(out, QStringLiteral("1"));

    ASSERT_EQ(run({item, QStringLiteral("show"), task, kind, QStringLiteral("1")}, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'));
    // The split yields one string per grid row, so an index into `lines` equals the row number
    // printed in the first column. The asserted size also guards the `at()` calls below.
    ASSERT_EQ(lines.size(), 82);
    EXPECT_EQ(lines.at(0), QStringLiteral("0\t\t位置情報\t\t-1\t0\t"));
    EXPECT_EQ(lines.at(1), QStringLiteral("1\t◎\t地点名\t新しい地点1\t1\t2026\t|"));
    EXPECT_EQ(lines.at(53), QStringLiteral("53\t　\t一軸圧縮強さ\t\t&H8000100D\t0\t..."));

    const QStringList entry{item, QStringLiteral("entry"), task, kind, QStringLiteral("1")};
    EXPECT_EQ(run(entry + QStringList{QStringLiteral("53"), QStringLiteral("delete")}, &out),
              1);  // the last entry stays
    EXPECT_EQ(run(entry + QStringList{QStringLiteral("0"), QStringLiteral("insert")}, &out), 1);  // no repeated group
    // Repeating the entry at row 53 adds one row, 82 to 83, and the command prints the new row
    // count.
    EXPECT_EQ(run(entry + QStringList{QStringLiteral("53"), QStringLiteral("insert")}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("83"));
    // Row 54 is the second entry. The value is put there so that deleting row 53 next must move it
    // up; the later `show` finds 12.5 at row 53 again.
    EXPECT_EQ(run({item, QStringLiteral("set"), task, kind, QStringLiteral("1"), QStringLiteral("54"),
                   QStringLiteral("12.5")},
                  &out),
              0);
    EXPECT_EQ(out, QStringLiteral("12.5 kN/㎡"));
    EXPECT_EQ(run(entry + QStringList{QStringLiteral("53"), QStringLiteral("delete")}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("82"));
    ASSERT_EQ(run({item, QStringLiteral("show"), task, kind, QStringLiteral("1")}, &out), 0);
    EXPECT_EQ(out.split(QLatin1Char('\n')).at(53),
              QStringLiteral("53\t　\t一軸圧縮強さ\t12.5 kN/㎡\t&H8000100D\t0\t..."));
    EXPECT_EQ(
        run({item, QStringLiteral("pick"), task, kind, QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("1")},
            &out),
        1);

    // The July 2002 edition: one row per item; its codes are picked by the main window.
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("standards"), task, QStringLiteral("4"), QStringLiteral("5"),
                   QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("1")},
                  &out),
              0);
    // A refusal by the task's edition, not a mistyped command.
    EXPECT_EQ(
        run({item, QStringLiteral("pick"), task, kind, QStringLiteral("1"), QStringLiteral("26"), QStringLiteral("1")},
            &out),
        1);
    ASSERT_EQ(run({item, QStringLiteral("show"), task, kind, QStringLiteral("1")}, &out), 0);
    // The same data row now has 48 grid rows instead of 82.
    ASSERT_EQ(out.split(QLatin1Char('\n')).size(), 48);
    EXPECT_EQ(out.split(QLatin1Char('\n')).at(21), QStringLiteral("21\t　\t液性限界\t\t&H8000100F\t2046\t..."));
    EXPECT_EQ(run(entry + QStringList{QStringLiteral("21"), QStringLiteral("insert")}, &out), 1);
}
