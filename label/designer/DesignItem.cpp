#include "label/designer/DesignItem.h"

#include "label/designer/basDesign.h"

#include <cmath>

namespace DvLBL2 {

namespace {

template <typename T, typename C>
int PositionOf(const C& collection, const std::shared_ptr<T>& item) {
    const auto members = collection.Members();
    for (int i = 0; i < members.size(); ++i)
        if (members[i] == item)
            return i + 1;
    return 0;
}

template <typename T, typename C, typename Copy>
ItemRef CopyTo(C& collection, const std::shared_ptr<T>& source, Copy copy) {
    if (collection.Count() >= kMaxItemsPerKind)
        return ItemRef();
    auto item = collection.Add();
    if (!item)
        return ItemRef();
    copy(*item, *source);
    return ItemRef(item);
}

}  // namespace

BoxItem* ItemRef::Box() const {
    switch (Kind()) {
    case kKindLabel: return As<CLabelPrintStyle>().get();
    case kKindData: return As<CDataPrintStyle>().get();
    case kKindSquare: return As<CSquarePrintStyle>().get();
    case kKindPic: return As<CPicPrintStyle>().get();
    case kKindCir: return As<CCirPrintStyle>().get();
    default: return nullptr;
    }
}

bool ItemRef::Selected() const {
    if (auto line = Line())
        return line->Selected;
    const BoxItem* box = Box();
    return box && box->Selected;
}

void ItemRef::SetSelected(bool on) const {
    if (auto line = Line())
        line->Selected = on;
    else if (BoxItem* box = Box())
        box->Selected = on;
}

qint32 ItemRef::BorderWidth() const {
    switch (Kind()) {
    case kKindLine: return As<CLinePrintStyle>()->BorderWidth;
    case kKindSquare: return As<CSquarePrintStyle>()->BorderWidth;
    case kKindCir: return As<CCirPrintStyle>()->BorderWidth;
    default: return 0;
    }
}

quint8 ItemRef::LineStyle() const {
    switch (Kind()) {
    case kKindLine: return As<CLinePrintStyle>()->BorderStyle;
    case kKindSquare: return As<CSquarePrintStyle>()->BorderStyle;
    case kKindCir: return As<CCirPrintStyle>()->BorderStyle;
    default: return 0;
    }
}

qint32* ItemRef::BorderColorField() const {
    switch (Kind()) {
    case kKindLabel: return &As<CLabelPrintStyle>()->BorderColor;
    case kKindData: return &As<CDataPrintStyle>()->BorderColor;
    case kKindLine: return &As<CLinePrintStyle>()->BorderColor;
    case kKindSquare: return &As<CSquarePrintStyle>()->BorderColor;
    case kKindPic: return &As<CPicPrintStyle>()->BorderColor;
    case kKindCir: return &As<CCirPrintStyle>()->BorderColor;
    default: return nullptr;
    }
}

qint32 ItemRef::BorderColor() const {
    const qint32* colour = BorderColorField();
    return colour ? *colour : 0;
}

void ItemRef::SetBorderColor(qint32 colour) const {
    if (qint32* field = BorderColorField())
        *field = colour;
}

qint32 ItemRef::Left() const {
    if (auto line = Line())
        return line->Left();
    const BoxItem* box = Box();
    return box ? box->Left : 0;
}

qint32 ItemRef::Top() const {
    if (auto line = Line())
        return line->Top();
    const BoxItem* box = Box();
    return box ? box->Top : 0;
}

qint32 ItemRef::Width() const {
    if (auto line = Line())
        return line->Width();
    const BoxItem* box = Box();
    return box ? box->Width() : 0;
}

qint32 ItemRef::Height() const {
    if (auto line = Line())
        return line->Height();
    const BoxItem* box = Box();
    return box ? box->Height() : 0;
}

void ItemRef::MoveBy(qint32 dx, qint32 dy) const {
    if (auto line = Line()) {
        line->Move(line->x1() + dx, line->y1() + dy, line->x2() + dx, line->y2() + dy);
    } else if (BoxItem* box = Box()) {
        const qint32 w = box->Width(), h = box->Height();
        box->Left += dx;
        box->Top += dy;
        box->SetWidth(w);
        box->SetHeight(h);
    }
}

QString ItemRef::KindWord() const {
    switch (Kind()) {
    case kKindLabel: return QStringLiteral("label");
    case kKindData: return QStringLiteral("data");
    case kKindLine: return QStringLiteral("line");
    case kKindSquare: return QStringLiteral("square");
    case kKindPic: return QStringLiteral("pic");
    case kKindCir: return QStringLiteral("cir");
    default: return QString();
    }
}

int ItemRef::PositionIn(const CDesignPage& page) const {
    switch (Kind()) {
    case kKindLabel: return PositionOf(page.Labels, As<CLabelPrintStyle>());
    case kKindData: return PositionOf(page.Datas, As<CDataPrintStyle>());
    case kKindLine: return PositionOf(page.Lines, As<CLinePrintStyle>());
    case kKindSquare: return PositionOf(page.Squares, As<CSquarePrintStyle>());
    case kKindPic: return PositionOf(page.Pics, As<CPicPrintStyle>());
    case kKindCir: return PositionOf(page.Cirs, As<CCirPrintStyle>());
    default: return 0;
    }
}

void ItemRef::RemoveFrom(CDesignPage& page) const {
    const int at = PositionIn(page);
    if (at < 1)
        return;
    switch (Kind()) {
    case kKindLabel: page.Labels.Remove(at); break;
    case kKindData: page.Datas.Remove(at); break;
    case kKindLine: page.Lines.Remove(at); break;
    case kKindSquare: page.Squares.Remove(at); break;
    case kKindPic: page.Pics.Remove(at); break;
    case kKindCir: page.Cirs.Remove(at); break;
    default: break;
    }
}

ItemRef ItemRef::CopyInto(CDesignPage& page) const {
    switch (Kind()) {
    case kKindLabel: return CopyTo(page.Labels, As<CLabelPrintStyle>(), basDesign::CopyCLabelPrintStyle);
    case kKindData: return CopyTo(page.Datas, As<CDataPrintStyle>(), basDesign::CopyCDataPrintStyle);
    case kKindLine: return CopyTo(page.Lines, As<CLinePrintStyle>(), basDesign::CopyCLinePrintStyle);
    case kKindSquare: return CopyTo(page.Squares, As<CSquarePrintStyle>(), basDesign::CopyCSquarePrintStyle);
    case kKindPic: return CopyTo(page.Pics, As<CPicPrintStyle>(), basDesign::CopyCPicPrintStyle);
    case kKindCir: return CopyTo(page.Cirs, As<CCirPrintStyle>(), basDesign::CopyCCirPrintStyle);
    default: return ItemRef();
    }
}

void ItemRef::SetGeometryFrom(const ItemRef& other) const {
    if (other.Kind() != Kind())
        return;
    if (auto line = Line()) {
        auto from = other.Line();
        line->Move(from->x1(), from->y1(), from->x2(), from->y2());
    } else if (BoxItem* box = Box()) {
        const BoxItem* from = other.Box();
        box->Left = from->Left;
        box->Top = from->Top;
        box->Right = from->Right;
        box->Bottom = from->Bottom;
    }
}

ItemRef ItemRef::GeometryCopy() const {
    ItemRef copy;
    switch (Kind()) {
    case kKindLabel: copy = ItemRef(std::make_shared<CLabelPrintStyle>()); break;
    case kKindData: copy = ItemRef(std::make_shared<CDataPrintStyle>()); break;
    case kKindLine: copy = ItemRef(std::make_shared<CLinePrintStyle>()); break;
    case kKindSquare: copy = ItemRef(std::make_shared<CSquarePrintStyle>()); break;
    case kKindPic: copy = ItemRef(std::make_shared<CPicPrintStyle>()); break;
    case kKindCir: copy = ItemRef(std::make_shared<CCirPrintStyle>()); break;
    default: return copy;
    }
    copy.SetGeometryFrom(*this);
    return copy;
}

int ItemCount(const CDesignPage& page, quint8 kind) {
    switch (kind) {
    case kKindLabel: return page.Labels.Count();
    case kKindData: return page.Datas.Count();
    case kKindLine: return page.Lines.Count();
    case kKindSquare: return page.Squares.Count();
    case kKindPic: return page.Pics.Count();
    case kKindCir: return page.Cirs.Count();
    default: return 0;
    }
}

}  // namespace DvLBL2
