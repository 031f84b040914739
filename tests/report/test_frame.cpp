// The frame: placement from the stored values, the splitter's limits, tools by node, unload.
#include "tests/report/ReportFixture.h"

#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/KeyedItemView.h"
#include "platform/ui/SplitterBar.h"

using namespace ReportTest;

namespace {

void SetReg(const QString& name, const QVariant& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), name, value);
}
QString Reg(const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), name, QString()).toString();
}

}  // namespace

TEST_F(ReportWindowTest, PlacementFromStoredValuesHeldOnTheScreen) {
    const double tpp = KeyedItemView::TwipsX();
    auto& fresh = Build();
    const QRect first = fresh.PlacementTwips();
    EXPECT_NEAR(first.width(), 12100, tpp);
    EXPECT_NEAR(first.height(), 9000, tpp);
    EXPECT_NEAR(first.left(), (basMoveForm::ScreenWidthTwips() - 8055) / 3, 2 * tpp);

    SetReg(QStringLiteral("WndLeft"), -300);
    SetReg(QStringLiteral("WndTop"), 600);
    SetReg(QStringLiteral("WndWidth"), basMoveForm::ScreenWidthTwips() + 1000);
    SetReg(QStringLiteral("WndHeight"), 6000);
    auto& held = Build();
    const QRect placed = held.PlacementTwips();
    EXPECT_EQ(placed.left(), 0);
    EXPECT_NEAR(placed.top(), 600, tpp);
    EXPECT_NEAR(placed.width(), 12100, tpp);
    EXPECT_NEAR(placed.height(), 6000, tpp);
}

TEST_F(ReportWindowTest, SplitterStaysWithinItsLimitsAndIsStored) {
    auto& w = Build();
    const double tpp = KeyedItemView::TwipsX();
    w.resize(qRound(9000 / tpp), qRound(6000 / tpp));
    w.LayoutPanes(1000);
    EXPECT_NEAR(w.imgSplitter->x() * tpp, 2500, tpp);
    // A drag towards the right edge stops 2500 twips before it.
    emit w.imgSplitter->MouseDown(1, 0, 0, 0);
    emit w.imgSplitter->MouseMove(1, 0, 100000, 0);
    emit w.imgSplitter->MouseUp(1, 0, 100000, 0);
    EXPECT_NEAR(w.imgSplitter->x() * tpp, w.width() * tpp - 2500, 2 * tpp);
    EXPECT_NEAR(Reg(QStringLiteral("SplitterLeft")).toDouble(), w.width() * tpp - 2500, 2 * tpp);
    // A window narrower than 5000 twips: the splitter sits 2500 twips from the right edge.
    w.resize(qRound(4000 / tpp), qRound(6000 / tpp));
    w.LayoutPanes(3000);
    EXPECT_NEAR(w.imgSplitter->x() * tpp, 4000 - 2500, 2 * tpp);
}

TEST_F(ReportWindowTest, ToolsFollowTheNodeAndTheSetting) {
    Add(22);
    auto& w = Build();
    CommandBars* bars = w.atbMain;
    EXPECT_FALSE(bars->Tool(QStringLiteral("IDM_SAVEDATA"))->Enabled()) << "the overview saves nothing";
    ASSERT_TRUE(w.ChooseNode(QStringLiteral("index22")));
    EXPECT_TRUE(bars->Tool(QStringLiteral("IDM_SAVEDATA"))->Enabled());
    EXPECT_TRUE(bars->Tool(QStringLiteral("IDM_OPTION"))->Enabled());
    EXPECT_TRUE(bars->Tool(QStringLiteral("IDM_JUMP"))->Visible());
    EXPECT_EQ(bars->Tool(QStringLiteral("IDM_CLOSE"))->Caption(), QStringLiteral("閉じる(&X)"));
    EXPECT_EQ(bars->Tool(QStringLiteral("IDM_CLOSE"))->Category(), QStringLiteral("全般"));
    EXPECT_EQ(bars->Bar(QStringLiteral("ToolBar")) != nullptr, true);
    auto& wizard = Build(true);
    EXPECT_FALSE(wizard.atbMain->Tool(QStringLiteral("IDM_JUMP"))->Visible());
}

TEST_F(ReportWindowTest, UnloadStoresStateAndTheWizardPlacement) {
    auto& w = Build(true);
    w.UnloadWindow();
    EXPECT_EQ(Reg(QStringLiteral("WndState")), QStringLiteral("0"));
    EXPECT_FALSE(Reg(QStringLiteral("WndWidth")).isEmpty()) << "the wizard setting stores its placement at unload";
}
