// The boring kinds of the test driver's item command, run as a separate process.
#include "tests/geoitems/GeoToolRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using GeoTool::Tool;

}  // namespace

// The commands run as separate processes on one task folder, so each step builds on what the
// earlier ones stored and their order can't change: the file must be registered before the reorder
// carries it along and the deletion removes it.
TEST(DvToolBoring, BoringsAndTheirTitleThroughTheItemCommand) {
    if (!GeoTool::Built())
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    QString out, err;
    ASSERT_EQ(Tool({"item", "add", task, "boring_data", "北1"}, &out), 0);
    EXPECT_EQ(out, "1");
    // Without a name argument the new boring gets a default caption ending in its number. The
    // output holds the list, then the tree, then the new number as its last line.
    ASSERT_EQ(Tool({"item", "add", task, "boring_data", "--list", "--tree"}, &out), 0);
    QStringList lines = out.split('\n');
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"key\ttag\tボーリング連番\t名称\t柱状図区分", "docboring1\t\t   1\t北1\t",
                                            "docboring2\t\t   2\t新しいボーリング2\t"}));
    // Index 0 is the list header and 1 to 2 are its rows, so the tree starts at 3; its first
    // column is the nesting depth.
    EXPECT_EQ(lines.value(3), "0\tboring_data\tボーリング柱状図");
    EXPECT_EQ(lines.value(4), "1\tdirboring1\t北1");
    EXPECT_EQ(lines.value(7), "3\tcore_b1\t土質・岩種区分 <B>");
    EXPECT_TRUE(lines.contains("1\tdirboring2\t新しいボーリング2"));
    EXPECT_EQ(lines.value(lines.size() - 2), "1\tboring_data_comment\tコメント");
    EXPECT_EQ(lines.last(), "2");

    const QString source = DvTest::WriteFile(QStringLiteral("in/LOG.PDF"), "log");
    ASSERT_EQ(Tool({"item", "file", task, "boring_data", "1", "10", source}, &out), 0);
    EXPECT_EQ(out, "BORING/LOG/LOG.PDF");
    // The same source file is refused for row 9, so the failure comes from the row and not from
    // the path.
    EXPECT_EQ(Tool({"item", "file", task, "boring_data", "1", "9", source}), 1);
    // The digits are read as degrees, minutes and seconds: 1394530.12 splits into 139, 45 and
    // 30.12, and the seconds are shown with four decimals.
    EXPECT_EQ(Tool({"item", "set", task, "boring_data", "1", "2", "1394530.12"}, &out), 0);
    EXPECT_EQ(out, "139 度 45 分 30.1200 秒");
    EXPECT_EQ(Tool({"item", "show", task, "boring_data", "1"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(10), "10\t◎\t電子柱状図ファイル名\tLOG.PDF\t&H80000006\t1810\t...");

    EXPECT_EQ(Tool({"item", "order", task, "boring_data", "2", "1", "--list"}, &out), 0);
    // 北1 was boring 1 and is now 2; its key and number change while the registered file stays with
    // it.
    EXPECT_EQ(out.split('\n').value(1), "docboring2\tBORING/LOG/LOG.PDF\t2\t北1\t");
    EXPECT_EQ(Tool({"item", "delete", task, "boring_data", "2", "--no"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("削除確認\t選択されたボーリングデータ '北1' を削除してもよろしいですか?"))
        << err.toStdString();
    EXPECT_EQ(Tool({"item", "delete", task, "boring_data", "2", "--yes"}), 0);
    EXPECT_FALSE(QFile::exists(task + "/BORING/LOG/LOG.PDF"));

    EXPECT_EQ(Tool({"item", "set", task, "brginfo1", "0", "19", "5339452"}, &out), 0);
    EXPECT_EQ(out, "53394502");
    EXPECT_EQ(Tool({"item", "show", task, "brginfo1", "0"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(4), "4\t◎\tボーリング名\t新しいボーリング2\t1\t2205\t");
    // Exit code 2 marks a command the node or argument doesn't allow, 1 a failed operation: only
    // one boring is left, so brginfo7 has nothing to show.
    EXPECT_EQ(Tool({"item", "add", task, "brginfo1"}), 2);
    EXPECT_EQ(Tool({"item", "fileinfo", task, "boring_data", "1", "x"}), 2);
    EXPECT_EQ(Tool({"item", "show", task, "brginfo7", "0"}), 1);
}
