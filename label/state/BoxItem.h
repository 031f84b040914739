#pragma once
// What the rectangle-based items share (labels, data boxes, rectangles, arcs, pictures): the box in
// twips, its derived width and height, Move, and the print flag and selection of every item; and
// the item collections, created empty and filled through Add.
#include "label/state/KeyedList.h"

#include "platform/base/ErrObject.h"

#include <QString>

#include <optional>

namespace DvLBL2 {

class BoxItem {
public:
    qint32 prt = 0;  // 0 printed; anything else shown only on the design canvas
    bool Selected = false;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    qint32 Width() const { return Right - Left; }
    void SetWidth(qint32 value) { Right = Left + value; }
    qint32 Height() const { return Bottom - Top; }
    void SetHeight(qint32 value) { Bottom = Top + value; }
    // Left, then top when given, then width and height when above 0.
    void Move(qint32 left, std::optional<qint32> top = std::nullopt, qint32 width = 0, qint32 height = 0) {
        Left = left;
        if (top)
            Top = *top;
        if (width > 0)
            SetWidth(width);
        if (height > 0)
            SetHeight(height);
    }
};

// A collection of one item kind. Add makes a new item with its defaults, inserts it before Index
// when 1 <= Index <= Count (else appends), under sKey when not empty. A refused key is swallowed by
// most kinds (the item is returned, not in the list); the kinds that pass it on return none with
// error 457 pending.
template <typename T, bool PassesFailure = false>
class ItemCollection : public KeyedList<T> {
public:
    std::shared_ptr<T> Add(int Index = 0, const QString& sKey = QString()) {
        auto item = std::make_shared<T>();
        if (!this->Insert(item, Index, sKey) && PassesFailure) {
            Err::Raise(457, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
            return nullptr;
        }
        return item;
    }
};

}  // namespace DvLBL2
