// The panes around the grids as a user meets them: the photo node's panel and the hint after a jump.
#include "tests/ui_walk/UiWalk.h"

#include "platform/ui/TreeView.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace DvD20;
using namespace UiWalk;

// The photo node shows its panel with a way to the photo product: the button runs the tool.
TEST_F(UiWalkTest, PhotoNodeOffersThePhotoProduct) {
    OpenTask(5);
    ClickNode(QStringLiteral("photo"));
    ASSERT_TRUE(form->pnlIV->isVisible());
    auto* start = form->pnlIV->findChild<QPushButton*>(QStringLiteral("cmdPhoto"));
    ASSERT_NE(start, nullptr);
    form->PendingToolKey.clear();
    form->tmrTools->disconnect();  // the tool itself is not started here
    Click(start);
    EXPECT_EQ(form->PendingToolKey, QStringLiteral("TOOL_PHOTO"));
    // Another node hides it.
    ClickNode(QStringLiteral("report"));
    EXPECT_FALSE(form->pnlIV->isVisible());
}

// A jump from the search lands on a node and a document while the focus is elsewhere: the hint shows
// where it landed, not the place the user left.
TEST_F(UiWalkTest, TheHintFollowsAJump) {
    OpenTask(5);
    ClickNode(QStringLiteral("drawing"));
    EXPECT_EQ(form->lblInfoTitle->text(), QStringLiteral("図面フォルダ"));
    form->mSearchLinklost_Jump(QStringLiteral("survey_place"), QString(), QString());
    Settle();
    EXPECT_EQ(form->SelectedNodeKey(), QStringLiteral("survey_place"));
    EXPECT_EQ(form->lblInfoTitle->text(), QStringLiteral("測量フォルダ"));
    EXPECT_EQ(form->lblInfoDetail->text(), QStringLiteral("場所情報です。"));
    form->mSearchLinklost_Jump(QStringLiteral("report"), QStringLiteral("1"), QString());
    Settle();
    EXPECT_EQ(form->SelectedDocKey(), QStringLiteral("docreport1"));
    EXPECT_EQ(form->lblInfoTitle->text(), QStringLiteral("報告書フォルダ"));
}
