// The main window's pane bars: the two controls and the window's dragging limits.
#include "main/mainwindow/SplitterDrag.h"
#include "tests/support/TestSupport.h"
#include "main/mainwindow/UHorzSplitter.h"
#include "main/mainwindow/UVertSplitter.h"

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace DvD20;

namespace {

double Tpp(const QWidget& w) { return 1440.0 / w.screen()->logicalDotsPerInchY(); }

}  // namespace

TEST(SplitterControls, PropertiesDefaultsAndCreationByIdentifier) {
    std::unique_ptr<USplitterControl> horz(USplitterControl::Create("DvD2.UHorzSplitter"));
    std::unique_ptr<USplitterControl> vert(USplitterControl::Create("DvD2.UVertSplitter"));
    ASSERT_TRUE(horz && vert);
    EXPECT_EQ(USplitterControl::Create("DvD2.Nothing"), nullptr);
    EXPECT_FALSE(horz->LineVisible());
    EXPECT_EQ(horz->MousePointer(), 99);
    EXPECT_EQ(horz->cursor().shape(), Qt::SplitVCursor);
    EXPECT_EQ(vert->cursor().shape(), Qt::SplitHCursor);

    QVariantMap bag;
    horz->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());  // defaults are not written
    horz->SetLineVisible(true);
    horz->SetMousePointer(7);
    EXPECT_TRUE(horz->PropertiesChanged());
    horz->WriteProperties(bag);
    UHorzSplitter copy;
    copy.ReadProperties(bag);
    EXPECT_TRUE(copy.LineVisible());
    EXPECT_EQ(copy.MousePointer(), 7);
    EXPECT_EQ(copy.cursor().shape(), Qt::SizeVerCursor);
    copy.ReadProperties({{"MousePointer", "not a number"}});
    EXPECT_EQ(copy.MousePointer(), 99);
    EXPECT_FALSE(copy.LineVisible());
}

TEST(SplitterControls, LinesSnapToWholePixels) {
    QLineF a, b;
    // Horizontal bar 60 x 90 twips, 15 twips a pixel: middle 45 -> 45, second line one pixel lower.
    UHorzSplitter::LinesFor(900, 90, 15, &a, &b);
    EXPECT_EQ(a, QLineF(0, 45, 900, 45));
    EXPECT_EQ(b, QLineF(0, 60, 900, 60));
    UHorzSplitter::LinesFor(900, 100, 15, &a, &b);  // middle 50 snaps down to 45
    EXPECT_EQ(a.y1(), 45);
    // Vertical bar 105 twips wide: middle 52.5 -> 53 -> 45, one pixel left: 30.
    UVertSplitter::LinesFor(105, 600, 15, &a, &b);
    EXPECT_EQ(a, QLineF(30, 0, 30, 600));
    EXPECT_EQ(b, QLineF(45, 0, 45, 600));
    // No pixel size: the lines stay where they were.
    UVertSplitter::LinesFor(105, 600, 0, &a, &b);
    EXPECT_EQ(a, QLineF(30, 0, 30, 600));

    UHorzSplitter bar;
    bar.resize(100, 6);
    bar.show();
    const double t = Tpp(bar);
    EXPECT_DOUBLE_EQ(bar.Line1().y1(), double(std::lround(6 * t / 2) / std::lround(t)) * t);
}

TEST(SplitterDrag, LimitsOfTheMoveStep) {
    using S = SplitterDrag;
    S::Frame f;
    f.InnerWidth = 12000;
    f.InnerHeight = 9000;
    f.StatusBarHeight = 300;
    f.FolderViewHeight = 5000;
    f.DocViewHeight = 450;
    struct Case {
        S::Bar bar;
        double wanted;
        bool moves;
        double position;
    } cases[] = {
        {S::uvsCenter, 100, true, 3000},                                   // far left stops at 3000
        {S::uvsCenter, 20000, true, 11925},                                // far right stops 75 before the edge
        {S::uvsCenter, 5000, true, 5000},   {S::uhsCenter, 0, true, 900},  // twice the button strip
        {S::uhsCenter, 9000, true, 7950},                                  // at least 750 above the status bar
        {S::uhsBottom, 0, true, 4350},                                     // not above the middle of the usable height
        {S::uhsBottom, 9000, true, 7620},   {S::uhsFolder, 0, true, 1020}, {S::uhsFolder, 4500, true, 3980},
    };
    for (const Case& c : cases) {
        double position = -1;
        EXPECT_EQ(S::Limit(c.bar, f, c.wanted, &position), c.moves) << int(c.bar) << " " << c.wanted;
        EXPECT_DOUBLE_EQ(position, c.position) << int(c.bar) << " " << c.wanted;
    }
    // Narrow window: the upper limit is tested first, also left of 3000.
    S::Frame narrow = f;
    narrow.InnerWidth = 2000;
    double position = 0;
    ASSERT_TRUE(S::Limit(S::uvsCenter, narrow, 2500, &position));
    EXPECT_DOUBLE_EQ(position, 1925);
    narrow.InnerWidth = 140;
    EXPECT_FALSE(S::Limit(S::uvsCenter, narrow, 50, &position));
    S::Frame low = f;
    low.FolderViewHeight = 2000;
    EXPECT_FALSE(S::Limit(S::uhsFolder, low, 1500, &position));
}

TEST(SplitterDrag, StoredSizesAtRelease) {
    using S = SplitterDrag;
    S::Frame f;
    f.InnerWidth = 12000;
    f.InnerHeight = 9000;
    f.StatusBarHeight = 300;
    f.FolderViewHeight = 2000;
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uvsCenter, f, 13000), 11940);
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uvsCenter, f, -5), 0);
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uhsCenter, f, 9000), 8640);
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uhsBottom, f, 8700), 135);   // the file pane keeps 135
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uhsBottom, f, 100), 4350);   // at most half the usable height
    EXPECT_DOUBLE_EQ(S::StoredSize(S::uhsFolder, f, 1500), 1020);  // a low pane still stores 1020
}

TEST(SplitterDrag, PressMoveRelease) {
    QWidget window;
    window.resize(800, 600);
    UVertSplitter bar(&window);
    bar.setGeometry(300, 0, 4, 600);
    UHorzSplitter bottom(&window);
    bottom.setGeometry(0, 400, 800, 4);
    window.show();
    const double t = Tpp(window);
    SplitterDrag::Frame f;
    f.InnerWidth = 800 * t;
    f.InnerHeight = 600 * t;

    SplitterDrag drag;
    double size = -1;
    EXPECT_FALSE(drag.Release(SplitterDrag::uhsBottom, &bottom, f, &size));  // no press: nothing
    EXPECT_EQ(size, -1);

    drag.Press(SplitterDrag::uvsCenter, &bar, 2 * t, f);
    EXPECT_TRUE(drag.Dragging());
    EXPECT_TRUE(bar.LineVisible());
    drag.Move(SplitterDrag::uvsCenter, &bar, 2 * t + 100 * t, f);  // 100 pixels to the right
    EXPECT_EQ(bar.x(), 400);
    drag.Move(SplitterDrag::uvsCenter, &bar, -10000 * t, f);
    EXPECT_NEAR(bar.x() * t, 3000, t);
    ASSERT_TRUE(drag.Release(SplitterDrag::uvsCenter, &bar, f, &size));
    EXPECT_NEAR(size, 3000, t);
    EXPECT_FALSE(drag.Dragging());
    EXPECT_FALSE(bar.LineVisible());
    drag.Move(SplitterDrag::uvsCenter, &bar, 5000, f);  // not dragging: no move
    EXPECT_NEAR(bar.x() * t, 3000, t);
}
