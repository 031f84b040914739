// The driver's check-sheet command, run as a process on the build tree.
#include "tests/datasheets/SheetTestUtil.h"

#include <QFileInfo>
#include <QProcess>

using namespace SheetTest;

namespace {

// Returns the tool's exit code, or -1 when it could not start or ran past two minutes; out and err
// are then left as they were. The tests below expect 0 for a finished check even when it reported
// findings, 1 for a check that was stopped or a sheet that could not be read, and 2 for a refused
// command line.
int RunTool(const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), QStringList{QStringLiteral("check-sheet")} + args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

}  // namespace

TEST(CheckSheetCommand, DrivesOneCheckerAsTheGroundTestCheckDoes) {
    ASSERT_TRUE(QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool"))) << "dvtool is not built";
    // The comma makes 1,5 non-numeric, which gives the single finding expected below. The sheet
    // has no title, and --no-ind keeps that from being reported as well.
    const QString file = DvTest::WriteFile(QStringLiteral("TS000001.XML"),
                                           Sheet(Info(QStringLiteral("<サンプル><MA>1,5</MA></サンプル>"))).toUtf8());
    QString out, err;
    ASSERT_EQ(
        RunTool({file, QStringLiteral("--code"), QStringLiteral("B0122"), QStringLiteral("--no-ind")}, &out, &err), 0);
    // Tab-separated fields: tag (kind 1 + 94 = 95), section (2 for the test information, 1 for the
    // title), test id, type 99 for a message in words, the message, and four location names with
    // empty ones kept. The element MA is located as ma.
    EXPECT_EQ(out, QStringLiteral("95\t2\t1\t99\t半角数字以外の文字が使われています。\tサンプル\tma\t\t\n"));
    EXPECT_TRUE(err.contains(QStringLiteral(
        "status\t土の含水比試験、電子レンジを用いた土の含水試験データシート情報をチェックしています...\t \n")))
        << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("sketch\t\n")));

    // The guideline's settings for the run: the mean becomes required, the title is looked at.
    ASSERT_EQ(RunTool({QStringLiteral("--guideline"), QStringLiteral("--kind"), QStringLiteral("1"), file,
                       QStringLiteral("--test-id"), QStringLiteral("9"), QStringLiteral("--no-grp")},
                      &out),
              0);
    // Findings of the test information come before the title's, and --test-id puts 9 in the third
    // field where the first run had 1.
    EXPECT_EQ(out, QStringLiteral("95\t2\t9\t99\t半角数字以外の文字が使われています。\tサンプル\tma\t\t\n"
                                  "95\t2\t9\t99\t'平均値w' が見つかりません。\t\t\t\t\n"
                                  "95\t1\t9\t99\t'標題情報' が見つかりません。\t\t\t\t\n"));

    // Stopped at the first cancel question; nothing written to the settings by the guideline run.
    EXPECT_EQ(RunTool({file, QStringLiteral("--kind"), QStringLiteral("1"), QStringLiteral("--cancel-after"),
                       QStringLiteral("1")}),
              1);
    // Without --guideline the mean is optional again; had the guideline run stored its settings, a
    // second line would follow the one for 1,5.
    ASSERT_EQ(RunTool({file, QStringLiteral("--kind"), QStringLiteral("1"), QStringLiteral("--no-ind")}, &out), 0);
    EXPECT_EQ(out.count(QLatin1Char('\n')), 1);

    // A sheet that does not load answers False; its box goes to standard error.
    const QString broken = DvTest::WriteFile(QStringLiteral("TS000002.XML"), "<a>");
    EXPECT_EQ(RunTool({broken, QStringLiteral("--kind"), QStringLiteral("0")}, nullptr, &err), 1);

    // Refused in turn: neither kind nor code, two codes that are not accepted, kinds just outside
    // 0 to 32, kind and code together, and a malformed period.
    for (const QStringList& bad :
         {QStringList{file}, QStringList{file, QStringLiteral("--code"), QStringLiteral("B0102")},
          QStringList{file, QStringLiteral("--code"), QStringLiteral("XYZ")},
          QStringList{file, QStringLiteral("--kind"), QStringLiteral("-1")},
          QStringList{file, QStringLiteral("--kind"), QStringLiteral("33")},
          QStringList{file, QStringLiteral("--kind"), QStringLiteral("0"), QStringLiteral("--code"),
                      QStringLiteral("A1202")},
          QStringList{file, QStringLiteral("--kind"), QStringLiteral("0"), QStringLiteral("--period"),
                      QStringLiteral("2005-2006")}})
        EXPECT_EQ(RunTool(bad), 2) << bad.join(QLatin1Char(' ')).toStdString();
    // A folder where the sheet should be is refused, not a mistyped command.
    EXPECT_EQ(RunTool({DvTest::TempDir(), QStringLiteral("--kind"), QStringLiteral("0")}), 1);
}

TEST(CheckSheetCommand, TakesTheJgsCodesToTheirClasses) {
    ASSERT_TRUE(QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool"))) << "dvtool is not built";
    // The flags are cleared under B0211 although the command asks for B0212. With them off,
    // missing elements are not reported and the non-numeric value is the only finding.
    SetFlags(QStringLiteral("DataSheet_B0211_"), 0, 19, 0);
    const QString ph = DvTest::WriteFile(QStringLiteral("TS000001.XML"),
                                         Sheet(Info(QStringLiteral("<PH平均値>a</PH平均値>"))).toUtf8());
    QString out, err;
    ASSERT_EQ(RunTool({ph, QStringLiteral("--code"), QStringLiteral("B0212"), QStringLiteral("--no-ind")}, &out, &err),
              0);
    // Tag 105 is kind 11 + 94. The sheet writes PH平均値, yet the first location is spelled pH平均値 and
    // the second is in lower case.
    EXPECT_EQ(out, QStringLiteral("105\t2\t1\t99\t半角数字以外の文字が使われています。\tpH平均値\tph平均値\t\t\n"));
    EXPECT_TRUE(err.contains(QStringLiteral(
        "status\tデータシート情報をチェックしています...土懸濁液のpH試験、土懸濁液の電気伝導率試験\t \n")))
        << err.toStdString();

    // The K0 extension test goes to the K0 class; its accepted sketch names end the messages.
    const QString k0 = DvTest::WriteFile(
        QStringLiteral("TS000002.XML"),
        Sheet(Info(QStringLiteral("<供試体><供試体スケッチ>SK01.JPG</供試体スケッチ></供試体><供試体><供試体スケッチ>"
                                  "SK02.JPG</供試体スケッチ></供試体>")))
            .toUtf8());
    ASSERT_EQ(RunTool({k0, QStringLiteral("--code"), QStringLiteral("B0526"), QStringLiteral("--no-ind")}, &out, &err),
              0);
    // Only the start is compared, since this kind's flags are not set here and further findings
    // may follow; 116 is 22 + 94.
    EXPECT_TRUE(out.startsWith(QStringLiteral("116\t2\t1\t"))) << out.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("sketch\tSK01.JPG#SK02.JPG\n"))) << err.toStdString();
}

TEST(CheckSheetCommand, EndsWithTheSketchList) {
    ASSERT_TRUE(QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool"))) << "dvtool is not built";
    // One sketch name per specimen: SK02.x/../SK03.JPG contains a path and is refused, while
    // SK04.BMP shows that the extension need not be JPG.
    const QString file = DvTest::WriteFile(
        QStringLiteral("TS000003.XML"),
        Sheet(Info(QStringLiteral("<供試体><供試体スケッチ>SK01.JPG</供試体スケッチ></供試体>"
                                  "<供試体><供試体スケッチ>SK02.x/../SK03.JPG</供試体スケッチ></供試体>"
                                  "<供試体><供試体スケッチ>SK04.BMP</供試体スケッチ></供試体>")))
            .toUtf8());
    QString out, err;
    ASSERT_EQ(RunTool({file, QStringLiteral("--code"), QStringLiteral("A1216"), QStringLiteral("--no-ind"),
                       QStringLiteral("--no-grp")},
                      &out, &err),
              0);
    EXPECT_TRUE(out.contains(QStringLiteral(
        "113\t2\t1\t99\t供試体スケッチイメージファイル名[SK02.x/../SK03.JPG]はファイル名命名規則に準拠して"
        "いません。\t供試体\t供試体スケッチ\t\t\n")))
        << out.toStdString();
    // The refused name is left out of the list; the other two keep the order of the sheet, joined
    // by '#'.
    EXPECT_TRUE(err.endsWith(QStringLiteral("sketch\tSK01.JPG#SK04.BMP\n"))) << err.toStdString();
}
