/*
 * Does the integer arithmetic of rectangles and points. The set operations build a result from two
 * input rectangles, store it in the object and return whether anything is left, with an empty
 * result stored as all zeros. Moves and inflation are worked out in 64 bits and stored once all
 * four edges fit, and points set from doubles go through RoundToUnit.
 */
#include "label/gdi/dwGeometry.h"

#include "platform/base/ErrObject.h"

#include <cmath>

namespace DvLBL2 {

qint32 RoundToUnit(double value) {
    // NaN and both infinities give 0; finite values are clamped first, because casting a double
    // outside the qint32 range is undefined. Under the default rounding mode ties go to even: 2.5
    // gives 2, 3.5 gives 4.
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(std::clamp(value, -2147483648.0, 2147483647.0));
    return static_cast<qint32>(r);
}

namespace {

// Inverted edges count as empty, as does zero width or height.
bool Empty(const dwRECT& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

void RaiseRectError(long code) { Err::Raise(code, QString(), QStringLiteral("dwRECT")); }

bool Fits(qint64 v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

void dwRECT::SetRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
    Left = x1;
    Top = y1;
    Right = x2;
    Bottom = y2;
}

void dwRECT::CopyRect(const dwRECT& other) { *this = other; }

bool dwRECT::UnionRect(const dwRECT& r1, const dwRECT& r2) {
    if (Empty(r1) && Empty(r2)) {
        SetRectEmpty();
        return false;
    }
    // An empty operand is left out, so its coordinates cannot stretch the union.
    if (Empty(r1)) {
        *this = r2;
        return true;
    }
    if (Empty(r2)) {
        *this = r1;
        return true;
    }
    SetRect(std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
            std::max(r1.Bottom, r2.Bottom));
    return true;
}

bool dwRECT::IntersectRect(const dwRECT& r1, const dwRECT& r2) {
    dwRECT r;
    r.SetRect(std::max(r1.Left, r2.Left), std::max(r1.Top, r2.Top), std::min(r1.Right, r2.Right),
              std::min(r1.Bottom, r2.Bottom));
    if (Empty(r)) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

bool dwRECT::SubtractRect(const dwRECT& r1, const dwRECT& r2) {
    // The platform's rule: only a cut that leaves a rectangle removes anything.
    dwRECT r = r1;
    dwRECT cut;
    // The cut must span the full height or width and touch an edge. (0,0,10,10) minus (6,0,12,10)
    // gives the cut (6,0,10,10) and leaves (0,0,6,10); minus (3,0,6,10) it stays whole. A cut
    // covering everything moves Left to Right, which the test below finds empty.
    if (cut.IntersectRect(r1, r2)) {
        if (cut.Top == r1.Top && cut.Bottom == r1.Bottom) {
            if (cut.Left == r1.Left)
                r.Left = cut.Right;
            else if (cut.Right == r1.Right)
                r.Right = cut.Left;
        } else if (cut.Left == r1.Left && cut.Right == r1.Right) {
            if (cut.Top == r1.Top)
                r.Top = cut.Bottom;
            else if (cut.Bottom == r1.Bottom)
                r.Bottom = cut.Top;
        }
    }
    if (Empty(r)) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

bool dwRECT::EqualRect(const dwRECT& r1, const dwRECT& r2) const { return r1.Record() == r2.Record(); }

void dwRECT::InflateRect(qint32 dx, qint32 dy) {
    const qint64 l = qint64(Left) - dx, t = qint64(Top) - dy, r = qint64(Right) + dx, b = qint64(Bottom) + dy;
    // On overflow the error is raised and the rectangle keeps its old edges.
    if (!Fits(l) || !Fits(t) || !Fits(r) || !Fits(b))
        return RaiseRectError(30000);
    SetRect(qint32(l), qint32(t), qint32(r), qint32(b));
}

void dwRECT::OffsetRect(qint32 dx, qint32 dy) {
    const qint64 l = qint64(Left) + dx, t = qint64(Top) + dy, r = qint64(Right) + dx, b = qint64(Bottom) + dy;
    if (!Fits(l) || !Fits(t) || !Fits(r) || !Fits(b))
        return RaiseRectError(30000);
    SetRect(qint32(l), qint32(t), qint32(r), qint32(b));
}

void dwRECT::AdjustWindowRect(qint32, bool) { RaiseRectError(30000); }

void dwRECT::AdjustWindowRectEx(qint32, bool, qint32) { RaiseRectError(30000); }

// Right and Bottom are exclusive: edges 0 and 10 hold 0 to 9.
bool dwRECT::PtInRect(const dwPoint& p) const { return p.X >= Left && p.X < Right && p.y >= Top && p.y < Bottom; }

void dwRECT::SetRectEmpty() { SetRect(0, 0, 0, 0); }

bool dwRECT::IsRectEmpty() const { return Empty(*this); }

void dwPoint::Setcx(double value) { X = RoundToUnit(value); }

void dwPoint::Setcy(double value) { y = RoundToUnit(value); }

void dwPoint::SetPoint(double x, double yValue) {
    X = RoundToUnit(x);
    y = RoundToUnit(yValue);
}

// Copies outward, into the argument, the reverse of CopyRect.
void dwPoint::CopyPoint(dwPoint& other) const { other = *this; }

void dwPoint::OffsetPoint(qint32 dx, qint32 dy) {
    X += dx;
    y += dy;
}

}  // namespace DvLBL2
