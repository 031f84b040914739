// The test driver's commands of this area, run as separate processes on the build tree.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

int RunTool(const QStringList& args, QString* out, QString* err = nullptr) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

QString Tool() { return DvTest::ProgramDir() + QStringLiteral("/dvtool"); }

}  // namespace

TEST(DvToolCommands, SearchMissingCompactBackupAndXlsx) {
    if (!QFileInfo::exists(Tool()))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString task = DvTest::TempDir() + QStringLiteral("/koji");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
    const QString db = task + QStringLiteral("/design.dt");
    for (const char* sql :
         {"INSERT INTO tREPORT (reportid, reportname, reportfilename) VALUES (2, '橋梁報告', 'r.pdf')",
          "INSERT INTO tSURVEY_DOC (id, FileName) VALUES (1, '橋梁.pdf')"})
        ASSERT_EQ(RunTool({QStringLiteral("sql"), db, QString::fromUtf8(sql)}, nullptr), 0);

    QString out, err;
    ASSERT_EQ(RunTool({QStringLiteral("search"), task, QStringLiteral("橋梁")}, &out, &err), 0);
    EXPECT_EQ(out, QStringLiteral("1\treport\t2\n35\tsurvey_doc\t1"));
    EXPECT_TRUE(err.contains(QStringLiteral("検索が終了しました。")));
    ASSERT_EQ(RunTool({QStringLiteral("search"), task, QStringLiteral("橋梁"), QStringLiteral("--folder"),
                       QStringLiteral("report")},
                      &out),
              0);
    EXPECT_EQ(out, QStringLiteral("1\treport\t2"));
    EXPECT_EQ(RunTool({QStringLiteral("search"), task}, nullptr), 2);
    EXPECT_EQ(RunTool({QStringLiteral("search"), task + QStringLiteral("/none"), QStringLiteral("x")}, nullptr), 1);

    ASSERT_EQ(RunTool({QStringLiteral("missing"), task}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral(
        "1\t報告書\t2\t橋梁報告\tr.pdf\treport\n2\t報告書オリジナルファイル\t2\t橋梁報告\t\tdirreport2")));

    ASSERT_EQ(RunTool({QStringLiteral("compact"), task}, &out), 0);
    EXPECT_EQ(out, db);
    EXPECT_EQ(RunTool({QStringLiteral("compact"), task + QStringLiteral("/DRAWING")}, nullptr), 1);

    const QString backups = DvTest::TempDir() + QStringLiteral("/bk");
    ASSERT_EQ(RunTool({QStringLiteral("backup"), task, backups, QStringLiteral("--auto")}, &out), 0);
    EXPECT_TRUE(QFileInfo(out).fileName().startsWith(QStringLiteral("koji_auto_")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/design.dt")));
    EXPECT_EQ(RunTool({QStringLiteral("backup"), task, task + QStringLiteral("/bk")}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("バックアップを作成できませんでした。")));

    EXPECT_EQ(RunTool({QStringLiteral("xlsx"), task, task + QStringLiteral("/list.xlsx")}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("提出データが作成されていないため")));
    DvTest::WriteFile(QStringLiteral("koji/xmlDsgnFileList.log"), "1\r\n1,1,REPORT.XML,x\r\n");
    ASSERT_EQ(RunTool({QStringLiteral("xlsx"), task, task + QStringLiteral("/list.xlsx")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("1\t報告書ファイル\t1\n2\t図面ファイル\t0")));
    ASSERT_EQ(RunTool({QStringLiteral("xlsx"), task, QStringLiteral("--note")}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("created\t") + task + QStringLiteral("/業務納品書.xlsx"));
    ASSERT_EQ(RunTool({QStringLiteral("xlsx"), task, QStringLiteral("--note")}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("existing\t")));
}

// `grab frmMain --node KEY` needs the task the node belongs to: without --task it is a usage error
// (exit 2), an unknown node a failure (exit 1).
TEST(DvToolCommands, GrabMainWindowNodeNeedsItsTask) {
    ASSERT_TRUE(QFileInfo::exists(Tool())) << "dvtool is not built: " << Tool().toStdString();
    const QString png = DvTest::TempDir() + QStringLiteral("/main.png");
    QString err;
    EXPECT_EQ(RunTool({QStringLiteral("grab"), QStringLiteral("frmMain"), png, QStringLiteral("--node"),
                       QStringLiteral("report")},
                      nullptr, &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("usage"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(png));
    const QString task = DvTest::TempDir() + QStringLiteral("/koji");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
    EXPECT_EQ(RunTool({QStringLiteral("grab"), QStringLiteral("frmMain"), png, QStringLiteral("--task"), task,
                       QStringLiteral("--node"), QStringLiteral("no-such-node")},
                      nullptr, &err),
              1);
}

// Every window the test driver can build (`dvtool forms`), on a task, each in a process of its own:
// no label of any of its pages names a mnemonic without a buddy (such a label draws the "&" and its
// key reaches nothing). A window that needs options of its own to be built is named as unbuilt.
TEST(DvToolCommands, NoWindowHasALabelWithAMnemonicAndNoBuddy) {
    ASSERT_TRUE(QFileInfo::exists(Tool())) << "dvtool is not built: " << Tool().toStdString();
    const QString task = DvTest::TempDir() + QStringLiteral("/koji");
    ASSERT_EQ(RunTool({QStringLiteral("task"), QStringLiteral("create"), task}, nullptr), 0);
    QString listed, found;
    ASSERT_EQ(RunTool({QStringLiteral("forms")}, &listed), 0);
    ASSERT_GT(listed.count(QLatin1Char('\n')), 100);
    ASSERT_TRUE(listed.split(QLatin1Char('\n')).contains(QStringLiteral("frmDrawFileName")));
    // Over a hundred windows, a few at a time: longer than one command's time.
    QProcess walk;
    walk.start(Tool(), {QStringLiteral("mnemonics"), QStringLiteral("--task"), task});
    ASSERT_TRUE(walk.waitForFinished(600000));
    // Only the window that shows a style file the user chose needs more than a task.
    EXPECT_EQ(QString::fromUtf8(walk.readAllStandardOutput()).trimmed(),
              QStringLiteral("unbuilt\tfrmReferSelectLayout"));
    EXPECT_EQ(walk.exitCode(), 0);
}
