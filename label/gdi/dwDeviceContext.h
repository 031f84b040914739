#pragma once
// The device-context wrapper: one context handle and where it came from (taken from a window's
// kept image, made here, attached from outside), the pen, brush and bitmap selected into it kept
// alive while selected, the context's own objects put back at release. Members named after a
// platform routine raise (30001 without a handle, 30000 when the routine fails); descriptive members
// absorb. Routines that have no counterpart on Qt's paint devices (enhanced metafiles, escapes,
// comments, desktop painting) behave as failing platform routines. Errors carry the source
// "dwDeviceContext".
#include "label/gdi/dwGraphicObjects.h"

#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace DvLBL2 {

class dwWindow;
namespace Gdi {
struct Context;
}

class dwDevCaps {
public:
    void InitDevCaps(quint32 handle) { hdc_ = handle; }
    // GetDeviceCaps on the bound handle; 0 on any error.
    qint32 GetCapability(qint32 index) const;
    qint32 TECHNOLOGY() const { return GetCapability(2); }
    qint32 HORZSIZE() const { return GetCapability(4); }
    qint32 VERTSIZE() const { return GetCapability(6); }
    qint32 HORZRES() const { return GetCapability(8); }
    qint32 VERTRES() const { return GetCapability(10); }
    qint32 BITSPIXEL() const { return GetCapability(12); }
    qint32 PLANES() const { return GetCapability(14); }
    qint32 LOGPIXELSX() const { return GetCapability(88); }
    qint32 LOGPIXELSY() const { return GetCapability(90); }
    qint32 PHYSICALWIDTH() const { return GetCapability(110); }
    qint32 PHYSICALHEIGHT() const { return GetCapability(111); }
    qint32 PHYSICALOFFSETX() const { return GetCapability(112); }
    qint32 PHYSICALOFFSETY() const { return GetCapability(113); }

private:
    quint32 hdc_ = 0;
};

// A printer device-mode record: the fields a context is made with.
class dwDevMode {
public:
    QString dmDeviceName;
    qint16 dmSpecVersion = 0, dmDriverVersion = 0, dmSize = 124, dmDriverExtra = 0;
    qint32 dmFields = 0;
    qint16 dmOrientation = 0, dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0, dmScale = 0, dmCopies = 0,
           dmDefaultSource = 0, dmPrintQuality = 0, dmColor = 0, dmDuplex = 0, dmYResolution = 0, dmTTOption = 0,
           dmCollate = 0;
    QString dmFormName;
    qint16 dmUnusedPadding = 0;
    qint32 dmBitsPerPel = 0, dmPelsWidth = 0, dmPelsHeight = 0, dmDisplayFlags = 0, dmDisplayFrequency = 0;
};

class dwDeviceContext {
public:
    // Where the held handle came from.
    enum Source : qint16 {
        FromWindow = 0,
        Made = 1,
        Attached = 2,
        Metafile = 4,
        None = -1
    };
    static constexpr qint32 SRCAND = 0x8800C6, SRCCOPY = 0xCC0020, SRCERASE = 0x440328, SRCINVERT = 0x660046,
                            SRCPAINT = 0xEE0086;

    dwDeviceContext() = default;
    ~dwDeviceContext();
    dwDeviceContext(const dwDeviceContext&) = delete;
    dwDeviceContext& operator=(const dwDeviceContext&) = delete;

    quint32 hDC() const { return hdc_; }
    qint16 DCsource() const { return source_; }
    // Attaches a context from outside (never given back); 380 for a value that is no context.
    void SethDC(quint32 handle);
    void Attach(quint32 handle) { SethDC(handle); }
    dwDevCaps& GetDeviceCaps();
    qint32 DeviceCapability(qint32 index);

    // The context of a window: the image the window keeps (380 without a window, 30002 when it keeps
    // none). GetDC also saves the context's state, restored at release.
    void GetDC(dwWindow& window);
    void GetWindowDC(dwWindow& window);
    void AttachWindow(dwWindow& window);
    // A context made here: "DISPLAY" gives a screen-sized image context; another driver a failing routine.
    void CreateDC(const QString& lpDriverName, const QString& lpDeviceName, QString& lpOutput,
                  const dwDevMode* lpInitData = nullptr);
    std::unique_ptr<dwDeviceContext> CreateCompatibleDC();
    std::unique_ptr<dwDeviceContext> CreateCompatible();
    void CreateEnhMetaFile(quint32 hdcRef, const QString& lpFileName, const dwRECT& rect, const QString& description);
    void CopyEnhMetaFile(quint32 hemfSrc, const QString& lpszFile);
    void Delete();
    void Detach();
    bool IsMetafile() const { return source_ == Metafile; }

    void SelectObjectPen(dwPen* pen);
    void SelectObjectBrush(dwBrush* brush);
    void SelectObjectBitmap(dwBitmap* bitmap);
    void SelectPen(dwPen* pen);
    void SelectBrush(dwBrush* brush);
    void SelectBitmap(dwBitmap* bitmap);

    // Drawing and attributes.
    void MoveTo(const dwPoint& point);
    void LineTo(const dwPoint& point);
    void Rectangle(const dwRECT& rect);
    void Ellipse(const dwRECT& rect);
    void RoundRect(const dwRECT& rect, qint32 width, qint32 height);
    void Arc(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4);
    void Chord(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4);
    void Pie(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4);
    void Polygon(const QList<dwPoint>& points);
    void Polyline(const QList<dwPoint>& points);
    void PolyDraw(const QList<dwPoint>& points, const QList<quint8>& types);
    void FillRect(const dwRECT& rect, const dwBrush& brush);
    void FrameRect(const dwRECT& rect, const dwBrush& brush);
    void InvertRect(const dwRECT& rect);
    qint32 GetPixel(const dwPoint& point);
    qint32 SetPixel(const dwPoint& point, qint32 crColor);
    void PaintDesktop();
    void DrawEscape(qint32 nEscape, qint32 cbInput, const QString& lpszInData);
    void GdiComment(qint32 cbSize, const QByteArray& data);
    qint32 GetBkColor();
    qint32 SetBkColor(qint32 crColor);
    qint32 GetBkMode();
    qint32 SetBkMode(qint32 nBkMode);
    qint32 GetROP2();
    qint32 SetROP2(qint32 nDrawMode);
    qint32 SetTextColor(qint32 nColor);
    // Draws text in the rectangle with the platform's DrawText format flags (1 centre, 2 right,
    // 4 vertical centre, 8 bottom, 16 word break, 32 single line); returns the text height.
    qint32 DrawText(const QString& lpStr, qint32 nCount, const dwRECT& rRect, qint32 wFormat);
    qint32 SaveDC();
    void RestoreDC(qint32 nSavedDC);
    void BitBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs, qint32 ys, qint32 op);
    void StretchBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs, qint32 ys,
                    qint32 ws, qint32 hs, qint32 op);

    // Descriptive forms, absorbing errors.
    void DrawRectangle(const dwRECT& rect);
    void DrawArc(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint);
    void DrawLine(const dwPoint& FromPoint, const dwPoint& ToPoint);
    void DrawLineTo(const dwPoint& point);
    void DrawEllipse(const dwRECT& rect);
    void DrawPolygon(const QList<dwPoint>& points);
    void DrawPolyline(const QList<dwPoint>& points);
    void FillRectangle(const dwRECT& rect, const dwBrush& brush);
    void FrameRectangle(const dwRECT& rect, const dwBrush& brush);
    void InvertRectangle(const dwRECT& rect);
    qint32 Save();
    void Restore(qint32 nSavedDC);

    // Figures beyond the renderer's: arcs from the current position, Bézier curves, several polylines.
    void ArcTo(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4);
    void AngleArc(const dwPoint& centre, qint32 dwRadius, float eStartAngle, float eSweepAngle);
    void PolylineTo(const QList<dwPoint>& points);
    void PolyBezier(const QList<dwPoint>& points);
    void PolyBezierTo(const QList<dwPoint>& points);
    void PolyPolyline(const QList<dwPoint>& colPoints, const QList<qint32>& colPolyPoints, qint32 cPolygons);
    void DrawFocusRect(const dwRECT& rect);
    void SetPixelV(const dwPoint& point, qint32 crColor);
    dwPoint GetCurrentPositionEx();
    void PatBlt(qint32 x, qint32 y, qint32 w, qint32 h, qint32 op);
    // Attributes.
    qint32 GetPolyFillMode();
    qint32 SetPolyFillMode(qint32 nPolyFillMode);
    qint32 GetArcDirection();
    void SetArcDirection(qint32 direction);
    float GetMiterLimit();
    void SetMiterLimit(float eNewLimit, float& peOldLimit);
    dwPoint GetBrushOrgEx();
    void SetBrushOrg(const dwPoint& point);
    qint32 PolygonFillMode() { return GetPolyFillMode(); }
    void SetPolygonFillMode(qint32 mode) { SetPolyFillMode(mode); }
    qint16 ArcDirection() { return static_cast<qint16>(GetArcDirection()); }
    // Clipping (region types: 1 empty, 2 one rectangle, 3 complex) and region painting.
    qint32 SelectClipRgn(const dwRegion* region);
    qint32 IntersectClipRect(const dwRECT& rect);
    qint32 ExcludeClipRect(const dwRECT& rect);
    qint32 OffsetClipRgn(const dwPoint& point);
    dwRECT GetClipBox();
    bool PtVisible(const dwPoint& point);
    bool RectVisible(const dwRECT& rect);
    void FillRegion(const dwRegion& region, const dwBrush& brush);
    void FrameRgn(const dwRegion& region, const dwBrush& brush, qint32 nWidth, qint32 nHeight);
    void PaintRgn(const dwRegion& region);
    void InvertRgn(const dwRegion& region);
    void FrameRegion(const dwRegion& region, const dwBrush& brush, qint32 nWidth, qint32 nHeight);
    void PaintRegion(const dwRegion& region);
    void InvertRegion(const dwRegion& region);
    // Coordinate mapping (modes 1 text to 8 anisotropic).
    qint32 GetMapMode();
    qint32 SetMapMode(qint32 nMapMode);
    dwPoint GetViewportOrgEx();
    dwPoint GetWindowOrgEx();
    dwPoint GetViewportExtEx();
    dwPoint GetWindowExtEx();
    void SetViewportOrgEx(qint32 nX, qint32 nY, dwPoint& previous);
    void SetWindowOrgEx(qint32 nX, qint32 nY, dwPoint& previous);
    void OffsetViewportOrgEx(qint32 nX, qint32 nY, dwPoint& previous);
    void SetViewportExtEx(qint32 nX, qint32 nY, dwPoint& previous);
    void SetWindowExtEx(qint32 nX, qint32 nY, dwPoint& previous);
    void DPtoLP(QList<dwPoint>& points);
    void LPtoDP(QList<dwPoint>& points, qint32 count = 0);
    // Descriptive forms (absorbing errors).
    void DrawAngleArc(const dwPoint& centre, qint32 radius, float start, float sweep);
    void DrawPloylineTo(const QList<dwPoint>& points);
    void DrawPolyBezier(const QList<dwPoint>& points);
    void DrawPolyBezierTo(const QList<dwPoint>& points);
    dwPoint ViewportOrigin();
    void SetViewportOrigin(const dwPoint& point);
    dwPoint WindowOrigin();
    void SetWindowOrigin(const dwPoint& point);
    void OffsetViewportOrigin(qint32 nX, qint32 nY);

    // Paths: figures drawn between BeginPath and EndPath are recorded; the members below use the
    // closed path up (region modes of SelectClipPath: 1 and, 2 or, 3 xor, 4 diff, 5 copy).
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void FlattenPath();
    void WidenPath();
    void CancelDC();
    void SelectClipPath(qint32 mode);
    // No handle test; 30000 when no closed path waits.
    std::unique_ptr<dwRegion> PathToRegion();
    // The closed path's points and type bytes (6 move, 2 line, 4 Bézier; 1 added where a figure
    // closes) in place of the caller's collections; the number of points.
    qint32 GetPath(QList<dwPoint>& points, QList<quint8>& types);

    // Edges, fills and colours. DrawEdge's edge: 1 raised outer, 2 sunken outer, 4 raised inner,
    // 8 sunken inner; its flags: 1 left, 2 top, 4 right, 8 bottom, 0x800 middle filled.
    void DrawEdge(const dwRECT& rect, qint32 edge, qint32 grfFlags);
    // Fills from the point with the selected brush: type 0 up to the border colour, 1 over the
    // area of that colour. Only a raster image device can be filled.
    void FloodFill(const dwPoint& point, qint32 crColor);
    void ExtFloodFill(const dwPoint& point, qint32 crColor, qint32 wFillType);
    qint32 GetNearestColor(qint32 crColor);
    quint32 WindowFromDC();
    void MaskBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs, qint32 ys,
                 const dwBitmap& myBitmap, qint32 xMask, qint32 yMask, qint32 op);

    // More clipping.
    qint32 ExtSelectClipRgn(const dwRegion* region, qint32 fnMode);
    void GetClipRgn(dwRegion& region);
    std::unique_ptr<dwRECT> GetRgnBox(const dwRegion& region);
    qint32 ExcludeUpdateRgn(dwWindow& window);
    std::unique_ptr<dwRegion> GetUpdateRegion(dwWindow& window, bool fErase);
    // Bounds accumulation: flags 1 reset, 4 accumulate, 8 disable; returns 1 empty, 2 set.
    std::unique_ptr<dwRECT> GetBoundsRect(qint32 flags);
    qint32 SetBoundsRect(const dwRECT& rect, qint32 flags);
    void ScrollDC(qint32 dx, qint32 dy, const dwRECT& lprcScroll, const dwRECT& lprcClip, const dwRegion* hRgnUpdate,
                  const dwRECT* lprcUpdate);

    // More mapping.
    dwPoint GetDCOrgEx();
    void ScaleViewportExtEx(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom, dwPoint& previous);
    void ScaleWindowExtEx(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom, dwPoint& previous);
    dwPoint ViewportExtent();
    void SetViewportExtent(const dwPoint& extent);
    dwPoint WindowExtent();
    void SetWindowExtent(const dwPoint& extent);
    dwPoint ScaleViewportExtent(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom);
    dwPoint ScaleWindowExtent(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom);
    void DrawRoundedRectangle(const dwRECT& rect, qint32 ElipseWidth, qint32 ElipseHeight);
    void DrawArcTo(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint);
    void DrawChord(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint);
    void DrawPie(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint);

private:
    // Records a figure while a path bracket is open; true when it was recorded (nothing to paint).
    static bool Recorded(Gdi::Context& c, const QPainterPath& figure, bool continues = false);
    void UsePath(bool fill, bool stroke);
    std::optional<QRegion> PathRegion(Gdi::Context& c);
    void Fill(const dwPoint& point, qint32 crColor, bool surface);
    // The context when a handle is held (else 30001) and its painter is open (else 30000).
    Gdi::Context* Open();
    bool NeedHandle();
    void Raise(int code = 30000) const;
    void ClearDC();
    void Hold(quint32 handle, Source source);
    void TakeWindowContext(dwWindow& window, bool saveState);

    quint32 hdc_ = 0;
    Source source_ = FromWindow;
    dwDevCaps caps_;
    dwWindow* window_ = nullptr;
    qint32 savedState_ = 0;
    quint32 penDisplaced_ = 0, brushDisplaced_ = 0, bitmapDisplaced_ = 0;
    dwPen* pen_ = nullptr;
    dwBrush* brush_ = nullptr;
    dwBitmap* bitmap_ = nullptr;
    std::unique_ptr<QImage> ownImage_;
};

}  // namespace DvLBL2
