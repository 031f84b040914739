// The survey base and place kinds of the test driver's item command, run as a separate process.
#include "tests/geoitems/GeoToolRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {

using GeoTool::Tool;

}  // namespace

// Drives the survey places and the survey base through separate dvtool runs on one temporary task.
// Each step builds on the places left by the one before, so the order of the calls matters. Places
// are numbered from 1 without gaps, and a number may mean another place after sorting or deleting.
TEST(DvToolSurvey, PlacesAndBaseThroughTheItemCommand) {
    if (!GeoTool::Built())
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    QString out, err;
    EXPECT_EQ(Tool({"item", "add", task, "survey_place"}, &out), 0);
    EXPECT_EQ(out, "1");
    EXPECT_EQ(Tool({"item", "add", task, "survey_place", "--list"}, &out), 0);
    // With --list the heading and all places come first, and the new place's number is the last
    // line.
    EXPECT_EQ(out.split('\n'),
              (QStringList{"key\ttag\t測量区域番号\t測量区域名", "docsurveyplace1\t\t1\t新しい測量区域",
                           "docsurveyplace2\t\t2\t新しい測量区域", "2"}));
    EXPECT_EQ(Tool({"item", "set", task, "survey_place", "2", "1", "東区域"}, &out), 0);
    EXPECT_EQ(out, "東区域");
    // Former place 2 goes first and takes number 1, with its new name.
    EXPECT_EQ(Tool({"item", "order", task, "survey_place", "2", "1"}), 0);
    EXPECT_EQ(Tool({"item", "list", task, "survey_place"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(1), "docsurveyplace1\t\t1\t東区域");
    // Answering no gives exit code 1 and keeps the place, which the next call then deletes.
    EXPECT_EQ(Tool({"item", "delete", task, "survey_place", "1", "--no"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("削除確認\t選択された場所情報 '東区域' を削除してもよろしいですか?"));
    EXPECT_EQ(Tool({"item", "delete", task, "survey_place", "1", "--yes", "--list"}, &out), 0);
    EXPECT_EQ(out.split('\n').value(1), "docsurveyplace1\t\t1\t新しい測量区域");
    EXPECT_EQ(Tool({"item", "show", task, "survey_place", "1"}, &out), 0);
    EXPECT_TRUE(out.split('\n').value(2).startsWith("2\t○\t西側境界座標経度\t\t")) << out.toStdString();
    // Only one place is left, so number 5 does not exist.
    EXPECT_EQ(Tool({"item", "show", task, "survey_place", "5"}), 1);

    EXPECT_EQ(Tool({"item", "set", task, "survey_base", "0", "予備", "a\r\n\r\nb"}, &out), 0);
    EXPECT_EQ(out, "a\\r\\nb");
    EXPECT_EQ(Tool({"item", "show", task, "survey_base", "0"}, &out), 0);
    EXPECT_TRUE(out.split('\n').value(0).endsWith("\t|99999999")) << out.toStdString();
    // The survey base can be set and shown, but adding and listing are refused with 2.
    EXPECT_EQ(Tool({"item", "add", task, "survey_base"}), 2);
    EXPECT_EQ(Tool({"item", "list", task, "survey_base"}), 2);
}
