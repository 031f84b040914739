#include "label/designer/basChangeRect.h"

#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"

#include <QString>

#include <cmath>
#include <functional>

namespace DvLBL2 {

namespace {

constexpr qint32 kEdge = 50;

struct Target {
    std::shared_ptr<CDesignSheet> Sheet;
    QList<ItemRef> Items;
};

Target Selected() {
    Target t;
    frmDesign* form = DesignerState::ActiveDesigner;
    if (!form)
        return t;
    t.Sheet = DesignSheets->Item(CurrentLayoutName);
    auto page = t.Sheet ? t.Sheet->DPages->Item(form->CurrentPage()) : nullptr;
    if (!page)
        return t;
    auto add = [&t](const auto& collection) {
        for (const auto& item : collection.Members())
            if (item->Selected)
                t.Items << ItemRef(item);
    };
    add(page->Labels);
    add(page->Datas);
    add(page->Lines);
    add(page->Squares);
    add(page->Pics);
    add(page->Cirs);
    return t;
}

void Regrab() {
    if (frmDesign* form = DesignerState::ActiveDesigner) {
        form->SetGrabPos();
        form->CalcSelCtrlRgn();
    }
}

// A rectangle step: refused when any selected box fails the check; else all are changed.
bool ChangeBoxes(const std::function<bool(const BoxItem&, const CDesignSheet&)>& fits,
                 const std::function<void(BoxItem&)>& change) {
    const Target t = Selected();
    if (!t.Sheet)
        return true;
    for (const ItemRef& item : t.Items)
        if (const BoxItem* box = item.Box())
            if (!fits(*box, *t.Sheet))
                return false;
    for (const ItemRef& item : t.Items)
        if (BoxItem* box = item.Box())
            change(*box);
    Regrab();
    return true;
}

bool ChangeLines(float value, bool horizontal, const std::function<void(CLinePrintStyle&, qint32)>& change) {
    const Target t = Selected();
    if (!t.Sheet)
        return true;
    const qint32 limit = (horizontal ? t.Sheet->SIZE.cx : t.Sheet->SIZE.cy) - kEdge;
    if (value < kEdge || value > limit)
        return false;
    const qint32 whole = static_cast<qint32>(std::nearbyint(value));
    for (const ItemRef& item : t.Items)
        if (auto line = item.Line())
            change(*line, whole);
    Regrab();
    return true;
}

void ChangeFonts(const std::function<void(CFont&)>& change) {
    const Target t = Selected();
    for (const ItemRef& item : t.Items) {
        if (item.Kind() == kKindLabel)
            change(*item.As<CLabelPrintStyle>()->Font);
        else if (item.Kind() == kKindData)
            change(*item.As<CDataPrintStyle>()->Font);
    }
}

}  // namespace

namespace basChangeRect {

bool ChangeData_Left(qint32 left) {
    if (left < kEdge)
        return false;
    return ChangeBoxes(
        [left](const BoxItem& b, const CDesignSheet& s) { return left + b.Width() <= s.SIZE.cx - kEdge; },
        [left](BoxItem& b) {
            b.Right = left + (b.Right - b.Left);
            b.Left = left;
        });
}

bool ChangeData_Top(qint32 top) {
    if (top < kEdge)
        return false;
    return ChangeBoxes([top](const BoxItem& b, const CDesignSheet& s) { return top + b.Height() <= s.SIZE.cy - kEdge; },
                       [top](BoxItem& b) {
                           b.Bottom = top + (b.Bottom - b.Top);
                           b.Top = top;
                       });
}

bool ChangeData_Right(qint32 width) {
    if (width < kEdge)
        return false;
    return ChangeBoxes([width](const BoxItem& b, const CDesignSheet& s) { return b.Left + width <= s.SIZE.cx - kEdge; },
                       [width](BoxItem& b) { b.Right = b.Left + width; });
}

bool ChangeData_Bottom(qint32 height) {
    if (height < kEdge)
        return false;
    return ChangeBoxes(
        [height](const BoxItem& b, const CDesignSheet& s) { return b.Top + height <= s.SIZE.cy - kEdge; },
        [height](BoxItem& b) { b.Bottom = b.Top + height; });
}

bool ChangeData_PosX1(float x) {
    return ChangeLines(x, true, [](CLinePrintStyle& l, qint32 v) { l.Setx1(v); });
}
bool ChangeData_PosY1(float y) {
    return ChangeLines(y, false, [](CLinePrintStyle& l, qint32 v) { l.Sety1(v); });
}
bool ChangeData_PosX2(float x) {
    return ChangeLines(x, true, [](CLinePrintStyle& l, qint32 v) { l.Setx2(v); });
}
bool ChangeData_PosY2(float y) {
    return ChangeLines(y, false, [](CLinePrintStyle& l, qint32 v) { l.Sety2(v); });
}

}  // namespace basChangeRect

namespace basChangeFont {

float FontSizeOf(double size) {
    double v = QString::number(size, 'f', 2).toDouble();
    if (v < 1)
        v = 1;
    if (v > 400)
        v = 400;
    return static_cast<float>(v);
}

void ChangeData_FontName(const QString& name) {
    ChangeFonts([&name](CFont& f) { f.Name = name; });
}
void ChangeData_FontSize(float size) {
    const float v = FontSizeOf(size);
    ChangeFonts([v](CFont& f) { f.SIZE = v; });
}
void ChangeData_FontBold(bool flag) {
    ChangeFonts([flag](CFont& f) { f.Bold = flag; });
}
void ChangeData_FontItalic(bool flag) {
    ChangeFonts([flag](CFont& f) { f.Italic = flag; });
}
void ChangeData_FontUnderLine(bool flag) {
    ChangeFonts([flag](CFont& f) { f.Underline = flag; });
}

}  // namespace basChangeFont
}  // namespace DvLBL2
