// The device-context wrapper's error convention and the members beyond the renderer's: mapping
// modes, clipping, region painting and curves drawn on an image.
#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwDeviceContext.h"
#include "label/gdi/dwErrors.h"
#include "platform/base/ErrObject.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace DvLBL2;

namespace {

// Drives a dwDeviceContext over a 100 x 100 white image and judges it by return values, by pixels
// read straight from the image and by the error number kept in Err. The fixture makes a context
// handle for the image, attaches the wrapper to it and clears Err, so a test starts with no error.
// Failures are recorded in Err instead of thrown, so a test that goes on after an expected failure
// clears it before the next check.
dwPoint Point(qint32 x, qint32 y) {
    dwPoint p;
    p.X = x;
    p.y = y;
    return p;
}

dwRECT Rect(qint32 l, qint32 t, qint32 r, qint32 b) {
    dwRECT rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

class DeviceContext : public ::testing::Test {
protected:
    void SetUp() override {
        image = QImage(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(3780);  // 96 dpi
        image.setDotsPerMeterY(3780);
        dc.Attach(Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY));
        Err::Clear();
    }
    void TearDown() override {
        // The handle is read before Detach, after which the wrapper no longer has it; the context
        // is then deleted while the image it draws on still exists.
        const quint32 handle = dc.hDC();
        dc.Detach();
        Gdi::DeleteDC(handle);
    }
    bool Black(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    QImage image;
    dwDeviceContext dc;
};

TEST_F(DeviceContext, MembersWithoutAHandleRaiseAndDescriptiveOnesAbsorb) {
    dwDeviceContext none;
    // Four points are a valid count (3 * 1 + 1), so the missing handle is the only cause of the
    // error. DrawPolyBezier below gets an invalid count as well and still leaves the number at 0.
    none.PolyBezier({Point(0, 0), Point(1, 1), Point(2, 2), Point(3, 3)});
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kUninitialized));
    EXPECT_EQ(Err::Source(), QStringLiteral("dwDeviceContext"));
    Err::Clear();
    none.DrawPolyBezier({Point(0, 0)});
    EXPECT_EQ(Err::Number(), 0);
    // A routine's failure: a Bézier needs 3n + 1 points, a polyline count must fit the points.
    dc.PolyBezier({Point(0, 0), Point(1, 1)});
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult));
    Err::Clear();
    dc.PolyPolyline({Point(0, 0), Point(5, 5), Point(9, 9)}, {2, 2}, 2);
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult));
}

TEST_F(DeviceContext, MappingModesConvertPoints) {
    EXPECT_EQ(dc.SetMapMode(6), 1);  // twips: 15 to the pixel, y upwards
    // At 96 dpi, 1440 / 15 = 96 across; y is turned round, so -720 gives 48 down. DPtoLP must
    // bring back the same numbers.
    QList<dwPoint> points{Point(1440, -720)};
    dc.LPtoDP(points);
    EXPECT_EQ(points[0].X, 96);
    EXPECT_EQ(points[0].y, 48);
    dc.DPtoLP(points);
    EXPECT_EQ(points[0].X, 1440);
    EXPECT_EQ(points[0].y, -720);

    dwPoint previous;
    dc.SetMapMode(8);
    // Mode 8 scales each axis by its own ratio of viewport to window: x = 200 * 100 / 200 = 100
    // and y = 200 * -100 / 200 + 100 = 0, the added 100 being the viewport origin.
    dc.SetWindowExtEx(200, 200, previous);
    dc.SetViewportExtEx(100, -100, previous);
    dc.SetViewportOrgEx(0, 100, previous);
    points = {Point(200, 200)};
    dc.LPtoDP(points);
    EXPECT_EQ(points[0].X, 100);
    EXPECT_EQ(points[0].y, 0);
    dc.SetMapMode(7);  // isotropic keeps the smaller scale both ways
    // The ratios are now 50 / 200 and 100 / 200. The smaller serves both axes: x = 50 and y = 100
    // - 50 = 50, with window extent and origin kept from above.
    dc.SetViewportExtEx(50, -100, previous);
    points = {Point(200, 200)};
    dc.LPtoDP(points);
    EXPECT_EQ(points[0].X, 50);
    EXPECT_EQ(points[0].y, 50);
}

TEST_F(DeviceContext, ClippingLimitsDrawingAndRegionsPaint) {
    EXPECT_EQ(dc.IntersectClipRect(Rect(10, 10, 50, 50)), 2);
    EXPECT_TRUE(dc.PtVisible(Point(20, 20)));
    EXPECT_FALSE(dc.PtVisible(Point(60, 20)));
    EXPECT_TRUE(dc.RectVisible(Rect(45, 45, 80, 80)));
    const dwRECT box = dc.GetClipBox();
    EXPECT_EQ(box.Right, 50);
    dwBrush black;
    black.CreateSolidBrush(0);
    dwRegion all;
    all.CreateRectRgn(Rect(0, 0, 100, 100));
    dc.FillRegion(all, black);
    EXPECT_TRUE(Black(20, 20));
    EXPECT_FALSE(Black(60, 60));
    // A hole turns the single rectangle (2) into a complex region (3).
    EXPECT_EQ(dc.ExcludeClipRect(Rect(20, 20, 30, 30)), 3);
    // Without this the inversion would change neither pixel checked: (20, 20) lies in the hole
    // just cut and (60, 60) outside the clip rectangle.
    dc.SelectClipRgn(nullptr);
    dc.InvertRgn(all);
    EXPECT_FALSE(Black(20, 20));
    EXPECT_TRUE(Black(60, 60));
}

TEST_F(DeviceContext, CurvesMoveTheCurrentPosition) {
    dc.MoveTo(Point(10, 50));
    // Three points suffice because the current position (10, 50) is the curve's start; the last of
    // them becomes the new position.
    dc.PolyBezierTo({Point(20, 10), Point(40, 10), Point(50, 50)});
    EXPECT_EQ(dc.GetCurrentPositionEx().X, 50);
    dc.AngleArc(Point(50, 50), 20, 0, 90);
    // The arc starts with a line from (50, 50) to its start (70, 50) and ends at the top (50, 30).
    EXPECT_EQ(dc.GetCurrentPositionEx().X, 50);
    EXPECT_EQ(dc.GetCurrentPositionEx().y, 30);
    EXPECT_TRUE(Black(60, 50));
    float old = 0;
    dc.SetMiterLimit(4, old);
    EXPECT_EQ(old, 10);
    EXPECT_EQ(dc.GetMiterLimit(), 4);
}

// Figures drawn in a path bracket are recorded, not painted, until a member uses the path up; a
// member that needs a closed path fails without one.
TEST_F(DeviceContext, PathsRecordFiguresUntilUsed) {
    dc.FillPath();
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult));
    Err::Clear();
    dwBrush black;
    black.CreateSolidBrush(0);
    dc.SelectObjectBrush(&black);
    dc.BeginPath();
    dc.MoveTo(Point(10, 10));
    dc.LineTo(Point(40, 10));
    dc.LineTo(Point(40, 40));
    dc.CloseFigure();
    dc.Rectangle(Rect(60, 60, 90, 90));
    EXPECT_FALSE(Black(25, 10)) << "nothing painted inside the bracket";
    dc.EndPath();
    QList<dwPoint> points{Point(1, 1)};
    QList<quint8> types;
    // The lists are replaced, not added to, so the point put in beforehand does not count. Type 6
    // starts a figure, 2 is a line and the added bit 1 closes it. Closing adds the way back to the
    // start, which gives the triangle's last point index 3.
    const qint32 n = dc.GetPath(points, types);
    ASSERT_EQ(n, points.size());
    ASSERT_GE(n, 4);
    EXPECT_EQ(types[0], 6);
    EXPECT_EQ(points[1].X, 40);
    EXPECT_EQ(types[1], 2);
    EXPECT_EQ(types[3] & 1, 1) << "the closed triangle marks its last point";
    dc.FillPath();
    EXPECT_EQ(Err::Number(), 0);
    EXPECT_TRUE(Black(35, 20));
    EXPECT_FALSE(Black(15, 35)) << "outside the triangle";
    EXPECT_TRUE(Black(75, 75));
    dc.FillPath();
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult)) << "the path was used up";
    Err::Clear();

    // A path becomes a region or the clipping region.
    dc.BeginPath();
    dc.Rectangle(Rect(0, 0, 50, 100));
    dc.EndPath();
    const std::unique_ptr<dwRegion> region = dc.PathToRegion();
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->PointInRegion(Point(10, 10)));
    EXPECT_FALSE(region->PointInRegion(Point(60, 10)));
    dc.BeginPath();
    dc.Ellipse(Rect(0, 0, 100, 100));
    dc.EndPath();
    dc.SelectClipPath(5);
    EXPECT_TRUE(dc.PtVisible(Point(50, 50)));
    EXPECT_FALSE(dc.PtVisible(Point(2, 2)));
    dc.AbortPath();
    dc.EndPath();
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult)) << "no bracket open";
    Err::Clear();
}

TEST_F(DeviceContext, FloodFillsEdgesAndMaskedTransfers) {
    dwBrush black;
    black.CreateSolidBrush(0);
    dc.SelectObjectBrush(&black);
    dwPen pen;
    pen.CreatePen(0, 1, 0x0000FF);
    dc.SelectObjectPen(&pen);
    dc.DrawEllipse(Rect(20, 20, 60, 60));
    dc.SelectObjectBrush(nullptr);
    // Fill inside the red outline up to it, then the white surface outside it.
    dwBrush grey;
    grey.CreateSolidBrush(0x808080);
    dc.SelectObjectBrush(&grey);
    // Spreads over other colours until it meets the red outline, while ExtFloodFill with 1 spreads
    // only over pixels of the colour given.
    dc.FloodFill(Point(40, 40), 0x0000FF);
    EXPECT_EQ(Err::Number(), 0);
    EXPECT_EQ(qGray(image.pixel(40, 40)), 128);
    EXPECT_EQ(qGray(image.pixel(5, 5)), 255) << "the fill stops at the outline";
    dc.ExtFloodFill(Point(5, 5), 0xFFFFFF, 1);
    EXPECT_EQ(qGray(image.pixel(5, 5)), 128);
    dc.ExtFloodFill(Point(5, 5), 0xFFFFFF, 1);
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult)) << "the point is not of that colour any more";
    Err::Clear();

    image.fill(Qt::white);
    // The first flags raise the outer and the inner edge; 1, 2, 4 and 8 name the four sides and
    // 0x800 fills the middle. Right and bottom are exclusive, so the last pixel is (29, 29).
    dc.DrawEdge(Rect(10, 10, 30, 30), 1 | 4, 1 | 2 | 4 | 8 | 0x800);
    EXPECT_EQ(image.pixel(10, 10), QColor(227, 227, 227).rgb()) << "raised: light top left";
    EXPECT_EQ(image.pixel(29, 29), QColor(105, 105, 105).rgb()) << "dark shadow bottom right";
    EXPECT_EQ(image.pixel(20, 20), QColor(240, 240, 240).rgb()) << "middle filled";

    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(Qt::black);
    dwDeviceContext from;
    from.Attach(Gdi::CreateDC(&source, Gdi::DT_RASDISPLAY));
    dwBitmap mask;
    mask.CreateBitmap(10, 10, 1, 32, QByteArray(400, 0));
    QImage bits(10, 10, QImage::Format_RGB32);
    bits.fill(Qt::black);
    for (int y = 0; y < 10; ++y)
        bits.setPixel(0, y, qRgb(255, 255, 255));
    // The mask's picture is put straight into the handle's object. It is white in column 0 only,
    // so only x = 50 on the target takes the black source.
    Gdi::ObjectOf(mask.hBitmap())->Image = bits;
    image.fill(Qt::white);
    dc.MaskBlt(50, 50, 10, 10, from, 0, 0, mask, 0, 0, dwDeviceContext::SRCCOPY);
    EXPECT_TRUE(Black(50, 55)) << "copied where the mask is set";
    EXPECT_FALSE(Black(55, 55)) << "kept where it is not";
    const quint32 handle = from.hDC();
    from.Detach();
    Gdi::DeleteDC(handle);
}

TEST_F(DeviceContext, ExtentsScaleAndBoundsAccumulate) {
    dc.SetMapMode(8);
    dwPoint previous;
    dc.SetWindowExtEx(100, 100, previous);
    dc.SetViewportExtEx(100, 100, previous);
    // x becomes 100 * 1 / 2 = 50 and y 100 * 3 / 1 = 300; a zero divisor, as in ScaleWindowExtEx
    // below, is refused.
    dc.ScaleViewportExtEx(1, 2, 3, 1, previous);
    EXPECT_EQ(previous.X, 100);
    EXPECT_EQ(dc.ViewportExtent().X, 50);
    EXPECT_EQ(dc.ViewportExtent().y, 300);
    dc.ScaleWindowExtEx(1, 0, 1, 1, previous);
    EXPECT_EQ(Err::Number(), dwErrors::NumberOf(dwErrors::kApiResult));
    Err::Clear();
    dc.SetMapMode(1);

    EXPECT_EQ(dc.SetBoundsRect(Rect(5, 5, 10, 10), 2 | 4) & 1, 1) << "empty before";
    // An argument of 1 empties the bounds after reading them.
    EXPECT_EQ(dc.GetBoundsRect(1)->Right, 10);
    EXPECT_EQ(dc.GetBoundsRect(0)->Right, 0) << "reset by the read before";

    dwRegion clip;
    clip.CreateRectRgn(Rect(0, 0, 40, 40));
    EXPECT_EQ(dc.ExtSelectClipRgn(&clip, 5), 2);
    dwRegion more;
    more.CreateRectRgn(Rect(30, 30, 60, 60));
    // Mode 2 joins the new square to the clip. The two overlapping squares form no rectangle,
    // hence 3, and their common box reaches to 60.
    EXPECT_EQ(dc.ExtSelectClipRgn(&more, 2), 3);
    dwRegion copy;
    copy.CreateRectRgn(Rect(0, 0, 1, 1));
    dc.GetClipRgn(copy);
    EXPECT_TRUE(copy.PointInRegion(Point(50, 50)));
    EXPECT_EQ(dc.GetRgnBox(copy)->Right, 60);
}

}  // namespace
