// The survey document kind of the test driver's item command, run as a separate process.
#include "tests/geoitems/GeoToolRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {
using GeoTool::Tool;
}  // namespace

// Adds files to a task's survey documents through dvtool, then sets a file kind, sorts and
// deletes, each time checking the printed list. The calls share one task and depend on the numbers
// left by earlier steps.
TEST(DvToolSurveyDoc, FilesKindsDeletionAndOrder) {
    if (!GeoTool::Built())
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(Tool({"task", "create", task}), 0);
    const QString a = DvTest::WriteFile("in/A.PDF", "aaa"), b = DvTest::WriteFile("in/B.PDF", "bb");
    QString out, err;
    // A path given twice in one call is stored once. In a later call the same file is added again,
    // as A-1.PDF.
    EXPECT_EQ(Tool({"item", "file", task, "survey_doc", "0", a, b, a}, &out), 0);
    EXPECT_EQ(out.split('\n'), (QStringList{"SURVEY/DOC/A.PDF", "SURVEY/DOC/B.PDF"}));
    EXPECT_EQ(Tool({"item", "file", task, "survey_doc", "0", a}, &out), 0);
    EXPECT_EQ(out, "SURVEY/DOC/A-1.PDF");
    EXPECT_EQ(Tool({"item", "file", task, "survey_doc", "0", task + "/none.pdf"}, &out), 1);
    EXPECT_EQ(Tool({"item", "fileinfo", task, "survey_doc", "2", "1"}, &out), 0);
    EXPECT_EQ(out, "2");
    // Old 3 becomes 1, old 1 becomes 2 and old 2 becomes 3, so the kind set on document 2 must now
    // show on 3.
    EXPECT_EQ(Tool({"item", "order", task, "survey_doc", "3", "1", "2", "--list"}, &out), 0);
    QStringList lines = out.split('\n');
    EXPECT_EQ(lines.value(0), "key\ttag\tNo\tファイル名\tサイズ\t種類\t更新日\t納品ファイルの種類");
    auto lineOf = [&](const QString& key) {
        for (const QString& line : lines)
            if (line.startsWith(key + "\t"))
                return line;
        return QString();
    };
    EXPECT_TRUE(lineOf("docsurveydoc1").contains("\tA-1.PDF\t")) << out.toStdString();
    EXPECT_TRUE(lineOf("docsurveydoc3").endsWith("\t特記仕様書")) << out.toStdString();
    EXPECT_EQ(Tool({"item", "delete", task, "survey_doc", "1", "2", "--yes"}, &out, &err), 0);
    EXPECT_TRUE(err.contains("選択された 2 個のファイルを削除してもよろしいですか?"));
    EXPECT_EQ(Tool({"item", "list", task, "survey_doc"}, &out), 0);
    // The heading and one document remain, and old number 3 is now 1.
    EXPECT_EQ(out.split('\n').size(), 2);
    EXPECT_TRUE(out.split('\n').value(1).startsWith("docsurveydoc1\t")) << out.toStdString();
    EXPECT_EQ(Tool({"item", "show", task, "survey_doc", "1"}), 2);
}
