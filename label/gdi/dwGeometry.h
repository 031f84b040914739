#pragma once
// The value classes of the drawing wrappers: a rectangle as the platform's RECT record (Left, Top,
// Right, Bottom) and a point (X, y, also read as cx, cy). Typed copies replace the raw addresses.
#include <QRect>

#include <array>

namespace DvLBL2 {

class dwPoint;

class dwRECT {
public:
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;

    void SetRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    // This rectangle becomes a copy of other.
    void CopyRect(const dwRECT& other);
    bool UnionRect(const dwRECT& r1, const dwRECT& r2);
    bool IntersectRect(const dwRECT& r1, const dwRECT& r2);
    bool SubtractRect(const dwRECT& r1, const dwRECT& r2);
    bool EqualRect(const dwRECT& r1, const dwRECT& r2) const;
    // Raise the plain number 30000 (source "dwRECT") when the result leaves the 32-bit range.
    void InflateRect(qint32 dx, qint32 dy);
    void OffsetRect(qint32 dx, qint32 dy);
    // Window frames are Qt's; these behave as a failing platform routine.
    void AdjustWindowRect(qint32 dwStyle, bool bMenu);
    void AdjustWindowRectEx(qint32 dwStyle, bool bMenu, qint32 dwExStyle);
    bool PtInRect(const dwPoint& point) const;
    void SetRectEmpty();
    bool IsRectEmpty() const;
    // The 16-byte record (typed copy of CopyToRECT and GetAddress).
    std::array<qint32, 4> Record() const { return {Left, Top, Right, Bottom}; }
    QRect ToQRect() const { return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)); }
};

class dwPoint {
public:
    qint32 X = 0, y = 0;

    double cx() const { return X; }
    double cy() const { return y; }
    void Setcx(double value);
    void Setcy(double value);
    // Each rounded to the nearest integer, halves to the even neighbour.
    void SetPoint(double x, double yValue);
    // Copies this point into other.
    void CopyPoint(dwPoint& other) const;
    bool EqualToPoint(const dwPoint& other) const { return X == other.X && y == other.y; }
    void OffsetPoint(qint32 dx, qint32 dy);
    void SetPointEmpty() { X = y = 0; }
};

// A real to a whole device unit: nearest, halves to even, held to the 32-bit range.
qint32 RoundToUnit(double value);

}  // namespace DvLBL2
