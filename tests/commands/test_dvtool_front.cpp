// The driver as the tests start it (dvtool): the check runs in a program of the core libraries alone
// (dvtool itself), every other command in the full driver, with the same arguments, output and exit code.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString CheckProgram() { return DvTest::ProgramDir() + QStringLiteral("/dvtool"); }

}  // namespace

TEST(DvToolFront, CheckProgramLoadsNoWindowSystem) {
    if (!QFileInfo::exists(CheckProgram()))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), CheckProgram()});
    if (!readelf.waitForFinished(60000) || readelf.exitCode() != 0)
        GTEST_FAIL() << "readelf (binutils) is needed to read the program's libraries";
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
    EXPECT_TRUE(dynamic.contains(QStringLiteral("libQt6Core")));
    for (const char* windowLibrary : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Test", "libX11",
                                      "libEGL", "libfontconfig", "libOpenGL", "libGLX"})
        EXPECT_FALSE(dynamic.contains(QLatin1String(windowLibrary))) << windowLibrary << " is needed:\n"
                                                                     << dynamic.toStdString();
    // SQLite linked in from its archive is offered to the image reader module, which links the shared
    // library: one SQLite in the process, not two with locks that know nothing of each other.
    if (!dynamic.contains(QStringLiteral("libsqlite3"))) {
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-W"), QStringLiteral("--dyn-syms"), CheckProgram()});
        ASSERT_TRUE(readelf.waitForFinished(60000));
        const QString symbols = QString::fromUtf8(readelf.readAllStandardOutput());
        const QRegularExpression defined(QStringLiteral(" FUNC +GLOBAL +DEFAULT +\\d+ sqlite3_open_v2\\n"));
        EXPECT_TRUE(symbols.contains(defined)) << symbols.left(4000).toStdString();
    }
}

TEST(DvToolFront, OtherCommandsGoToTheFullDriver) {
    // Without a command, and with an unknown one: the full usage, every command listed, exit code 2.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("nosuch")},
                                    QStringList{QStringLiteral("--photo"), QStringLiteral("check")}}) {
        const DvTest::ToolRun run = DvTest::RunDvtool(args);
        EXPECT_EQ(run.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: dvtool COMMAND [ARGS...]\n"))) << run.err.toStdString();
        for (const char* command : {"  check ", "  settings ", "  grab ", "  export "})
            EXPECT_TRUE(run.err.contains(QLatin1String(command))) << command;
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A command's own output and exit code pass through unchanged.
    const DvTest::ToolRun conv =
        DvTest::RunDvtool({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("NoSuchSection"),
                           QStringLiteral("NoSuchName"), QStringLiteral("fallback")});
    EXPECT_EQ(conv.code, 0) << conv.err.toStdString();
    EXPECT_EQ(conv.out.trimmed(), QStringLiteral("fallback"));
    // The check's own refusals come from the lean program itself.
    const DvTest::ToolRun refused = DvTest::RunDvtool({QStringLiteral("check"), QStringLiteral("/nonexistent/medium")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.endsWith(QStringLiteral("not a folder: /nonexistent/medium\n")))
        << refused.err.toStdString();
}

// A command that refuses what it is given fails with the reason, exit 1, and no usage text; only a
// mistyped command gets its usage, exit 2. (Before, the photo import refused a new task's folder that
// was not empty with its usage and exit 2, as if the command were mistyped, and so did the other
// refusals below.)
TEST(DvToolFront, ARefusalFailsWithItsReasonAndOnlyAMistypedCommandGetsItsUsage) {
    const QString temp = DvTest::TempDir();
    const QString empty = temp + QStringLiteral("/empty");
    const QString full = temp + QStringLiteral("/full");
    QDir().mkpath(empty);
    DvTest::WriteFile(QStringLiteral("full/notes.txt"), "the user's");
    const QString file = DvTest::WriteFile(QStringLiteral("m/PHOTO.XML"), "<photodata DTD_version=\"03\"/>");
    const QString other = DvTest::WriteFile(QStringLiteral("m/OTHER.XML"), "<photodata DTD_version=\"03\"/>");
    const struct {
        QStringList args;
        const char* reason;
    } refusals[] = {
        {{"photoimport", "xml", file, full, "--new"}, "a new task folder must hold no file: "},
        {{"photoimport", "ivg", file, full, "--new"}, "a new task folder must hold no file: "},
        {{"photoimport", "xml", file, empty, "--add"}, "no task database: "},
        {{"photoimport", "xml", other, empty, "--new"}, "not a PHOTO.XML: "},
        {{"import", "boring", file, empty, "--replace"}, "no design.dt in "},
        {{"export", empty, temp + QStringLiteral("/out")}, "no design.dt in "},
        {{"check", file}, "not a folder: "},
        {{"check-sheet", temp + QStringLiteral("/none.xml"), "--code", "0001"}, "not a file: "},
        {{"label", "open", file}, "not a folder: "},
        {{"report", temp + QStringLiteral("/none.txt"), temp + QStringLiteral("/out.txt")}, "cannot read: "},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const DvTest::ToolRun run = DvTest::RunDvtool(r.args);
        EXPECT_EQ(run.code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(r.reason))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("usage:"))) << run.err.toStdString();
    }
    EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});
    const QList<QStringList> mistyped = {
        {"photoimport", "xml", file, empty},
        {"photoimport", "xml", file, empty, "--new", "--add"},
        {"import", "boring", file},
        {"export", empty},
    };
    for (const QStringList& args : mistyped) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const DvTest::ToolRun run = DvTest::RunDvtool(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: dvtool ") + args[0])) << run.err.toStdString();
    }
}
