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
    QList<dwPoint> points{Point(1440, -720)};
    dc.LPtoDP(points);
    EXPECT_EQ(points[0].X, 96);
    EXPECT_EQ(points[0].y, 48);
    dc.DPtoLP(points);
    EXPECT_EQ(points[0].X, 1440);
    EXPECT_EQ(points[0].y, -720);

    dwPoint previous;
    dc.SetMapMode(8);
    dc.SetWindowExtEx(200, 200, previous);
    dc.SetViewportExtEx(100, -100, previous);
    dc.SetViewportOrgEx(0, 100, previous);
    points = {Point(200, 200)};
    dc.LPtoDP(points);
    EXPECT_EQ(points[0].X, 100);
    EXPECT_EQ(points[0].y, 0);
    dc.SetMapMode(7);  // isotropic keeps the smaller scale both ways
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
    EXPECT_EQ(dc.ExcludeClipRect(Rect(20, 20, 30, 30)), 3);
    dc.SelectClipRgn(nullptr);
    dc.InvertRgn(all);
    EXPECT_FALSE(Black(20, 20));
    EXPECT_TRUE(Black(60, 60));
}

TEST_F(DeviceContext, CurvesMoveTheCurrentPosition) {
    dc.MoveTo(Point(10, 50));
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

}  // namespace
