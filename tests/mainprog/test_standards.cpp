// The applied-standards dialog: starting selections, presets, OK and its messages.
#include "tests/mainprog/MainProgTestEnv.h"

#include "platform/base/MsgBox.h"
#include "main/startup/StandardChooser.h"
#include "tests/support/TestSupport.h"
#include "main/startup/frmSelectStandardD.h"
#include "taskdb/mdlDBAccess.h"

#include <QComboBox>
#include <QPushButton>

using namespace DvD20;

using namespace MainProgTools;
using StandardLists::CodeSet;

namespace {
CodeSet Selected(const frmSelectStandardD& dialog) { return dialog.Chooser()->SelectedCodes(); }
}  // namespace

TEST_F(MainProgTest, StandardsWithoutTaskStartFromSettingsAndOkWritesOnlySettings) {
    SaveSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto"), QStringLiteral("5"));
    SaveSetting(QStringLiteral("Common"), QStringLiteral("DefRuleSurvey"), QStringLiteral("7x"));  // no entry: default
    frmSelectStandardD dialog;
    EXPECT_EQ(Selected(dialog), (CodeSet{4, 5, 5, 3, 2}));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.cboSetting->currentIndex(), 0);
    EXPECT_EQ(dialog.cboPhoto->toolTip(), dialog.cboPhoto->currentText());

    dialog.cmdOK_Click();
    EXPECT_TRUE(dialog.Edit());
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("DefRuleSurvey")), QStringLiteral("3"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto")), QStringLiteral("5"));
}

TEST_F(MainProgTest, StandardsPresetBoxFollowsTheLists) {
    frmSelectStandardD dialog;
    ASSERT_EQ(Selected(dialog), (CodeSet{4, 5, 9, 3, 2}));
    EXPECT_EQ(dialog.cboSetting->currentText(), QStringLiteral("国土交通省 設計・測量・地質調査用"));

    // The empty entry snaps back to the preset the lists match.
    dialog.cboSetting->setCurrentIndex(0);
    emit dialog.cboSetting->activated(0);
    EXPECT_EQ(dialog.cboSetting->currentIndex(), 1);

    // Another code in one list leaves no preset.
    dialog.cboPhoto->setCurrentIndex(dialog.cboPhoto->findData(5));
    EXPECT_EQ(dialog.cboSetting->currentIndex(), 0);

    // The second preset sets all five in one step.
    dialog.cboSetting->setCurrentIndex(2);
    emit dialog.cboSetting->activated(2);
    EXPECT_EQ(Selected(dialog), (CodeSet{5, 6, 9, 3, 2}));
    EXPECT_EQ(dialog.cboSetting->currentIndex(), 2);
}

TEST_F(MainProgTest, StandardsOkNamesTheFirstListWithoutSelection) {
    struct Case {
        int list;
        const char* message;
    };
    const Case cases[] = {
        {0, "業務管理等に使用する要領(案)を選択してください。"}, {1, "図面管理に使用する基準(案)を選択してください。"},
        {2, "写真管理に使用する基準(案)を選択してください。"},   {3, "測量成果に使用する要領(案)を選択してください。"},
        {4, "地質調査に使用する要領(案)を選択してください。"},
    };
    for (const Case& c : cases) {
        frmSelectStandardD dialog;
        dialog.Chooser()->List(c.list)->setCurrentIndex(-1);
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        const int before = DvTest::ShownMessages().size();
        dialog.cmdOK_Click();
        ASSERT_EQ(DvTest::ShownMessages().size(), before + 1);
        EXPECT_EQ(DvTest::ShownMessages().last(), QString::fromUtf8(c.message));
        EXPECT_FALSE(dialog.Edit());
    }
}

TEST_F(MainProgTest, StandardsKeepUnknownAndUnshownCodesOfTheTask) {
    const QString folder = NewTask(QStringLiteral("t1"), QStringLiteral("業務"));
    AppliedStandards stored;
    stored.IndexC = 11;
    stored.IndexD = 1;
    stored.Photo = 7;  // no entry carries it
    stored.Drawing = 3;
    stored.DrawingS = 12;
    stored.DrawingF = 13;
    stored.Survey = 2;
    stored.Boring = 1;
    WriteStandards(folder, stored);
    SaveSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto"), QStringLiteral("2"));
    ASSERT_TRUE(mdlDBAccess::OpenTask(folder));
    mdlDBAccess::SetAppliedStandards(stored);  // opening mends unknown codes; put one back

    {
        frmSelectStandardD dialog;
        EXPECT_EQ(Selected(dialog), (CodeSet{1, 3, 2, 2, 1}));
        EXPECT_EQ(mdlDBAccess::GetAppliedStandards().Photo, 7);  // kept until OK
        dialog.cboPhoto->setCurrentIndex(dialog.cboPhoto->findData(9));
        dialog.cmdOK_Click();
        EXPECT_TRUE(dialog.Edit());
    }
    mdlDBAccess::CloseTask();
    const AppliedStandards saved = mdlDBAccess::ReadTaskStandards(folder);
    EXPECT_EQ(saved.Photo, 9);
    EXPECT_EQ(saved.IndexD, 1);
    EXPECT_EQ(saved.IndexC, 11);
    EXPECT_EQ(saved.DrawingS, 12);
    EXPECT_EQ(saved.DrawingF, 13);
}

TEST_F(MainProgTest, StandardsCancelWritesNothing) {
    frmSelectStandardD dialog;
    dialog.cboBoring->setCurrentIndex(dialog.cboBoring->findData(1));
    dialog.cmdCancel_Click();
    EXPECT_FALSE(dialog.Edit());
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("DefRuleBoring")), QString());
}
