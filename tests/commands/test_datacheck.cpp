// The data check in the main window against a check object of our own in the component factory:
// the run with its progress window and its three endings, the report window's tool, the jump.
#include "tests/commands/CommandsTestEnv.h"

#include "common/ComponentFactory.h"
#include "common/IXMLCheck.h"
#include "common/basRegCtrl2.h"
#include "main/mainwindow/frmCheckBusy.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/DataCheckJump.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace DvD20;

namespace {

// Takes the place of the real check behind IXMLCheck. A run takes place wholly inside Start, with
// no thread or timer, so a test can judge the result as soon as the form's call returns. What the
// form did is left in the public members below for the tests to read.
class FakeCheck : public IXMLCheck {
public:
    // One slot for each edition property, in declaration order: 0 is index C, 1 index D, 2 photo,
    // 3 drawing, 4 drawing S, 5 drawing F, 6 survey, 7 boring. The tests read the slots by number,
    // so a changed order breaks them.
    qint32 codes[8] = {};
    qint32 StandardTypeIndexC() const override { return codes[0]; }
    void SetStandardTypeIndexC(qint32 c) override { codes[0] = c; }
    qint32 StandardTypeIndexD() const override { return codes[1]; }
    void SetStandardTypeIndexD(qint32 c) override { codes[1] = c; }
    qint32 StandardTypePhoto() const override { return codes[2]; }
    void SetStandardTypePhoto(qint32 c) override { codes[2] = c; }
    qint32 StandardTypeDrawing() const override { return codes[3]; }
    void SetStandardTypeDrawing(qint32 c) override { codes[3] = c; }
    qint32 StandardTypeDrawingS() const override { return codes[4]; }
    void SetStandardTypeDrawingS(qint32 c) override { codes[4] = c; }
    qint32 StandardTypeDrawingF() const override { return codes[5]; }
    void SetStandardTypeDrawingF(qint32 c) override { codes[5] = c; }
    qint32 StandardTypeSurvey() const override { return codes[6]; }
    void SetStandardTypeSurvey(qint32 c) override { codes[6] = c; }
    qint32 StandardTypeBoring() const override { return codes[7]; }
    void SetStandardTypeBoring(qint32 c) override { codes[7] = c; }

    // Plays one run: looks for the progress window, sends one status and one progress signal,
    // stores the ending, then sends Finish. The receivers answer through the cancel reference,
    // which works only while they are called directly within the emit.
    void Start(const QString& designPath, const QString&, const QString&, qint32, qint32) override {
        startedWith = designPath;
        busyShown = false;
        // The check gets no pointer to the progress window, so it is searched among the top-level
        // widgets. A window that exists but is hidden does not count as shown.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* busy = qobject_cast<frmCheckBusy*>(w); busy && busy->isVisible()) {
                busyShown = true;
                // The click has to come before the signals below, because the window hands its
                // answer over only when the next signal reaches it.
                if (pressCancel)
                    busy->cmdCancel->click();
            }
        // One variable serves both signals. The window answers a cancel once only, so clearing it
        // between the two emits would lose the answer given to the first.
        bool cancel = false;
        emit UpdateStatus(QStringLiteral("XML"), QStringLiteral("index.xml"), cancel);
        emit UpdateProgress(50.4f, cancel);
        // Gives the three endings: no switch set means completed, a cancel means cancelled, and
        // fail alone leaves both flags false. With both switches set the run counts as cancelled.
        completed = !cancel && !fail;
        cancelled = cancel;
        // Set for every ending, cancelled and failed runs too. All flags are stored before Finish
        // because a directly connected handler runs inside that emit and may query them.
        checked = true;
        emit Finish();
    }
    qint32 ErrorLogsCount() const override { return findings; }
    bool DataChecked() const override { return checked; }
    bool LastRunCompleted() const override { return completed; }
    // Opens no window; the counter is the only trace, so the tests can tell a shown report from a
    // tool that merely looks pressed.
    qint32 ShowCheckList(QObject*, const QString&, const QString&, qint32, qint32) override {
        ++listShown;
        return 1;
    }
    void HideCheckList() override { ++listHidden; }
    qint32 ShowCheckSetting(QObject*) override {
        ++settingsShown;
        return 0;
    }
    void ResetDataCheck() override { ++resets; }

    // The switches are static because a test sets them before the factory has made any object.
    // They outlive a test, so SetUp puts them back.
    static inline bool pressCancel = false;
    static inline bool fail = false;
    static inline qint32 findings = 0;
    QString startedWith;
    bool busyShown = false, completed = false, cancelled = false, checked = false;
    int listShown = 0, listHidden = 0, settingsShown = 0, resets = 0;
};

// Puts FakeCheck in the factory under the class name the form asks for, and takes it out again
// afterwards, so no other test meets it.
class DataCheckTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        FakeCheck::pressCancel = false;
        FakeCheck::fail = false;
        FakeCheck::findings = 0;
        // Each call of this creator gives a new object with its counters at zero, while the static
        // switches are common to all of them.
        ComponentFactory::Register(QStringLiteral("DvXMLD2.XMLCheck"), [] { return new FakeCheck; });
    }
    void TearDown() override {
        // The test of the unregistered class has already removed the name by now, so this must
        // bear a second call.
        ComponentFactory::Unregister(QStringLiteral("DvXMLD2.XMLCheck"));
        TaskTest::TearDown();
    }
    // Null when the form holds no check or one of another class. Use the result only after a call
    // that made the form create its check.
    static FakeCheck* Held(frmMain& form) { return dynamic_cast<FakeCheck*>(form.mDataCheck.data()); }
    static CommandTool* ListTool(frmMain& form) { return form.atbMain->Tool(QStringLiteral("TOOL_CHKLIST")); }
};

}  // namespace

// Runs a table through Resolve. An item number is added to the list prefix of the family:
// "drawing" with "12" gives "docdrawing12". A "0" or a text such as "x" still finds the node but
// leaves the list key empty. A known beginning is not enough, as "survey_other" resolves to
// nothing.
TEST(DataCheckJump, TargetsByNodeFamily) {
    using DataCheckJump::JumpTarget;
    struct Case {
        const char* palam1;
        const char* palam2;
        JumpTarget::Kind kind;
        // Empty means that only the tree node is to be selected. Plain char pointers let the
        // failure messages below print the case directly.
        const char* listKey;
    };
    const Case cases[] = {
        {"report", "3", JumpTarget::Node, "docreport3"},
        {"report", "0", JumpTarget::Node, ""},
        {"report", "x", JumpTarget::Node, ""},
        {"drawing", "12", JumpTarget::Node, "docdrawing12"},
        {"survey_base", "4", JumpTarget::Node, ""},
        {"survey_kasen", "2", JumpTarget::Node, "docsurveyinfo2"},
        {"survey_youchi_list", "2", JumpTarget::Node, "docsurveyinfo2"},
        {"survey_rosen_othrs", "7", JumpTarget::Node, "docsurveyresult7"},
        {"survey_kiten_comment", "7", JumpTarget::Node, ""},
        {"boring_gtst", "5", JumpTarget::Node, "docbrgtstany5"},
        {"boring_gtst_sit", "5", JumpTarget::Node, "docbrgtestinfo5"},
        {"boring_list_result", "1", JumpTarget::Node, "docbrglstany1"},
        {"dirreport4", "9", JumpTarget::Node, ""},
        {"core_g1s12", "9", JumpTarget::Node, ""},
        {"brginfo3", "1", JumpTarget::Node, ""},
        {"corepic8", "2", JumpTarget::Node, "doccorepic2"},
        {"survey_other", "1", JumpTarget::None, ""},
        {"", "1", JumpTarget::None, ""},
    };
    for (const Case& c : cases) {
        const JumpTarget target = DataCheckJump::Resolve(QString::fromUtf8(c.palam1), QString::fromUtf8(c.palam2));
        EXPECT_EQ(target.kind, c.kind) << c.palam1;
        EXPECT_EQ(target.listKey, QString::fromUtf8(c.listKey)) << c.palam1 << " " << c.palam2;
        // The node key is the first parameter unchanged. It is compared for node targets only,
        // since the table says nothing about its content for the others.
        if (c.kind == JumpTarget::Node) {
            EXPECT_EQ(target.nodeKey, QString::fromUtf8(c.palam1));
        }
    }
    // Here the second parameter is no item number: "12" becomes cursor position 12 for the
    // management information.
    const JumpTarget info = DataCheckJump::Resolve(QStringLiteral("index_d"), QStringLiteral("12"));
    EXPECT_EQ(info.kind, JumpTarget::ManagementInfo);
    EXPECT_EQ(info.cursorPosition, 12);
}

// Follows the edition codes from the task into the check's slots, then the ending in which nothing
// was found.
TEST_F(DataCheckTest, CheckWithoutFindingsPassesEditionsAndSaysSo) {
    SetEditions(4, 5, 2, 2);
    frmMain form;
    form.OpenTaskFolder(task);
    form.RunDataCheck();
    FakeCheck* check = Held(form);
    ASSERT_NE(check, nullptr);
    // Start took this reading in the middle of the run, the one moment at which the progress
    // window has to be visible.
    EXPECT_TRUE(check->busyShown);
    EXPECT_EQ(check->startedWith, mdlDBAccess::GetTaskDatabasePath());
    EXPECT_EQ(check->codes[1], 4);
    EXPECT_EQ(check->codes[3], 5);
    EXPECT_EQ(check->codes[7], 2);
    // The boring code must also reach the registry. The default 0 differs from the expected 2, so
    // a value that was never written fails here.
    EXPECT_EQ(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, "Common", "BoringVersion", 0).toInt(), 2);
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("提出データチェックの設定に従ってデータのチェックを完了しました。\r\n"
                             "チェックした項目に問題点は見つかりませんでした。"));
    EXPECT_FALSE(ListTool(form)->Enabled());
    // The form must be usable once the run is over; a central widget left disabled would lock the
    // user out.
    EXPECT_TRUE(form.centralWidget()->isEnabled());
}

// With three findings the form opens the report by itself, and the tool's enabled and pressed
// states follow the report window.
TEST_F(DataCheckTest, FindingsPressTheListToolAndShowTheReport) {
    FakeCheck::findings = 3;
    frmMain form;
    form.OpenTaskFolder(task);
    form.RunDataCheck();
    FakeCheck* check = Held(form);
    EXPECT_EQ(check->listShown, 1);
    EXPECT_TRUE(ListTool(form)->Enabled());
    EXPECT_EQ(ListTool(form)->State(), 1);
    // The report window hidden by the user releases the tool without running its command.
    form.mDataCheck_ListHide();
    EXPECT_EQ(ListTool(form)->State(), 0);
    EXPECT_TRUE(ListTool(form)->Enabled());
    // Still zero: the handler set the tool's state without calling HideCheckList for a window that
    // is already gone.
    EXPECT_EQ(check->listHidden, 0);
    // A second run first hides the report window.
    form.RunDataCheck();
    // The tool was already released before this run, so the hiding does not depend on its state.
    // The same pointer is still in use, because the form keeps its check object from run to run.
    EXPECT_EQ(check->listHidden, 1);
}

// Uses one form for both runs, which also shows that a cancel in the first does not colour the
// message of the second.
TEST_F(DataCheckTest, CancelledAndFailedRunsDoNotClaimACleanResult) {
    frmMain form;
    form.OpenTaskFolder(task);
    FakeCheck::pressCancel = true;
    form.RunDataCheck();
    // Proves the whole way of the click: button, progress window, cancel reference, and back into
    // Start.
    EXPECT_TRUE(Held(form)->cancelled);
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データチェックを中止しました。"));
    // Must be cleared first, or the second run would end as cancelled and the failure would not be
    // seen.
    FakeCheck::pressCancel = false;
    FakeCheck::fail = true;
    form.RunDataCheck();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データチェックを完了できませんでした。"));
}

TEST_F(DataCheckTest, MissingClassAndMissingTaskAreWarnings) {
    frmMain form;
    form.RunDataCheck();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データが開かれていません。"));
    form.ShowCheckList();
    // Two calls without a task, exactly one message each.
    EXPECT_EQ(DvTest::ShownMessages().size(), 2);
    form.OpenTaskFolder(task);
    // Done before the first run that gets past the task question; a check object already held by
    // the form would hide the lack of the class.
    ComponentFactory::Unregister(QStringLiteral("DvXMLD2.XMLCheck"));
    form.RunDataCheck();
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("データチェック機能がインストールされていません。"));
    EXPECT_FALSE(form.mDataCheck);
}

TEST_F(DataCheckTest, ListToolBeforeAnyCheckAsksToStartOne) {
    frmMain form;
    form.OpenTaskFolder(task);
    // Sets the tool as a user's click would leave it, so that its release further down can be
    // seen.
    ListTool(form)->SetEnabled(true);
    ListTool(form)->SetState(1);
    // The answer has to be queued before the call that asks the question.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    form.ShowCheckList();
    EXPECT_EQ(DvTest::ShownMessages().last(),
              QStringLiteral("またデータチェックが行なわれていません。データチェックを開始しますか?"));
    EXPECT_EQ(ListTool(form)->State(), 0);
    // The form has created its check object by now, but the refusal kept Start from being called.
    EXPECT_FALSE(Held(form)->checked);
    // Settings: the boring code is written and the window opened.
    form.ShowDataCheckSettings();
    EXPECT_EQ(Held(form)->settingsShown, 1);
    form.ResetDataCheck();
    EXPECT_EQ(Held(form)->resets, 1);
}

TEST_F(DataCheckTest, JumpSelectsNodeThenListItemAndHidesTheReport) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, "xmlchk", "UnvisibleMessage", 1);
    FakeCheck::findings = 1;
    frmMain form;
    form.OpenTaskFolder(task);
    // Replaces the nodes of the opened task by a small tree with known keys.
    form.tvwFolderView->ClearNodes();
    form.tvwFolderView->AddNode(QString(), 0, QStringLiteral("root"), QStringLiteral("業務"));
    form.tvwFolderView->AddNode(QStringLiteral("root"), 4, QStringLiteral("report"), QStringLiteral("報告書"));
    form.RunDataCheck();
    // The later checks watch this state change, so they would prove nothing if the tool were not
    // pressed here.
    ASSERT_EQ(ListTool(form)->State(), 1);

    // A node alone: the report window stays.
    form.mDataCheck_Jump(QStringLiteral("report"), QStringLiteral("0"), {}, {}, {});
    EXPECT_EQ(form.tvwFolderView->SelectedItem()->Key(), QStringLiteral("report"));
    EXPECT_EQ(ListTool(form)->State(), 1);
    // An unknown node changes nothing.
    form.mDataCheck_Jump(QStringLiteral("boring_data"), QStringLiteral("2"), {}, {}, {});
    EXPECT_EQ(form.tvwFolderView->SelectedItem()->Key(), QStringLiteral("report"));

    // A list item already shown is selected and the report window hidden.
    form.lvwDocView->show();
    form.lvwDocView->AddItem(QStringLiteral("docreport1"), QStringLiteral("一"));
    form.lvwDocView->AddItem(QStringLiteral("docreport2"), QStringLiteral("二"));
    form.mDataCheck_Jump(QStringLiteral("report"), QStringLiteral("2"), {}, {}, {});
    // The key is the family's prefix plus the number, "docreport" and "2". Both the view's
    // selected item and the item's own flag are checked.
    EXPECT_EQ(form.lvwDocView->SelectedItem()->Key(), QStringLiteral("docreport2"));
    EXPECT_TRUE(form.lvwDocView->Item(QStringLiteral("docreport2"))->Selected());
    EXPECT_EQ(ListTool(form)->State(), 0);
    // This time the form itself closes the report through HideCheckList, unlike
    // mDataCheck_ListHide, which leaves the counter alone.
    EXPECT_EQ(Held(form)->listHidden, 1);
}

// Calls the window's handlers directly, in the way the check's signals reach them.
TEST(CheckBusyWindow, ProgressStatusAndCancelAnswer) {
    frmCheckBusy busy;
    bool cancel = false;
    busy.DataCheck_UpdateProgress(49.6f, cancel);
    // The value is rounded, not cut off: 49.6 gives 50, where cutting would give 49.
    EXPECT_EQ(busy.pbrMain->value(), 50);
    EXPECT_FALSE(cancel);
    busy.DataCheck_UpdateProgress(100.0f, cancel);  // not below the maximum: not shown
    EXPECT_EQ(busy.pbrMain->value(), 50);
    busy.DataCheck_UpdateStatus(QStringLiteral("一"), QStringLiteral("二"), cancel);
    EXPECT_EQ(busy.lblStatus2->text(), QStringLiteral("二"));
    // The click alone changes nothing in the caller; the window remembers it and writes true at
    // the next status or progress call.
    busy.cmdCancel->click();
    busy.DataCheck_UpdateStatus(QString(), QString(), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(busy.CancelAnswered());
    cancel = false;
    busy.DataCheck_UpdateProgress(60.0f, cancel);  // answered once only
    EXPECT_FALSE(cancel);
}
