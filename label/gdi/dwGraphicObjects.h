#pragma once
// The graphic-object wrappers: a pen, a brush (solid, hollow or one of the six hatches), a brush
// description, a bitmap (an image) and a region. Each holds one handle of the handle table; what a
// wrapper made itself it deletes when released or given another handle, what came from outside it
// never deletes (the region deletes nothing).
#include "label/gdi/dwGeometry.h"

#include <QList>
#include <QRegion>

namespace DvLBL2 {

class dwDeviceContext;

class dwPen {
public:
    static constexpr int WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8;
    dwPen();
    ~dwPen();
    dwPen(const dwPen&) = delete;
    dwPen& operator=(const dwPen&) = delete;

    quint32 hPen() const { return hPen_; }
    void SethPen(quint32 handle);
    void GetStockObject(qint16 number);
    // Styles as the platform's: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 null.
    void CreatePen(qint32 nPenStyle, qint32 nWidth, qint32 crColor);
    void Cleanup();

private:
    quint32 hPen_ = 0;
    bool owned_ = false;
};

class dwLogBrush {
public:
    qint32 lbStyle = 0, lbColor = 0, lbHatch = 0;
};

class dwBrush {
public:
    static constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
                         NULL_BRUSH = 5;
    dwBrush();
    ~dwBrush();
    dwBrush(const dwBrush&) = delete;
    dwBrush& operator=(const dwBrush&) = delete;

    quint32 hBrush() const { return hBrush_; }
    void SethBrush(quint32 handle);
    bool Created() const { return created_; }
    void SetCreated(bool value);
    void GetStockObject(qint16 number);
    void CreateSolidBrush(qint32 crColor);
    // Hatch styles 0 horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal, 4 cross,
    // 5 diagonal cross.
    void CreateHatchBrush(qint32 hatchStyle, qint32 crColor);
    // lbStyle 0 solid, 1 hollow, 2 hatched.
    void CreateBrushIndirect(const dwLogBrush& description);
    void Cleanup();

private:
    void Hold(quint32 handle);
    quint32 hBrush_ = 0;
    bool created_ = false;
};

class dwBitmap {
public:
    ~dwBitmap();
    quint32 hBitmap() const { return hBitmap_; }
    bool IsStockBitmap() const;
    // A bitmap of nWidth x nHeight from 1-bit or 32-bit rows of bits.
    void CreateBitmap(qint32 nWidth, qint32 nHeight, qint32 nPlanes, qint32 nBitCount, const QByteArray& bits);
    void CreateCompatibleBitmap(const dwDeviceContext& context, qint32 nWidth, qint32 nHeight);
    // Bitmap resources and system bitmaps do not exist here: a failing platform routine.
    void LoadBitmap(qint32 hInstance, const QString& lpBitmapName);
    QByteArray GetBitmapBits(qint32 count) const;
    void SetBitmapBits(const QByteArray& bits);
    qint32 Width() const;
    qint32 Height() const;
    void ClearBitmap();
    void CopyFrom(const dwBitmap& other);

private:
    quint32 hBitmap_ = 0;
    bool stock_ = false;
};

class dwRegion {
public:
    quint32 hRegion() const { return hRegion_; }
    void SethRegion(quint32 handle) { hRegion_ = handle; }
    void CreateRectRgn(const dwRECT& rect);
    void CreateEllipticRgn(const dwRECT& rect);
    void CreateRoundRectRgn(const dwRECT& rect, qint32 EllipseWidth, qint32 EllipseHeight);
    void CreatePolygonRgn(const QList<dwPoint>& points, qint32 FillMode);
    void SetRectRgn(const dwRECT& rect);
    void CombineRgn(const dwRegion& r1, const dwRegion& r2, qint32 nCombineMode);
    void OffsetRgn(qint32 dx, qint32 dy);
    bool EqualToRgn(const dwRegion& other) const;
    bool PointInRegion(const dwPoint& point) const;
    bool RectInRegion(const dwRECT& rect) const;

private:
    void Hold(const QRegion& region);
    quint32 hRegion_ = 0;
};

}  // namespace DvLBL2
