// The test driver's mail command, run as a separate process on the build tree.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Runs dvtool to its end and returns its exit code, or -1 if waiting 120 seconds does not see it
// finish. The output is trimmed because the test below splits it at line breaks, where a final
// break would add an empty item and upset the count.
int RunTool(const QStringList& args, QString* out) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitCode();
}

}  // namespace

TEST(DvToolMail, PrintsTheMailProgramsArguments) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/koji");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
    const QString db = task + QStringLiteral("/design.dt");
    // Clearing tGYOMU first leaves the inserted contact as the one row the mail can take its
    // address from.
    for (const char* sql :
         {"DELETE FROM tGYOMU",
          "INSERT INTO tGYOMU (GyomuName, OrderChargeName, OrderChargeEmail) VALUES ('橋', '', 'a@example.jp')",
          "INSERT INTO tDRAWING (zumenid, ZumenName, ZumenNo, ZumenFileName) VALUES (3, '平面図', 'P-1', "
          "'D0PL001Z.P21')"})
        ASSERT_EQ(RunTool({QStringLiteral("sql"), db, QString::fromUtf8(sql)}, nullptr), 0);
    ASSERT_TRUE(QDir().mkpath(task + QStringLiteral("/DRAWING")));
    // An empty file is enough here: the drawing's file has to exist to appear as an attachment,
    // and its content is not looked at.
    QFile file(task + QStringLiteral("/DRAWING/D0PL001Z.P21"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QString out;
    ASSERT_EQ(RunTool({QStringLiteral("mail"), task, QStringLiteral("drawing"), QStringLiteral("docdrawing3")}, &out),
              0);
    const QStringList lines = out.split(QLatin1Char('\n'));
    // One argument per line. The body's own line breaks are printed as a backslash and an n, so
    // the whole body stays on lines[4] and the total stays at eight.
    ASSERT_EQ(lines.size(), 8) << qPrintable(out);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"--utf8", "--subject", QStringLiteral("図面情報を送ります")}));
    EXPECT_EQ(lines[3], QStringLiteral("--body"));
    // The scale line follows by the task's drawing edition.
    EXPECT_TRUE(lines[4].startsWith(
        QStringLiteral("業務名称: 橋\\n\\n図面ファイル名: D0PL001Z.P21\\n図面名: 平面図\\n図面番号: P-1\\n")))
        << qPrintable(lines[4]);
    EXPECT_EQ(lines[6], task + QStringLiteral("/DRAWING/D0PL001Z.P21"));
    EXPECT_EQ(lines[7], QStringLiteral("a@example.jp"));
    // An empty node is a mail that cannot be built and ends with 1; leaving the node out
    // altogether ends with 2.
    EXPECT_EQ(RunTool({QStringLiteral("mail"), task, QString()}, nullptr), 1);
    EXPECT_EQ(RunTool({QStringLiteral("mail"), task}, nullptr), 2);
}
