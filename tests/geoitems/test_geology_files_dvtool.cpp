// The core photographs (corepicN) and other geology files (boring_othrs) of the test driver's item
// command, run as a separate process.
#include "tests/geoitems/GeoToolRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {
using GeoTool::Tool;
}  // namespace

TEST(DvToolGeologyFiles, CorePhotosAndOtherFiles) {
    if (!GeoTool::Built())
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    const QString pic = DvTest::WriteFile("in/P.JPG", "jpg"), doc = DvTest::WriteFile("in/N.TXT", "txt");
    QString out, err;
    EXPECT_EQ(Tool({"item", "add", task, "corepic2", "B-2", "2"}, &out), 0);
    EXPECT_EQ(out, "1");
    EXPECT_EQ(Tool({"item", "file", task, "corepic2", "1", pic, "--list"}, &out), 0);
    QStringList lines = out.split('\n');
    EXPECT_EQ(lines.value(0), "key\ttag\tNo\t写真ファイル名\t成果品の種類\t撮影年月日\tサイズ\t種類\t更新日");
    EXPECT_TRUE(lines.value(1).startsWith("doccorepic1\tBORING/PIC/P.JPG\t 1\tP.JPG\tコア写真\t")) << out.toStdString();
    EXPECT_EQ(lines.value(2), "BORING/PIC/P.JPG");
    EXPECT_EQ(Tool({"item", "set", task, "corepic2", "1", "3", "x1"}, &out, &err), 1);
    EXPECT_EQ(Tool({"item", "set", task, "corepic2", "1", "コア下端深度", "3.25"}, &out), 0);
    EXPECT_EQ(out, "3.25 m");
    EXPECT_EQ(Tool({"item", "show", task, "corepic2", "1"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(5), "5\t◎\tコア下端深度\t3.25 m\t&H80001003\t1905\t...");
    EXPECT_EQ(Tool({"item", "list", task, "corepic3"}, &out), 0);
    EXPECT_EQ(out.split('\n').size(), 1);  // boring 3 has none
    EXPECT_EQ(Tool({"item", "fileinfo", task, "corepic2", "1", "x"}), 2);

    EXPECT_EQ(Tool({"item", "add", task, "boring_othrs"}, &out), 0);
    EXPECT_EQ(out, "1");
    EXPECT_EQ(Tool({"item", "add", task, "boring_othrs", "--list"}, &out), 0);
    EXPECT_EQ(out.split('\n').last(), "2");
    EXPECT_EQ(Tool({"item", "file", task, "boring_othrs", "2", doc}, &out), 0);
    EXPECT_EQ(out, "BORING/OTHRS/N.TXT");
    EXPECT_EQ(Tool({"item", "order", task, "boring_othrs", "2", "1"}), 0);
    EXPECT_EQ(Tool({"item", "delete", task, "boring_othrs", "2", "--yes", "--list"}, &out, &err), 0);
    EXPECT_TRUE(err.contains("選択された地質調査資料 '(名称なし)' を削除してもよろしいですか?")) << err.toStdString();
    lines = out.split('\n');
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    EXPECT_TRUE(lines.value(1).startsWith("docbrgothrs1\tBORING/OTHRS/N.TXT\t  1\tN.TXT\t")) << out.toStdString();
    EXPECT_EQ(Tool({"item", "delete", task, "boring_othrs", "1", "--no"}), 1);
}
