#pragma once
// The grab handle of one item on the designer's canvas: where its eight grab marks lie (canvas
// twips) and whether a point hits the item or one of its marks. Marks are numbered 0 top left,
// 1 middle left, 2 bottom left, 3 top middle, 4 bottom middle, 5 top right, 6 middle right,
// 7 bottom right; a line uses 0 (first end) and 1 (second end), an arc only its corners 0, 2, 5, 7.
// The collection's order is the hit-test order.
#include "label/designer/DesignItem.h"
#include "label/state/KeyedList.h"

#include <QRect>

#include <array>

class QImage;

namespace DvLBL2 {

struct GrabRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool Contains(double x, double y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

class CHandle {
public:
    static constexpr qint32 kGrabSize = 90;

    ItemRef source() const { return source_; }
    void Setsource(const ItemRef& item);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

    // Recomputes the marks at the zoom of the tool bar's zoom field.
    void SetGrabPos();
    // The same at a known zoom.
    void SetGrabPosAt(float zoom);
    const std::array<GrabRect, 8>& Grabs() const { return grabs_; }
    // The marks this kind shows and tests, in test order.
    QList<int> GrabNumbers() const;
    // Fills the marks in blue on the canvas picture (twipsPerPixel canvas twips to a pixel).
    void DrawGrab(QImage& target, float twipsPerPixel) const;
    // The first mark holding the canvas point (edges included), for a selected, stretchable item.
    bool InGrab(qint16& grabNo, double x, double y) const;
    // The item hit test at a sheet point.
    bool InHandle(double x, double y) const;

private:
    ItemRef source_;
    bool stretch_ = true;
    std::array<GrabRect, 8> grabs_{};
};

class CHandles : public KeyedList<CHandle> {
public:
    // A handle (the given one or a new one) for the item, before position Index when 1 <= Index <=
    // Count, else at the end; under sKey when it is not empty.
    std::shared_ptr<CHandle> Add(std::shared_ptr<CHandle> objNewMember, int Index, const QString& sKey,
                                 const ItemRef& item);
};

}  // namespace DvLBL2
