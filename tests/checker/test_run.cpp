/*
 * Drives the whole wizard through its Next button and checks what a run does to the settings.
 * Before each test the fixture fills the library's settings (xmlchkd) and the wizard's own
 * (xmlckwd) with conflicting values and takes a snapshot of the library's. The tests then look at
 * the values in force from inside the CheckStarting signal, because the profile is laid only for
 * the length of a run. Afterwards they expect the snapshot to be unchanged, whether the run was
 * finished, cancelled or closed.
 */
#include "tests/checker/CheckerTestUtil.h"

#include "checker/basRegCtrl.h"
#include "checker/frmCheckXMLKir.h"
#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace quelck3;
namespace lib = DvDCD2::mdlXMLCheckSetting;

namespace {

class CheckerRun : public ::testing::Test {
protected:
    void SetUp() override {
        // With this provider a request for a missing management file is answered at once, so no
        // run waits for a disc.
        DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
        index = CkTest::WriteIndexFile("media/INDEX_D.XML", CkTest::MediaBody());
        // The user's own library settings, which no run may change.
        const char* values[][3] = {
            {"xmlchkd", "IDDataCheck", "0"},
            {"xmlchkd", "PHDataCheck", "1"},
            {"xmlchkd", "AllFileCheck", "0"},
            {"xmlchkd", "BOName", "0"},
            {"xmlchkd", "TGrp5", "0"},
            {"xmlchkd", "DataSheet_A1202_2", "1"},
            {"xmlchkd\\INDEX_D03", "IDGyomuName", "0"},
            {"xmlchkd\\PHOTO03", "PHPhotoTitle", "0"},
            {"xmlchkd\\DRAWING03", "DRZumenName", "0"},
            {"xmlchkd\\SURVEY02", "SVRankLevel", "3"},
        };
        for (const auto& v : values)
            basRegCtrl::Write(v[0], v[1], v[2]);
        // The wizard's profile.
        basRegCtrl::Write("xmlckwd\\INDEX_D03", "IDGyomuName", "1");
        // This contradicts the 0 stored for BOName under xmlchkd, so a test can tell which of the
        // two sources a run used.
        basRegCtrl::Write("xmlckwd", "BOName", "1");
        // The snapshot must come after the last write above, or the comparison at the end of a
        // test would report the fixture's own changes.
        before = CkTest::LibrarySettingsLines();
    }
    // The provider is shared by the whole process, so it is taken out again before another test
    // can meet it.
    void TearDown() override { DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr); }

    // Clicks Next until the page is reached, and gives up without failing when a click leaves the
    // page as it was. Callers that depend on the page therefore have to check it themselves. One
    // click may pass more than one page: from page 9 the run ends on page 11.
    void NextTo(frmCheckXMLKir& w, int page) {
        while (w.tabWizard->SelectedPage() < page) {
            const int at = w.tabWizard->SelectedPage();
            w.cmdNext->click();
            if (w.tabWizard->SelectedPage() == at)
                return;
        }
    }

    QString index;
    QStringList before;
};

}  // namespace

TEST_F(CheckerRun, OwnSettingsSteerTheCheckAndTheStoreStaysAsItWas) {
    frmCheckXMLKir w(index);
    NextTo(w, 6);
    ASSERT_EQ(w.tabWizard->SelectedPage(), 6);
    // Select all works as a toggle: the method boxes start ticked, so a single click clears them.
    w.cmdSelectAll[1]->click();  // every method box clear: every group swapped
    for (int kind = 0; kind < 15; ++kind)
        ASSERT_FALSE(w.chkFileSetting[kind]->isChecked());
    w.chkAllFileCheck->setChecked(true);
    QStringList seen;
    int laid = 0;
    // The slot runs inside the emitting call, while the profile is laid. Reading the same settings
    // after NextTo returns would be too late.
    QObject::connect(&w, &frmCheckXMLKir::CheckStarting, [&] {
        laid = lib::ProfileCount();
        seen << lib::GetCheckSetting("xmlchkd", "IDDataCheck", 1).toString()
             << lib::GetCheckSetting("xmlchkd", "STDataCheck", 1).toString()
             << lib::GetCheckSetting("xmlchkd", "AllFileCheck", 0).toString()
             << lib::GetCheckSetting("xmlchkd\\INDEX_D03", "IDGyomuName", 1).toString()
             << lib::GetCheckSetting("xmlchkd", "BOName", 1).toString()
             << lib::GetCheckSetting("xmlchkd\\PHOTO03", "PHPhotoTitle", 1).toString()
             << lib::GetCheckSetting("xmlchkd\\SURVEY02", "SVRankLevel", 1).toString();
    });
    NextTo(w, 11);
    EXPECT_EQ(w.tabWizard->SelectedPage(), 11);
    EXPECT_TRUE(w.CheckStarted());
    EXPECT_TRUE(w.CheckCompleted());
    // SVRankLevel shows where the values come from: 3 is stored and 1 is passed as the default, so
    // the 0 can only be the laid profile's. BOName and IDGyomuName read 1 from the wizard's
    // settings against a stored 0. PHPhotoTitle has no wizard value in the fixture, yet its stored
    // 0 does not show through.
    EXPECT_EQ(seen, (QStringList{"0", "0", "1", "1", "1", "1", "0"}));
    EXPECT_GT(laid, 1000);
    EXPECT_EQ(lib::ProfileCount(), 0);
    EXPECT_EQ(lib::OverlayCount(), 0);
    EXPECT_EQ(CkTest::LibrarySettingsLines(), before);
    EXPECT_TRUE(w.lblCheck->text().startsWith("エラーが見つかりました。"));
    EXPECT_TRUE(w.cmdReport->isEnabled());
    EXPECT_EQ(w.cmdCancel->text(), "完了(&F)");
    EXPECT_TRUE(w.cmdBack->isHidden());
    EXPECT_TRUE(w.cmdNext->isHidden());
}

TEST_F(CheckerRun, MethodsByNameAndOnlyChosenKindsSwapped) {
    // A result list, so that the geology kinds are laid at all.
    DvTest::WriteFile("media/BORING/TEST/STLIST.XML",
                      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<stlist DTD_version=\"2.00\"></stlist>\r\n");
    frmCheckXMLKir w(index);
    // Goes downwards because clearing kind 6 disables 7, and clearing 4 disables 5. A click on a
    // disabled box does nothing, so going upwards would leave 5 and 7 ticked.
    for (int kind = 8; kind >= 0; --kind)
        w.chkXMLFile[kind]->click();
    // Clearing 12 disables 13 and 14 as well, which leaves 9, 10 and 11 as the targets.
    w.chkXMLFile[12]->click();
    NextTo(w, 6);
    // STLIST follows the guideline; OTHRFLS and GRNDTST take the wizard's profile.
    w.chkFileSetting[10]->click();
    w.chkFileSetting[11]->click();
    QMap<QString, QString> seen;
    bool boringLaid = true;
    bool stListLaid = true;
    bool othrLaid = false;
    QObject::connect(&w, &frmCheckXMLKir::CheckStarting, [&] {
        for (const char* name : {"STDataCheck", "BTDataCheck", "TEDataCheck", "BODataCheck", "DATASHEETDataCheck"})
            seen[name] = lib::GetCheckSetting("xmlchkd", name, 1).toString();
        boringLaid = lib::HasProfileValue("xmlchkd", "BOName");
        stListLaid = lib::HasProfileValue("xmlchkd", "STResult0");
        othrLaid = lib::HasProfileValue("xmlchkd", "BTFileName") && lib::HasProfileValue("xmlchkd", "TEFolderName");
    });
    // While the checkers run, the library's bracket has laid the guideline over STLIST only.
    bool stListGuideline = false;
    bool othrGuideline = false;
    // The overlay exists only while the checkers run, so each progress change serves as a probe.
    // The flags are or-ed together because a later probe may come after the overlay has gone.
    QObject::connect(w.pbrStatus, &QProgressBar::valueChanged, [&] {
        stListGuideline = stListGuideline || lib::HasOverlay("xmlchkd", "STResult0");
        othrGuideline = othrGuideline || lib::HasOverlay("xmlchkd", "BTFileName");
    });
    NextTo(w, 11);
    EXPECT_TRUE(stListGuideline);
    EXPECT_FALSE(othrGuideline);
    EXPECT_EQ(seen["STDataCheck"], "1");
    EXPECT_EQ(seen["BTDataCheck"], "0");
    EXPECT_EQ(seen["TEDataCheck"], "0");
    EXPECT_EQ(seen["BODataCheck"], "0");  // not a target
    EXPECT_EQ(seen["DATASHEETDataCheck"], "0");
    EXPECT_FALSE(boringLaid);
    EXPECT_FALSE(stListLaid);
    EXPECT_TRUE(othrLaid);
    EXPECT_EQ(CkTest::LibrarySettingsLines(), before);
}

TEST_F(CheckerRun, CancelBeforeTheCheckRunsNothingAndChangesNothing) {
    frmCheckXMLKir w(index);
    NextTo(w, 6);
    w.cmdSelectAll[1]->click();
    NextTo(w, 9);
    // The flag is raised before the click that would start the run, and the queued Yes confirms
    // it. The wizard still moves on to page 11, but the check never starts.
    w.SetCanceled(true);
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    w.cmdNext->click();
    EXPECT_EQ(w.tabWizard->SelectedPage(), 11);
    EXPECT_FALSE(w.CheckStarted());
    EXPECT_FALSE(w.cmdReport->isEnabled());
    EXPECT_TRUE(w.lblCheck->text().isEmpty());
    EXPECT_EQ(lib::ProfileCount(), 0);
    EXPECT_EQ(CkTest::LibrarySettingsLines(), before);
}

TEST_F(CheckerRun, AStoppedRunIsNoCleanBill) {
    // Only the index file, which holds nothing wrong: a stopped run has no findings.
    const QString clean = DvTest::DataDir() + "/datacheck/medium_d03/INDEX_D.XML";
    frmCheckXMLKir w(index);
    // Goes downwards so that a dependent kind is cleared before the kind that would disable it.
    // Only kind 0 stays a target.
    for (int kind = 14; kind >= 1; --kind) {
        if (w.chkXMLFile[kind]->isChecked() && w.chkXMLFile[kind]->isEnabled())
            w.chkXMLFile[kind]->click();
    }
    NextTo(w, 6);
    w.cmdSelectAll[1]->click();
    // Cancelling from inside the signal stops a run that already counts as started, unlike a
    // cancel on page 9.
    QObject::connect(&w, &frmCheckXMLKir::CheckStarting, [&] {
        w.SetCanceled(true);
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    });
    NextTo(w, 11);
    EXPECT_TRUE(w.CheckStarted());
    EXPECT_FALSE(w.CheckCompleted());
    // Findings made before the stop take precedence: the interrupted text appears only when the
    // error log is empty.
    if (w.CheckObject()->ErrorLogsCount() == 0)
        EXPECT_EQ(w.lblCheck->text(), "チェックは中断されました。");
    else
        EXPECT_TRUE(w.lblCheck->text().startsWith("エラーが見つかりました。"));
    EXPECT_EQ(lib::ProfileCount(), 0);
    EXPECT_EQ(CkTest::LibrarySettingsLines(), before);
    Q_UNUSED(clean);
}

TEST_F(CheckerRun, ClosingDuringTheRunStopsItAndThenCloses) {
    auto* w = new frmCheckXMLKir(index);
    w->show();
    NextTo(*w, 6);
    w->cmdSelectAll[1]->click();
    QObject::connect(w, &frmCheckXMLKir::CheckStarting, w, [w] {
        DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
        // Closing now only asks for the run to stop. The window has to stay up until the run has
        // unwound, hence the check that it is still visible.
        w->close();
        EXPECT_TRUE(w->isVisible());
    });
    MsgBox::ClearLog();
    NextTo(*w, 11);
    EXPECT_TRUE(w->CheckStarted());
    EXPECT_FALSE(w->CheckCompleted());
    EXPECT_EQ(lib::ProfileCount(), 0);
    // Lets pending events be handled before the test expects the window to be gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    // Only the closing question was asked.
    EXPECT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_EQ(CkTest::LibrarySettingsLines(), before);
    delete w;
}

TEST_F(CheckerRun, TheDiscPromptAsksOnlyForPartsTheIndexNamesAFolderFor) {
    // Every kind ticked (as the wizard starts); the index names the photograph folder alone, and
    // the medium holds no management file but the index.
    const QString listed = CkTest::WriteIndexFile(
        "listed/INDEX_D.XML",
        QString(CkTest::MediaBody()).replace("</基礎情報>", "<写真フォルダ名>PHOTO</写真フォルダ名></基礎情報>"));
    QStringList asked;
    // Replaces the fixture's provider with one that notes each path and then answers in the same
    // way. It refers to a local list, and TearDown removes it after the test.
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider([&asked](const DvDCD2::mdlAppCommon::ReplaceDiskRequest& request) {
        asked << request.Path;
        return DvDCD2::mdlAppCommon::AnswerIgnore(request);
    });
    frmCheckXMLKir w(listed);
    NextTo(w, 11);
    EXPECT_TRUE(w.CheckCompleted());
    ASSERT_EQ(asked.size(), 1) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[0].contains("PHOTO.XML"));
}
