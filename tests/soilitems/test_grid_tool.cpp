// `dvtool item show|set` of the soil-test grids and the "boring_gtst" subtree of --tree.
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

// Runs dvtool command by command on one task folder and checks the exit code and the printed text
// of each call. The steps build on one another: the positions and the test added early are what
// the later set, show and delete calls address. Values are often written through one node name and
// read through another, to show that both reach the same record. Exit code 0 means done; the
// refused calls expect 1 or 2.
TEST(SoilGridTool, ShowSetAndTreeThroughTheTestDriver) {
    if (!SoilTaskEnv::ToolBuilt())
        GTEST_SKIP() << "dvtool not built";
    const auto run = SoilTaskEnv::RunTool;
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    const QString item = QStringLiteral("item");
    QString out;
    // ASSERT, because every later command needs this task folder.
    ASSERT_EQ(run({QStringLiteral("task"), QStringLiteral("create"), task}, &out), 0);
    EXPECT_EQ(
        run({item, QStringLiteral("add"), task, QStringLiteral("boring_gtst_bra"), QStringLiteral("--tree")}, &out), 0);
    // Each line holds depth, node key and caption, separated by tabs. The add under
    // boring_gtst_bra gave one position at depth 2 with its test node at depth 3.
    EXPECT_EQ(
        out,
        QStringLiteral(
            "1\n0\tboring_gtst\t土質試験及び地盤調査ファイル\n1\tboring_gtst_brg\t当該ボーリング孔の調査\n"
            "1\tboring_gtst_bra\t当該以外のボーリング孔\n2\tdirbrgtest1\t新しい地点1\n3\tdirbrgtstany1\t各種試験情報\n"
            "1\tboring_gtst_sit\t上記以外\n1\tboring_gtst_comment\tコメント"));
    // A row by number or by caption; the position node with ID 0 is the same position.
    EXPECT_EQ(run({item, QStringLiteral("set"), task, QStringLiteral("boring_gtst_bra"), QStringLiteral("1"),
                   QStringLiteral("経度"), QStringLiteral("1353045.1")},
                  &out),
              0);
    // The typed digits are read as degrees, minutes and seconds run together: 1353045.1 is 135, 30
    // and 45.1, and the seconds are shown with four decimals.
    EXPECT_EQ(out, QStringLiteral("135 度 30 分 45.1000 秒"));
    // Row 3 is the longitude set above through the other node. An empty text does not clear it:
    // the stored value is printed again.
    EXPECT_EQ(run({item, QStringLiteral("set"), task, QStringLiteral("dirbrgtest1"), QStringLiteral("0"),
                   QStringLiteral("3"), QString()},
                  &out),
              0);
    EXPECT_EQ(out, QStringLiteral("135 度 30 分 45.1000 秒"));
    EXPECT_EQ(run({item, QStringLiteral("show"), task, QStringLiteral("dirbrgtest1"), QStringLiteral("0")}, &out), 0);
    // Splitting counts from 0, so value(5) is the line of row 5. The gap after the caption is its
    // still empty value, and the last field is the candidate list, which begins with an empty
    // entry.
    EXPECT_EQ(out.split(QLatin1Char('\n')).value(5), QStringLiteral("5\t◎\t測地系\t\t2\t2306\t|0|1"));
    // Only position 1 exists so far, so the second one is refused with exit code 1.
    EXPECT_EQ(run({item, QStringLiteral("show"), task, QStringLiteral("dirbrgtest2"), QStringLiteral("0")}, &out), 1);

    EXPECT_EQ(run({item, QStringLiteral("add"), task, QStringLiteral("dirbrgtstany1")}, &out), 0);
    EXPECT_EQ(run({item, QStringLiteral("set"), task, QStringLiteral("dirbrgtstany1"), QStringLiteral("1"),
                   QStringLiteral("11"), QStringLiteral("4.25")},
                  &out),
              0);
    EXPECT_EQ(out, QStringLiteral("4.25 m"));
    EXPECT_EQ(run({item, QStringLiteral("show"), task, QStringLiteral("dirbrgtstany1"), QStringLiteral("1")}, &out), 0);
    // The unit belongs to the shown text, not to the input: 4.25 was typed. The last field is
    // "..." where row 5 above had a candidate list.
    EXPECT_EQ(out.split(QLatin1Char('\n')).value(11),
              QStringLiteral("11\t○\t試験下端深度\t4.25 m\t&H80001003\t2016\t..."));

    EXPECT_EQ(run({item, QStringLiteral("set"), task, QStringLiteral("boring_list_title"), QStringLiteral("0"),
                   QStringLiteral("0"), QStringLiteral("調査A")},
                  &out),
              0);
    EXPECT_EQ(run({item, QStringLiteral("show"), task, QStringLiteral("boring_list"), QStringLiteral("0")}, &out), 0);
    EXPECT_EQ(out.split(QLatin1Char('\n')).value(0), QStringLiteral("0\t◎\t調査名\t調査A\t1\t2022\t|"));
    // Exit code 2 here, unlike the 1 for the position that does not exist.
    EXPECT_EQ(run({item, QStringLiteral("show"), task, QStringLiteral("boring_list"), QStringLiteral("1")}, &out), 2);

    // Deleting position 1 from its node: position 2 takes id 1 in the tree.
    EXPECT_EQ(run({item, QStringLiteral("add"), task, QStringLiteral("boring_gtst_sit")}, &out), 0);
    EXPECT_EQ(run({item, QStringLiteral("delete"), task, QStringLiteral("dirbrgtest1"), QStringLiteral("0"),
                   QStringLiteral("--yes"), QStringLiteral("--tree")},
                  &out),
              0);
    // The caption still says 2 while the key has become dirbrgtest1: deleting renumbers the ids
    // but leaves the captions alone. The position also stays under boring_gtst_sit.
    EXPECT_TRUE(
        out.contains(QStringLiteral("1\tboring_gtst_sit\t上記以外\n2\tdirbrgtest1\t新しい地点2\n3\tdirbrgtstany1\t")))
        << out.toStdString();
}
