#pragma once
// A reference to one item of a page, whatever its kind: what the handles, the current item, the
// designer's clipboard and the undo store hold. The kind codes are the designer's: 1 label, 2 data
// box, 3 line, 4 rectangle, 7 picture, 8 arc; 0 none (5 and 6 belong to no item). Two references
// are equal when they name the same object, so an edit can tell exactly which items it touched.
#include "label/state/CDesignSheet.h"

#include <memory>

namespace DvLBL2 {

enum ItemKind : quint8 {
    kKindNone = 0,
    kKindLabel = 1,
    kKindData = 2,
    kKindLine = 3,
    kKindSquare = 4,
    kKindPic = 7,
    kKindCir = 8
};

class ItemRef {
public:
    ItemRef() = default;
    ItemRef(std::shared_ptr<CLabelPrintStyle> p) : kind_(kKindLabel), ptr_(std::move(p)) {}
    ItemRef(std::shared_ptr<CDataPrintStyle> p) : kind_(kKindData), ptr_(std::move(p)) {}
    ItemRef(std::shared_ptr<CLinePrintStyle> p) : kind_(kKindLine), ptr_(std::move(p)) {}
    ItemRef(std::shared_ptr<CSquarePrintStyle> p) : kind_(kKindSquare), ptr_(std::move(p)) {}
    ItemRef(std::shared_ptr<CPicPrintStyle> p) : kind_(kKindPic), ptr_(std::move(p)) {}
    ItemRef(std::shared_ptr<CCirPrintStyle> p) : kind_(kKindCir), ptr_(std::move(p)) {}

    quint8 Kind() const { return ptr_ ? kind_ : static_cast<quint8>(kKindNone); }
    bool IsNull() const { return !ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const ItemRef& other) const { return ptr_ == other.ptr_; }

    template <typename T>
    std::shared_ptr<T> As() const {
        return std::static_pointer_cast<T>(ptr_);
    }
    std::shared_ptr<CLinePrintStyle> Line() const { return Kind() == kKindLine ? As<CLinePrintStyle>() : nullptr; }
    // The box of every kind but the line; null for a line or none.
    BoxItem* Box() const;

    bool Selected() const;
    void SetSelected(bool on) const;
    qint32 BorderWidth() const;  // 0 for kinds without a border width
    quint8 LineStyle() const;    // the border style of a line, rectangle or arc; 0 for the other kinds
    // The colour of the border, or of the line; every kind has one (0 for none).
    qint32 BorderColor() const;
    void SetBorderColor(qint32 colour) const;

    // The item's box as the hit tests and the selection see it: Left, Top, Left + Width, Top + Height
    // (a line's bounds lie one twip outside its smaller ends).
    qint32 Left() const;
    qint32 Top() const;
    qint32 Width() const;
    qint32 Height() const;

    // Moves the item by (dx, dy) twips: both ends of a line, else the box keeping its size.
    void MoveBy(qint32 dx, qint32 dy) const;

    // The word the test driver prints for the kind ("label", "data", "line", "square", "pic", "cir").
    QString KindWord() const;
    // The item's position (from 1) in its collection of the page; 0 when it is not there.
    int PositionIn(const CDesignPage& page) const;
    // Removes the item from its collection of the page.
    void RemoveFrom(CDesignPage& page) const;
    // A new item of the same kind with every property copied (Selected excepted), added at the end of
    // the page's collection of that kind; none when the collection is full.
    ItemRef CopyInto(CDesignPage& page) const;
    // The item's geometry (box or line ends) set from another item of the same kind.
    void SetGeometryFrom(const ItemRef& other) const;
    // A new free item of the same kind carrying only the geometry.
    ItemRef GeometryCopy() const;

private:
    qint32* BorderColorField() const;

    quint8 kind_ = kKindNone;
    std::shared_ptr<void> ptr_;
};

// The most items of one kind a page can hold: the style file stores the counts as 16-bit numbers.
constexpr int kMaxItemsPerKind = 32767;
// Number of items of the kind on the page.
int ItemCount(const CDesignPage& page, quint8 kind);

}  // namespace DvLBL2
