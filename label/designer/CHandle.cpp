/*
 * Keeps the grab marks of one design item and answers hit tests for the marks and for the item
 * itself. The marks are cached in canvas twips, that is with the zoom applied, while InHandle
 * works on unzoomed sheet coordinates, so callers must pass each test the right kind of point.
 * Nothing here notices a change of the item's geometry or of the zoom: SetGrabPos or SetGrabPosAt
 * has to run after either, or drawing and InGrab use old positions.
 */
#include "label/designer/CHandle.h"

#include "label/designer/DesignUnits.h"
#include "label/designer/DesignerState.h"
#include "platform/base/basScreen.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace DvLBL2 {

// An empty item leaves the old marks in place; DrawGrab and InGrab check source_ before they use
// them.
void CHandle::Setsource(const ItemRef& item) {
    source_ = item;
    if (source_)
        SetGrabPos();
}

void CHandle::SetStretch(bool on) {
    stretch_ = on;
    if (source_)
        SetGrabPos();
}

void CHandle::SetGrabPos() { SetGrabPosAt(DesignerState::ZoomFieldFactor()); }

void CHandle::SetGrabPosAt(float z) {
    constexpr qint32 g = kGrabSize;
    grabs_.fill(GrabRect());
    if (!source_)
        return;
    if (auto line = source_.Line()) {
        const qint32 x1 = Whole(line->x1() * static_cast<double>(z)), y1 = Whole(line->y1() * static_cast<double>(z));
        const qint32 x2 = Whole(line->x2() * static_cast<double>(z)), y2 = Whole(line->y2() * static_cast<double>(z));
        // Each mark is centred on its line end: an end at 1000 with zoom 2 gives 1955 to 2045.
        // Marks 2 to 7 keep the zero rectangle, which would still contain the point (0, 0), so
        // loops must go through GrabNumbers.
        grabs_[0] = {x1 - g / 2, y1 - g / 2, x1 + g / 2, y1 + g / 2};
        grabs_[1] = {x2 - g / 2, y2 - g / 2, x2 + g / 2, y2 + g / 2};
        return;
    }
    const double left = source_.Left(), top = source_.Top();
    const double right = left + source_.Width(), bottom = top + source_.Height();
    // A stretchable item has its marks just outside the box: with left at 1000 and zoom 1 the left
    // marks span 910 to 1000. Otherwise they lie inside the edges, from 1000 to 1090.
    const double out = stretch_ ? g : 0;
    const qint32 L = Whole(left * z - out), T = Whole(top * z - out);
    const qint32 R = Whole(right * z + out), B = Whole(bottom * z + out);
    grabs_[0] = {L, T, L + g, T + g};
    grabs_[1] = {L, (T + B - g) / 2, L + g, (T + B + g) / 2};
    grabs_[2] = {L, B - g, L + g, B};
    grabs_[3] = {(L + R - g) / 2, T, (L + R + g) / 2, T + g};
    grabs_[4] = {(L + R - g) / 2, B - g, (L + R + g) / 2, B};
    grabs_[5] = {R - g, T, R, T + g};
    grabs_[6] = {R - g, (T + B - g) / 2, R, (T + B + g) / 2};
    grabs_[7] = {R - g, B - g, R, B};
}

QList<int> CHandle::GrabNumbers() const {
    switch (source_.Kind()) {
    case kKindLine: return {0, 1};
    case kKindCir: return {0, 2, 5, 7};
    default: return {0, 1, 2, 3, 4, 5, 6, 7};
    }
}

void CHandle::DrawGrab(QImage& target, float twipsPerPixel) const {
    if (!source_ || !(twipsPerPixel > 0))
        return;
    QPainter p(&target);
    for (int n : GrabNumbers()) {
        const GrabRect& r = grabs_[n];
        const QRectF box(r.Left / twipsPerPixel, r.Top / twipsPerPixel, (r.Right - r.Left) / twipsPerPixel,
                         (r.Bottom - r.Top) / twipsPerPixel);
        p.fillRect(box, QColor(0, 0, 255));
    }
}

bool CHandle::InGrab(qint16& grabNo, double x, double y) const {
    if (!source_ || !source_.Selected() || !stretch_)
        return false;
    // On a small item marks can overlap, and the first in GrabNumbers order wins. grabNo is left
    // untouched when nothing is hit.
    for (int n : GrabNumbers())
        if (grabs_[n].Contains(x, y)) {
            grabNo = static_cast<qint16>(n);
            return true;
        }
    return false;
}

bool CHandle::InHandle(double x, double y) const {
    if (!source_)
        return false;
    // The reach grows with the border: a width of 2 at 15 twips per pixel gives 60.
    const double t = source_.BorderWidth() * basScreen::TwipsPerPixelX() + 30;
    const double left = source_.Left(), top = source_.Top();
    const double right = left + source_.Width(), bottom = top + source_.Height();
    switch (source_.Kind()) {
    case kKindLine: {
        auto line = source_.Line();
        const double x1 = line->x1(), y1 = line->y1(), x2 = line->x2(), y2 = line->y2();
        if (x1 == x2)
            return std::abs(x - x1) <= t && y >= std::min(y1, y2) - t && y <= std::max(y1, y2) + t;
        if (y1 == y2)
            return std::abs(y - y1) <= t && x >= std::min(x1, x2) - t && x <= std::max(x1, x2) + t;
        // h is the negated slope, finite because vertical lines have returned above. From (0, 0)
        // to (300, 400), the point (0, 100) is 100 / 1.667 = 60 away. That distance is to the
        // endless line, so the box test below limits the hit.
        const double h = (y1 - y2) / (x2 - x1);
        const double d = std::abs(h * x + y + (y1 * x2 - y2 * x1) / (x1 - x2)) / std::sqrt(h * h + 1);
        return d <= t && x >= left - t && x <= right + t && y >= top - t && y <= bottom + t;
    }
    case kKindSquare: {
        auto square = source_.As<CSquarePrintStyle>();
        if (square->Shape == 0) {
            const bool outer = x >= left - t && x <= right + t && y >= top - t && y <= bottom + t;
            // Only the frame is hit, not the inside. If a side is no longer than 2t, inner can't
            // be true and the whole area counts.
            const bool inner = x > left + t && x < right - t && y > top + t && y < bottom - t;
            return outer && !inner;
        }
        const double w = source_.Width() / 2.0, hh = source_.Height() / 2.0;
        if (w == 0 || hh == 0)
            return false;
        const double cx = left + w, cy = top + hh;
        // s is 1 on the ellipse itself. The band scales with the size instead of using t: with a
        // half width of 1000 it runs from about 949 to 1049 along that axis.
        const float s = static_cast<float>(std::pow((x - cx) / w, 2) + std::pow((y - cy) / hh, 2));
        return s > 0.9f && s <= 1.1f;
    }
    case kKindCir: {
        auto cir = source_.As<CCirPrintStyle>();
        const double cx = cir->Left + cir->rd, cy = cir->Top + cir->rd;
        // Squared distances avoid a root: with rd 500 and t 60 the hit ring lies between 440 and
        // 560 from the centre.
        const double q = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return std::pow(cir->rd - t, 2) < q && q < std::pow(cir->rd + t, 2);
    }
    default: return x >= left - 25 && x <= right + 25 && y >= top - 25 && y <= bottom + 25;
    }
}

std::shared_ptr<CHandle> CHandles::Add(std::shared_ptr<CHandle> objNewMember, int Index, const QString& sKey,
                                       const ItemRef& item) {
    auto handle = objNewMember ? std::move(objNewMember) : std::make_shared<CHandle>();
    handle->Setsource(item);
    Insert(handle, Index, sKey);
    return handle;
}

}  // namespace DvLBL2
