// The test driver's check-dialog and check-settings commands, run as a separate program.
#include "tests/checkset/CheckSetTestUtil.h"

#include "common/basRegCtrl2.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs dvtool from the tests' program directory and waits for it to end, for 60 seconds at most.
// Output is decoded as UTF-8, since it carries Japanese captions.
ToolRun Tool(const QStringList& args) {
    QProcess p;
    // Starts from this process's environment and changes one variable, so the tool otherwise runs
    // under the same conditions as the test. The offscreen platform lets its dialogs work without
    // a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(DvTest::ProgramDir() + "/dvtool", args);
    p.waitForFinished(60000);
    return ToolRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
}

QString Stored(const QString& section, const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, "<none>").toString();
}

}  // namespace

TEST(DvtoolCheckDialog, StepsShowOpenAndExitCodes) {
    // Steps run in the order given, and here it matters: txtCount(0) is disabled until
    // chkPhoto(12) is ticked. The typed 5 is below the smallest threshold and becomes 10, both in
    // the output and in the store.
    ToolRun r = Tool(
        {"check-dialog", "frmCheckCorePicXML", "page=2", "click=chkPhoto(12)", "text=txtCount(0)=5", "show", "ok"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("page\t2\t1\tve\t写真ファイル\n"));
    EXPECT_TRUE(r.out.contains("box\ttxtCount(0)\t10\tve\t万画素未満を不適合にする(&U)\n"));
    // The letters after the value are v for visible and e for enabled, with a dash where one does
    // not hold. This box was not switched on, hence "v-".
    EXPECT_TRUE(r.out.contains("box\ttxtCount(1)\t200\tv-\t"));
    EXPECT_TRUE(r.out.contains("box\tchkContents\t1\t-e\t"));
    EXPECT_EQ(Stored("xmlchkd", "CPCpicBorderPixel"), "10");

    r = Tool({"check-dialog", "frmCheckXML", "--code", "1", "click=chkRule(0)", "click=cmdUserSetting(0)", "show"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("open\tfrmCheckINDEX_D03\t4\n"));
    EXPECT_TRUE(r.out.contains("box\tchkRule(12)\t0\t--\t"));
    EXPECT_TRUE(r.out.contains("label\tlblStandardTypeName(4)\t地質調査資料整理要領(案) 平成14年7月 国土交通省\n"));
    EXPECT_EQ(Stored("xmlchkd", "IDDataCheck"), "<none>");  // cancel at the end

    // Exit code 1 means that a step was refused, such as choosing a page that is switched off.
    // Code 2 below means that the form or control name is unknown.
    EXPECT_EQ(Tool({"check-dialog", "frmCheckXML", "click=chkFileCnt", "click=cmdUserSetting(3)"}).code, 1);
    EXPECT_EQ(Stored("xmlchkd", "AllFileCheck"), "0");  // a refused step saves nothing
    EXPECT_EQ(Tool({"check-dialog", "frmCheckDRAWING_03", "--code", "6", "page=2"}).code, 1);
    EXPECT_EQ(Tool({"check-dialog", "frmCheckNothing"}).code, 2);
    EXPECT_EQ(Tool({"check-dialog", "frmCheckBedXML", "click=chkNothing(1)"}).code, 2);

    // The click alters chkZumen(0) and the confirmed reset takes it back, so OK saves 1. The reset
    // question is reported on the error stream.
    r = Tool({"check-dialog", "frmCheckDRAWING_03", "reset-cancel", "click=chkZumen(0)", "reset", "ok"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains("'図面情報' の設定をリセットします。"));
    EXPECT_EQ(Stored("xmlchkd\\DRAWING03", "DRZumenName"), "1");

    r = Tool({"check-dialog", "frmSelectDataSheet", "list=32", "ok"});
    EXPECT_EQ(r.out, "open\tfrmCheckDataSheetXML\t32\n");
}

TEST(DvtoolCheckSettings, BracketsInMemoryAndWritesNothing) {
    // All three are seeded with 0, against initial values of 1. IDDataCheck 0 selects the user's
    // settings, so IDGyomuName stays 0. REDataCheck is not seeded and counts as 1, so the
    // guideline applies and REName is reported as 1.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd", "IDDataCheck", "0");
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\INDEX_D03", "IDGyomuName", "0");
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchkd\\REPORT03", "REName", "0");
    const ToolRun r = Tool({"check-settings"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("xmlchkd\tIDDataCheck\t0\nxmlchkd\tREDataCheck\t1\n"));
    EXPECT_TRUE(r.out.contains("xmlchkd\\\\INDEX_D03\tIDGyomuName\t0\n"));  // by the user's settings
    EXPECT_TRUE(r.out.contains("xmlchkd\\\\REPORT03\tREName\t1\n"));        // by the guideline
    EXPECT_TRUE(r.out.contains("xmlchkd\\\\SURVEY02\tSVDocDateCheck\t0\n"));
    EXPECT_TRUE(r.out.contains("xmlchkd\tTEPicBorderPixel\t200\n"));
    EXPECT_TRUE(r.out.endsWith("xmlchkd\tTGrp96\t0\n"));
    // The reported 1 must not have replaced the stored 0, nor may a key that was absent have been
    // added.
    EXPECT_EQ(Stored("xmlchkd\\REPORT03", "REName"), "0");
    EXPECT_EQ(Stored("xmlchkd\\REPORT03", "RESubTitle"), "<none>");
}
