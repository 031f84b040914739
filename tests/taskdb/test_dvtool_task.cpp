// The test driver's task commands, run as a separate process on the build tree's program folder.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

namespace {

// Returns -1 when the tool does not start or is still running after 120000 ms (two minutes); out
// is then left unset.
int RunTool(const QStringList& args, QString* out) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    // A null out means the caller wants only the exit code.
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitCode();
}

}  // namespace

TEST(DvToolTask, CreateAndOpen) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_SKIP() << "dvtool not built";
    const QString task = DvTest::TempDir() + QStringLiteral("/T1");
    QString out;
    // ASSERT, since the open below needs the folder this creates.
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
    EXPECT_TRUE(QFileInfo(task + QStringLiteral("/PHOTO/DRA")).isDir());
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("open"), task}, &out), 0);
    // Compares the whole line, which works because RunTool trims the trailing newline.
    EXPECT_EQ(out, QStringLiteral("0 4 9 5 0 0 3 2"));
    EXPECT_NE(
        RunTool({QStringLiteral("task"), QStringLiteral("open"), DvTest::TempDir() + QStringLiteral("/none")}, nullptr),
        0);
    // Must come after the first create: it is the existing folder that makes this one fail.
    EXPECT_NE(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
}
