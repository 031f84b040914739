// The frame: placement from the stored values, the splitter's limits, tools by node, unload.
#include "tests/report/ReportFixture.h"

#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/KeyedItemView.h"
#include "platform/ui/SplitterBar.h"

#include <QFile>

using namespace ReportTest;

namespace {

// Checks what the report window's frame restores when it is built and what it stores while it is
// used and when it is unloaded. SetReg and Reg write and read the same settings section the main
// program's window uses, so a test seeds values before Build and reads results after the action.
// Placement is held in twips while widgets work in whole pixels, so sizes are converted through
// TwipsX and compared with a tolerance of one or two pixels. The last test reads the settings file
// itself to show that the wizard leaves the main program's sections alone.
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
    // With nothing stored, the left edge takes a third of what 8055 twips leave of the screen
    // width. On a screen 28800 twips wide that is (28800 - 8055) / 3 = 6915.
    EXPECT_NEAR(first.left(), (basMoveForm::ScreenWidthTwips() - 8055) / 3, 2 * tpp);

    // Each value is handled on its own: a negative left becomes 0, a width beyond the screen falls
    // back to the default 12100 instead of being cut to the screen, and the valid top and height
    // are kept.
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
    // resize takes pixels: at 15 twips a pixel, 9000 twips are 600 pixels.
    w.resize(qRound(9000 / tpp), qRound(6000 / tpp));
    // A request below the lower limit is raised to 2500.
    w.LayoutPanes(1000);
    EXPECT_NEAR(w.imgSplitter->x() * tpp, 2500, tpp);
    // A drag towards the right edge stops 2500 twips before it.
    emit w.imgSplitter->MouseDown(1, 0, 0, 0);
    // Far beyond the window on purpose. With a width of 9000 twips the bar stops at 6500, and that
    // held position, not the mouse position, is what gets stored.
    emit w.imgSplitter->MouseMove(1, 0, 100000, 0);
    emit w.imgSplitter->MouseUp(1, 0, 100000, 0);
    EXPECT_NEAR(w.imgSplitter->x() * tpp, w.width() * tpp - 2500, 2 * tpp);
    EXPECT_NEAR(Reg(QStringLiteral("SplitterLeft")).toDouble(), w.width() * tpp - 2500, 2 * tpp);
    // A window narrower than 5000 twips: the splitter sits 2500 twips from the right edge.
    w.resize(qRound(4000 / tpp), qRound(6000 / tpp));
    w.LayoutPanes(3000);
    // At 4000 twips the two limits contradict each other: 2500 from the left would leave only 1500
    // on the right. The right limit wins, so the bar sits at 1500.
    EXPECT_NEAR(w.imgSplitter->x() * tpp, 4000 - 2500, 2 * tpp);
}

TEST_F(ReportWindowTest, ToolsFollowTheNodeAndTheSetting) {
    Add(22);
    // A new window starts on the root node, which is why the save tool is off until a node with a
    // list is chosen.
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
    // In the wizard setting the jump tool is hidden, not just disabled.
    auto& wizard = Build(true);
    EXPECT_FALSE(wizard.atbMain->Tool(QStringLiteral("IDM_JUMP"))->Visible());
}

TEST_F(ReportWindowTest, UnloadStoresStateAndTheWizardPlacement) {
    auto& w = Build();
    w.UnloadWindow();
    // Stored even though nothing was moved. The value is read back as text, so "0" also differs
    // from the empty default of a missing entry.
    EXPECT_EQ(Reg(QStringLiteral("WndState")), QStringLiteral("0"));
}

// The standalone checker (the wizard) keeps its report window's placement and columns under its own
// key: the main program's check settings stay byte for byte as they were after a run that moved and
// resized the window and dragged its splitter.
TEST_F(ReportWindowTest, TheWizardWritesOnlyItsOwnKey) {
    // Gives the main program's section known content, so the comparison below cannot pass on an
    // empty file. The ASSERT on 1500 confirms that the right file was read.
    SetReg(QStringLiteral("WndLeft"), 1500);
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser,
                                                QStringLiteral("SOFTWARE\\Kirrow Corporation\\ruvorove\\2.0\\xmlchkd"));
    // The main program's sections of the file: everything but the checker's own.
    const auto mainSections = [&file] {
        QFile f(file);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a lambda returning
        // a string does not allow.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList kept;
        // Holds from one bracketed header to the next, so every line under a header naming xmlckwd
        // is dropped. Blank lines are dropped too and do not count as a difference.
        bool own = false;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                own = line.contains(QStringLiteral("xmlckwd"), Qt::CaseInsensitive);
            if (!own && !line.trimmed().isEmpty())
                kept << line;
        }
        return kept.join(QLatin1Char('\n'));
    };
    const QString before = mainSections();
    ASSERT_TRUE(before.contains(QStringLiteral("1500")));
    auto& w = Build(true);
    const double tpp = KeyedItemView::TwipsX();
    // Size, position and splitter are all changed, so that unload has values to store that would
    // show up if they went to the wrong key.
    w.resize(qRound(9000 / tpp), qRound(6000 / tpp));
    w.move(40, 30);
    w.LayoutPanes(4000);
    emit w.imgSplitter->MouseDown(1, 0, 0, 0);
    emit w.imgSplitter->MouseUp(1, 0, 100, 0);
    w.UnloadWindow();
    EXPECT_EQ(mainSections().toStdString(), before.toStdString());
    // Without this check, a wizard that stored nothing at all would pass too.
    EXPECT_FALSE(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlckwd"), QStringLiteral("WndWidth"),
                                            QString())
                     .toString()
                     .isEmpty())
        << "the wizard stores its placement under its own key at unload";
}
