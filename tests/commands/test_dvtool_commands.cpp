// The test driver's commands of this area, run as separate processes on the build tree.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <vector>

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
    QString listed;
    ASSERT_EQ(RunTool({QStringLiteral("forms")}, &listed), 0);
    QStringList forms = listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(forms.size(), 100);
    ASSERT_TRUE(forms.contains(QStringLiteral("frmDrawFileName")));
    QStringList found, unbuilt, failed;
    // A few at a time: each window alone in its process, as grab builds it.
    std::vector<std::unique_ptr<QProcess>> running;
    const auto collect = [&](QProcess& process) {
        const QString form = process.arguments().value(1);
        process.waitForFinished(120000);
        for (const QString& line :
             QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("unbuilt\t")))
                unbuilt << form;
            else
                found << line;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1)
            failed << form + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError()).trimmed();
    };
    for (const QString& form : forms) {
        if (running.size() == 4) {
            collect(*running.front());
            running.erase(running.begin());
        }
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(Tool(), {QStringLiteral("mnemonics"), form, QStringLiteral("--task"), task});
    }
    for (auto& process : running)
        collect(*process);
    EXPECT_EQ(found, QStringList());
    EXPECT_EQ(failed, QStringList());
    // Only the windows that show a file the user chose need more than a task.
    EXPECT_EQ(unbuilt, QStringList{QStringLiteral("frmReferSelectLayout")});
}
