// The test driver's grid command and item show of a data block, run as a separate process.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {

// Returns the exit code, or -1 when the program doesn't start or runs longer than two minutes; -1
// can't be confused with the codes 0, 1 and 2 expected below. The output strings are left
// untouched in that case.
int RunDataTool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

}  // namespace

TEST(DvToolDataBlocks, GridEditsAreSavedAndShownAsItemShowPrintsThem) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T");
    ASSERT_EQ(RunDataTool({QStringLiteral("task"), QStringLiteral("create"), task}), 0);
    // Writes the boring straight into the database under number 2, so the node keys end in 2 and
    // no boring 1 exists.
    ASSERT_EQ(RunDataTool({QStringLiteral("sql"), task + QStringLiteral("/design.dt"),
                           QStringLiteral("INSERT INTO tBORING (boringid, boringName) VALUES (2, 'B-2')")}),
              0);
    QString out, err;
    // The operations apply from left to right. Rows 0 to 2 are headers, so edit fills the first
    // data row and paste the second; inserting a row at 3 afterwards pushes them to rows 4 and 5.
    ASSERT_EQ(RunDataTool({QStringLiteral("grid"), task, QStringLiteral("core_b2"), QStringLiteral("edit:3:1:1.5"),
                           QStringLiteral("paste:4:4:7"), QStringLiteral("insrows:3:3")},
                          &out, &err),
              0)
        << err.toStdString();
    QStringList lines = out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("rule\t9210\t9220\t9230\t9240\t9250\t9260\t9270"));
    EXPECT_EQ(
        lines.value(2),
        QStringLiteral("0\t下端深度(m)\t土質・岩種\t土質・岩種\t分類コード1\t土質・岩種\t土質・岩種\t分類コード2"));
    EXPECT_EQ(lines.value(5), QStringLiteral("3\t\t\t\t\t\t\t"));
    // Values pass through the column formats on entry: 1.5 becomes 1.50 and 7 becomes 00007.
    EXPECT_EQ(lines.value(6), QStringLiteral("4\t1.50\t\t\t\t\t\t"));
    EXPECT_EQ(lines.value(7), QStringLiteral("5\t\t\t\t00007\t\t\t"));
    // item show prints the stored block the same way.
    QString shown;
    // A second process reads the block from the database, so equal output proves that the grid
    // command saved its edits. Here the node and the boring number are separate arguments.
    EXPECT_EQ(RunDataTool(
                  {QStringLiteral("item"), QStringLiteral("show"), task, QStringLiteral("core_b"), QStringLiteral("2")},
                  &shown),
              0);
    EXPECT_EQ(shown, out);
    // A header cell, an unknown node and a disabled column button fail.
    EXPECT_EQ(RunDataTool({QStringLiteral("grid"), task, QStringLiteral("core_b2"), QStringLiteral("edit:1:1:x")}), 1);
    EXPECT_EQ(RunDataTool({QStringLiteral("grid"), task, QStringLiteral("core_b9")}), 1);
    EXPECT_EQ(RunDataTool({QStringLiteral("grid"), task, QStringLiteral("core_b2"), QStringLiteral("addcol")}), 1);
    EXPECT_EQ(RunDataTool({QStringLiteral("item"), QStringLiteral("show"), task, QStringLiteral("core_c"),
                           QStringLiteral("9")}),
              1);
    // Boring 2 exists, so code 2 means that a data block can't be deleted this way, unlike code 1
    // for the unknown boring 9.
    EXPECT_EQ(RunDataTool({QStringLiteral("item"), QStringLiteral("delete"), task, QStringLiteral("core_c"),
                           QStringLiteral("2")}),
              2);
}
