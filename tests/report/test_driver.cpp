// The column chooser run from the window, and the test driver's report commands.
#include "tests/report/ReportFixture.h"

#include "common/basRegCtrl2.h"
#include "datacheck/report/frmSetCols.h"
#include "platform/base/Cp932.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace ReportTest;

// Works the column chooser inside a running report window and runs the dvtool program as a child
// process. For the program, SetUp writes a small tab-separated findings file, Run starts the tool
// on it and hands back the exit code and, on request, the error output, and the tests compare
// codes, bytes and text lines with fixed expectations. The chooser test posts its dialog steps
// before it opens the dialog, because the opening call does not return until the dialog is closed.
TEST_F(ReportWindowTest, ChosenLayoutIsStoredAndTheListRebuilt) {
    Add(29, 1, 1, QStringLiteral("m"));
    auto& w = Build();
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("report29")));
    QString title, caption4;
    // Queued before RunTool, since the dialog runs its own event loop inside that call. The lambda
    // fires there, and its click on OK ends the dialog; title and caption are captured by
    // reference and checked afterwards.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* chooser = qobject_cast<frmSetCols*>(top);
            if (!chooser || !chooser->isVisible())
                continue;
            title = chooser->windowTitle();
            caption4 = chooser->lvwList->Item(5)->Text();
            // Rows count from 1 and ids from 0, so id 3 stands in row 4 and three moves up bring
            // it to row 1.
            chooser->lvwList->SetSelectedItem(chooser->lvwList->Item(4));  // id 3 to the top
            chooser->lvwList_ItemClick(chooser->lvwList->Item(4));
            for (int i = 0; i < 3; ++i)
                chooser->cmdUp_Click();
            chooser->cmdOK->click();
        }
    });
    w.RunTool(QStringLiteral("IDM_OPTION"));
    EXPECT_EQ(title, QStringLiteral("列の設定 [報告書 - 報告書ファイル情報]"));
    EXPECT_EQ(caption4, QStringLiteral("報告書ファイル日本語名")) << "labelled as the newer list's header";
    const auto reg = [](const char* name) {
        return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), QString::fromLatin1(name),
                                          QString())
            .toString();
    };
    // The number in the name is the position, the first field of the value the column's id. After
    // the move the order is 3, 0, 1, 2, so position 1 holds id 0 and position 3 holds id 2.
    EXPECT_EQ(reg("RECol0"), QStringLiteral("3#VisibleTrue#120"));
    EXPECT_EQ(reg("RECol1"), QStringLiteral("0#VisibleTrue#300"));
    EXPECT_EQ(reg("RECol3"), QStringLiteral("2#VisibleTrue#150"));
    EXPECT_EQ(Headers(w.faReport2).value(0), QStringLiteral("報告書ファイル名"));
    // The file name column now comes first and is empty here, so the message stands in the second
    // cell.
    EXPECT_EQ(Rows(w.faReport2).value(0), QStringLiteral("|[報告書名] m|||||"));
}

class ReportDriver : public ::testing::Test {
protected:
    void SetUp() override {
        tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
        // A fatal failure in SetUp keeps the test body from running, so no test tries to start a
        // missing program.
        if (!QFile::exists(tool))
            GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
        findings = DvTest::TempDir() + QStringLiteral("/findings.txt");
        QFile file(findings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The doubled backslash writes the two characters \t, not a tab, so the message remains
        // one field. The export is expected to show a real tab there.
        file.write("22\t0\t0\t99\ta,b\\tc\n96\t1\t5\t99\tsheet\tk1\tk2\tk3\tk4\n");
    }
    // Blocks until the tool ends, for at most 60 seconds. When err is given its old content is
    // replaced, so one buffer can serve several runs.
    int Run(const QStringList& args, QByteArray* err = nullptr) {
        QProcess process;
        process.start(tool, args);
        process.waitForFinished(60000);
        if (err)
            *err = process.readAllStandardError();
        return process.exitCode();
    }
    QString tool, findings;
};

// Exit codes covered: 0 for a written file, 1 for a refused findings file, 2 for a node that
// cannot be exported or is unknown, 3 for nothing to save, 4 for an output path that cannot be
// written.
TEST_F(ReportDriver, ReportExitCodesAndBytes) {
    const QString out = DvTest::TempDir() + QStringLiteral("/out.csv");
    EXPECT_EQ(Run({QStringLiteral("report"), findings, out, QStringLiteral("--node"), QStringLiteral("index22")}), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so the encoding, the CRLF line ends, the quoting around the comma and
    // the closing blank line all count.
    EXPECT_EQ(file.readAll(), Cp932::Encode(QStringLiteral(
                                  "[業務管理]\r\n\"項目名\",\"エラーメッセージ\"\r\n\"施設情報\",\"a,b\tc\"\r\n\r\n")));
    file.close();
    EXPECT_EQ(Run({QStringLiteral("report"), findings, out, QStringLiteral("--node"), QStringLiteral("root")}), 2);
    EXPECT_EQ(Run({QStringLiteral("report"), findings, out, QStringLiteral("--node"), QStringLiteral("nothing")}), 2);
    const QString empty = DvTest::TempDir() + QStringLiteral("/empty.txt");
    // Opening for writing creates the file, and the temporary closes it at the end of the
    // statement, leaving zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QByteArray err;
    EXPECT_EQ(Run({QStringLiteral("report"), empty, DvTest::TempDir() + QStringLiteral("/none.csv")}, &err), 3);
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("保存するデータがありません。")));
    EXPECT_FALSE(QFile::exists(DvTest::TempDir() + QStringLiteral("/none.csv")));
    EXPECT_EQ(Run({QStringLiteral("report"), findings, DvTest::TempDir() + QStringLiteral("/no/such/x.csv")}, &err), 4);
    const QString bad = DvTest::TempDir() + QStringLiteral("/bad.txt");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("22\t0\t0\t99\tok\nnot a line\n");
    }
    EXPECT_EQ(Run({QStringLiteral("report"), bad, out}, &err), 1);  // a findings file refused
    EXPECT_TRUE(err.contains("line 2"));
}

TEST_F(ReportDriver, ReportTreeListsNodesInDisplayOrder) {
    QProcess process;
    process.start(tool, {QStringLiteral("report-tree"), findings, QStringLiteral("--wizard")});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Depth, key and caption lead each line, then the tag. In 1#1 the second number is the count,
    // here the one finding of category 22; 4#0 means no photo findings.
    EXPECT_EQ(lines[0], QStringLiteral("0\troot\t(業務名称未記入)\t0\tROOT2\t1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2\tindex22\t施設情報\t1#1\tCATEGORY2b\t0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1\tphoto\t写真管理\t4#0\tFOLDER2\t0")));
}
