#include "label/designer/PropertyEdits.h"

#include "label/designer/DesignUnits.h"
#include "label/designer/basChangeRect.h"
#include "label/designer/frmDesign.h"
#include "label/state/LabelStrings.h"
#include "label/state/LibraryState.h"
#include "label/state/basErrTrap.h"
#include "label/state/basGetPaperSize.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FileDialogs.h"

#include <QFileInfo>

#include <cmath>
#include <functional>

namespace DvLBL2::PropertyEdits {

namespace {

constexpr float kPi = 3.14f;

QString SheetOutText() { return QStringLiteral("シートをはみ出すコントロールがあるので変更できません"); }

QString Refusal() {
    const QString text = LabelStrings::Text(10011);
    return text.isEmpty() ? SheetOutText() : text;
}

bool Refuse(frmDesign* designer, const QString& message) {
    MsgBox::Show(message, MsgBox::vbExclamation, QString(), designer);
    return false;
}

// A conversion that cannot be made: the run-time message, and the edit is refused.
bool Unconvertible(long number, const QString& description) {
    Err::Raise(number, description, QStringLiteral("DvLBL2"));
    basErrTrap::Error_Trap();
    return false;
}

bool Overflow() { return Unconvertible(6, QStringLiteral("オーバーフローしました。")); }
bool TypeMismatch() { return Unconvertible(13, QStringLiteral("型が一致しません。")); }

qint32 Twips(const QString& text) { return Whole(Number(text) * kTwipsPerCm); }
float LineTwips(const QString& text) { return static_cast<float>(Number(text) * kTwipsPerCm); }

bool ToByte(const QString& text, quint8& value) {
    const double n = std::nearbyint(Number(text));
    if (n < 0 || n > 255)
        return false;
    value = static_cast<quint8>(n);
    return true;
}

int Digit(const QString& text) { return text.isEmpty() ? 0 : static_cast<int>(VbVal::Val(text.left(1))); }

QList<ItemRef> Selected(const CDesignPage& page) {
    QList<ItemRef> items;
    auto add = [&items](const auto& collection) {
        for (const auto& item : collection.Members())
            if (item->Selected)
                items << ItemRef(item);
    };
    add(page.Labels);
    add(page.Datas);
    add(page.Lines);
    add(page.Squares);
    add(page.Pics);
    add(page.Cirs);
    return items;
}

template <typename T>
void ForEach(const QList<ItemRef>& items, quint8 kind, const std::function<void(T&)>& change) {
    for (const ItemRef& item : items)
        if (item.Kind() == kind)
            change(*item.As<T>());
}

void ForTexts(const QList<ItemRef>& items,
              const std::function<void(CFont&, bool& equal, quint8& align, quint8& border, bool& wrap)>& change) {
    for (const ItemRef& item : items) {
        if (item.Kind() == kKindLabel) {
            auto l = item.As<CLabelPrintStyle>();
            change(*l->Font, l->Equal, l->Align, l->BorderStyle, l->WordWrap);
        } else if (item.Kind() == kKindData) {
            auto d = item.As<CDataPrintStyle>();
            change(*d->Font, d->Equal, d->Align, d->BorderStyle, d->WordWrap);
        }
    }
}

// The items of the page that would stick out of a sheet of the new size (arcs take no part).
bool FitsSheet(const CDesignPage& page, qint32 width, qint32 height) {
    auto boxFits = [&](const auto& collection) {
        for (const auto& item : collection.Members())
            if (item->Right > width || item->Bottom > height)
                return false;
        return true;
    };
    if (!boxFits(page.Labels) || !boxFits(page.Datas) || !boxFits(page.Squares) || !boxFits(page.Pics))
        return false;
    for (const auto& line : page.Lines.Members())
        if (line->x1() > width || line->y1() > height || line->x2() > width || line->y2() > height)
            return false;
    return true;
}

bool ChangeSize(frmDesign* designer, CDesignSheet& sheet, const CDesignPage& page, qint32 sizeNo, qint32 orientation,
                const CSize& user) {
    CSize size = user;
    if (sizeNo != basGetPaperSize::kUserPaper)
        basGetPaperSize::GetPaperSize(size, static_cast<qint16>(sizeNo), static_cast<qint16>(orientation));
    if ((size.cx < sheet.SIZE.cx || size.cy < sheet.SIZE.cy) && !FitsSheet(page, size.cx, size.cy))
        return Refuse(designer, SheetOutText());
    sheet.SizeNo = sizeNo;
    sheet.Orientation = orientation;
    sheet.SIZE = size;
    if (designer)
        designer->SetSize();
    return true;
}

bool RenameLayout(frmDesign* designer, const QString& text) {
    const QString name = text.trimmed();
    const QString title = QStringLiteral("新規レイアウト作成");
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (!sheet)
        return true;
    if (name.isEmpty()) {
        MsgBox::Show(QStringLiteral("レイアウト名を入力してください。"), MsgBox::vbExclamation, title, designer);
        return false;
    }
    for (const auto& other : DesignSheets->Members())
        if (other != sheet && other->Name.compare(name, Qt::CaseInsensitive) == 0) {
            MsgBox::Show(name + QStringLiteral("は既に存在します。違うレイアウト名にしてください"),
                         MsgBox::vbExclamation, title, designer);
            return false;
        }
    int position = 0;
    for (int i = 1; i <= DesignSheets->Count(); ++i)
        if (DesignSheets->Item(i) == sheet)
            position = i;
    DesignSheets->Remove(CurrentLayoutName);
    std::shared_ptr<CDesignSheet> moved = sheet;
    DesignSheets->Add(moved, position, name, name);
    CurrentLayoutName = name;
    if (designer)
        designer->SetDsgnFormName();
    return true;
}

// What one committed row works on: the designer, the layout and the page it shows, the selected
// items of that page and the item the window shows (none for the layout).
struct RowEdit {
    frmDesign* Designer;
    CDesignSheet& Sheet;
    const CDesignPage& Page;
    QList<ItemRef> Items;
    const ItemRef& Shown;
};

// The layout's rows: its name and comment, and its paper, orientation and size.
bool ApplyToLayout(const RowEdit& e, PropertyId id, const QString& V) {
    CDesignSheet& sheet = e.Sheet;
    switch (id) {
    case PropertyId::LayoutName: return RenameLayout(e.Designer, V);
    case PropertyId::LayoutComment: sheet.Comment = V; return true;
    case PropertyId::PaperSize: {
        const qint32 n = static_cast<qint32>(Number(V)) + 1;
        return ChangeSize(e.Designer, sheet, e.Page, n, sheet.Orientation, sheet.SIZE);
    }
    case PropertyId::Orientation: {
        const qint32 o = static_cast<qint32>(Number(V));
        CSize swapped;
        swapped.cx = sheet.SIZE.cy;
        swapped.cy = sheet.SIZE.cx;
        const bool user = sheet.SizeNo == basGetPaperSize::kUserPaper;
        return ChangeSize(e.Designer, sheet, e.Page, sheet.SizeNo, o, user ? swapped : sheet.SIZE);
    }
    case PropertyId::SheetHeight:
    case PropertyId::SheetWidth: {
        // A height or a width makes a size of the user's own.
        CSize size = sheet.SIZE;
        (id == PropertyId::SheetHeight ? size.cy : size.cx) = Twips(V);
        return ChangeSize(e.Designer, sheet, e.Page, basGetPaperSize::kUserPaper, sheet.Orientation, size);
    }
    default: return true;
    }
}

// The rows of the selected items of every kind: printed or not, the border's or line's colour.
bool ApplyToEveryKind(const RowEdit& e, PropertyId id, const QString& V) {
    switch (id) {
    case PropertyId::Print: {
        const int prt = Digit(V);
        for (const ItemRef& item : e.Items) {
            if (auto line = item.Line())
                line->prt = prt;
            else if (BoxItem* box = item.Box())
                box->prt = prt;
        }
        return true;
    }
    case PropertyId::BorderColour: {
        const qint32 colour = ColourOf(static_cast<int>(Number(V)));
        for (const ItemRef& item : e.Items)
            item.SetBorderColor(colour);
        return true;
    }
    default: return true;
    }
}

// The box of the selection, or a line's ends, moved or sized to a value in centimetres; refused when
// an item would leave the sheet.
bool ApplyPlacement(const RowEdit& e, PropertyId id, const QString& V) {
    bool done = false;
    switch (id) {
    case PropertyId::Left: done = basChangeRect::ChangeData_Left(Twips(V)); break;
    case PropertyId::Top: done = basChangeRect::ChangeData_Top(Twips(V)); break;
    case PropertyId::Width: done = basChangeRect::ChangeData_Right(Twips(V)); break;
    case PropertyId::Height: done = basChangeRect::ChangeData_Bottom(Twips(V)); break;
    // A line's ends are not rounded to whole twips.
    case PropertyId::X1: done = basChangeRect::ChangeData_PosX1(LineTwips(V)); break;
    case PropertyId::Y1: done = basChangeRect::ChangeData_PosY1(LineTwips(V)); break;
    case PropertyId::X2: done = basChangeRect::ChangeData_PosX2(LineTwips(V)); break;
    case PropertyId::Y2: done = basChangeRect::ChangeData_PosY2(LineTwips(V)); break;
    default: return true;
    }
    return done || Refuse(e.Designer, Refusal());
}

// The text of the selected labels, and how labels and data boxes lay out theirs: spread, placement,
// border, wrap.
bool ApplyText(const RowEdit& e, PropertyId id, const QString& V) {
    if (id == PropertyId::LabelText) {
        ForEach<CLabelPrintStyle>(e.Items, kKindLabel, [&V](CLabelPrintStyle& l) { l.Text = V; });
        return true;
    }
    if (id == PropertyId::EvenSpacing || id == PropertyId::WordWrap) {
        const bool flag = Number(V) != 0;
        const bool equal = id == PropertyId::EvenSpacing;
        ForTexts(e.Items, [&](CFont&, bool& eq, quint8&, quint8&, bool& w) { (equal ? eq : w) = flag; });
        return true;
    }
    quint8 value = 0;
    if (!ToByte(V, value))
        return Overflow();
    const bool align = id == PropertyId::TextPlacement;
    ForTexts(e.Items, [&](CFont&, bool&, quint8& a, quint8& b, bool&) { (align ? a : b) = value; });
    return true;
}

// The font of the selected labels and data boxes.
bool ApplyFont(const RowEdit& e, PropertyId id, const QString& V) {
    switch (id) {
    case PropertyId::FontName: ForTexts(e.Items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.Name = V; }); break;
    case PropertyId::FontSize: {
        bool ok = false;
        const double size = V.trimmed().toDouble(&ok);
        if (!ok)
            return TypeMismatch();
        const float applied = basChangeFont::FontSizeOf(size);
        ForTexts(e.Items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.SIZE = applied; });
        break;
    }
    case PropertyId::FontColour: {
        const qint32 colour = ColourOf(static_cast<int>(Number(V)));
        ForTexts(e.Items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.Color = colour; });
        break;
    }
    case PropertyId::FontBold:
    case PropertyId::FontItalic:
    case PropertyId::FontUnderline: {
        const bool flag = Number(V) != 0;
        ForTexts(e.Items, [&](CFont& f, bool&, quint8&, quint8&, bool&) {
            (id == PropertyId::FontBold ? f.Bold : id == PropertyId::FontItalic ? f.Italic : f.Underline) = flag;
        });
        break;
    }
    default: break;
    }
    return true;
}

// Where the selected data boxes take their text from: the group, the item of the shown box's group,
// the first row.
bool ApplyDataSource(const RowEdit& e, PropertyId id, const QString& V) {
    switch (id) {
    case PropertyId::DataGroup: {
        quint8 group = 0;
        if (!ToByte(V, group))
            return Overflow();
        // A box that changes its group starts at the group's first item.
        ForEach<CDataPrintStyle>(e.Items, kKindData, [group](CDataPrintStyle& d) {
            if (d.shNo != group) {
                d.shNo = group;
                d.dtNo = 0;
            }
        });
        return true;
    }
    case PropertyId::DataItem: {
        const double n = std::nearbyint(Number(V));
        if (n < -32768 || n > 32767)
            return Overflow();
        // An item number means something only in the group it was picked from.
        const quint8 group = e.Shown.Kind() == kKindData ? e.Shown.As<CDataPrintStyle>()->shNo : 0;
        ForEach<CDataPrintStyle>(e.Items, kKindData, [&](CDataPrintStyle& d) {
            if (d.shNo == group)
                d.dtNo = static_cast<qint32>(n);
        });
        return true;
    }
    case PropertyId::DataStartRow: {
        bool ok = false;
        const int row = V.trimmed().toInt(&ok);
        if (!ok || row < 1 || row > 99) {
            const QString text = LabelStrings::Text(10012);
            return Refuse(e.Designer, text.isEmpty() ? QStringLiteral("変更できません。") : text);
        }
        ForEach<CDataPrintStyle>(e.Items, kKindData, [row](CDataPrintStyle& d) { d.StartRow = row; });
        return true;
    }
    default: return true;
    }
}

// The line style of the selected lines, rectangles and arcs; a line drawn other than solid is one
// twip wide.
bool ApplyLineStyle(const RowEdit& e, const QString& V) {
    quint8 style = 0;
    if (!ToByte(V, style))
        return Overflow();
    ForEach<CLinePrintStyle>(e.Items, kKindLine, [style](CLinePrintStyle& l) {
        l.BorderStyle = style;
        if (style != 0)
            l.BorderWidth = 1;
    });
    ForEach<CSquarePrintStyle>(e.Items, kKindSquare, [style](CSquarePrintStyle& s) { s.BorderStyle = style; });
    ForEach<CCirPrintStyle>(e.Items, kKindCir, [style](CCirPrintStyle& c) { c.BorderStyle = style; });
    return true;
}

// The width of the selected solid lines, rectangles and arcs: only a solid line has a width, so the
// row is refused without a word while the shown item is drawn otherwise.
bool ApplyLineWidth(const RowEdit& e, const QString& V) {
    quint8 width = 0;
    if (!ToByte(V, width))
        return Overflow();
    if (e.Shown.LineStyle() > 0)
        return false;
    if (width < 1 || width > 20)
        return Refuse(e.Designer, QStringLiteral("(1 ≦ 入力値 ≦ 20)にして下さい。"));
    ForEach<CLinePrintStyle>(e.Items, kKindLine, [width](CLinePrintStyle& l) {
        if (l.BorderStyle == 0)
            l.BorderWidth = width;
    });
    ForEach<CSquarePrintStyle>(e.Items, kKindSquare, [width](CSquarePrintStyle& s) {
        if (s.BorderStyle == 0)
            s.BorderWidth = width;
    });
    ForEach<CCirPrintStyle>(e.Items, kKindCir, [width](CCirPrintStyle& c) {
        if (c.BorderStyle == 0)
            c.BorderWidth = width;
    });
    return true;
}

// A rectangle's shape and fill, a picture's border and scale.
bool ApplyShapeAndPicture(const RowEdit& e, PropertyId id, const QString& V) {
    switch (id) {
    case PropertyId::PictureBorder: {
        quint8 style = 0;
        if (!ToByte(V, style))
            return Overflow();
        ForEach<CPicPrintStyle>(e.Items, kKindPic, [style](CPicPrintStyle& p) { p.BorderStyle = style; });
        return true;
    }
    case PropertyId::FillPattern: {
        const qint32 pattern = static_cast<qint32>(Number(V));
        ForEach<CSquarePrintStyle>(e.Items, kKindSquare, [pattern](CSquarePrintStyle& s) { s.Pattern = pattern; });
        return true;
    }
    case PropertyId::Shape: {
        const int shape = Digit(V);
        ForEach<CSquarePrintStyle>(e.Items, kKindSquare, [shape](CSquarePrintStyle& s) { s.Shape = shape; });
        return true;
    }
    case PropertyId::PictureScale: {
        const int zoom = Digit(V);
        ForEach<CPicPrintStyle>(e.Items, kKindPic, [zoom](CPicPrintStyle& p) { p.PicZoom = zoom; });
        return true;
    }
    default: return true;
    }
}

// The radius of the selected arcs, which keep their left and top (refused for all when one would come
// within 50 twips of the sheet's right edge), or their start or end angle.
bool ApplyArc(const RowEdit& e, PropertyId id, const QString& V) {
    if (id == PropertyId::Radius) {
        const qint32 r = Twips(V);
        for (const ItemRef& item : e.Items)
            if (item.Kind() == kKindCir && item.As<CCirPrintStyle>()->Left + 2 * r > e.Sheet.SIZE.cx - 50)
                return Refuse(e.Designer, Refusal());
        ForEach<CCirPrintStyle>(e.Items, kKindCir, [r](CCirPrintStyle& c) {
            c.rd = r;
            c.Right = c.Left + 2 * r;
            c.Bottom = c.Top + 2 * r;
        });
        e.Designer->SetGrabPos();
        return true;
    }
    const float radians = static_cast<float>(Number(V)) * kPi / 180.0f;
    const bool start = id == PropertyId::StartAngle;
    ForEach<CCirPrintStyle>(e.Items, kKindCir, [&](CCirPrintStyle& c) { (start ? c.StAn : c.EdAn) = radians; });
    return true;
}

}  // namespace

double Number(const QString& text) { return VbVal::Val(text); }

qint32 ColourOf(int index) {
    static const qint32 colours[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return index >= 1 && index <= 7 ? colours[index] : 0;
}

int IndexOfColour(qint32 colour) {
    for (int i = 1; i <= 7; ++i)
        if (ColourOf(i) == colour)
            return i;
    return 0;
}

bool Apply(frmDesign* designer, const ItemRef& shown, PropertyId id, const QString& V) {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (!sheet || !designer)
        return true;
    auto page = sheet->DPages->Item(designer->CurrentPage());
    if (!page)
        return true;
    const RowEdit edit{designer, *sheet, *page, Selected(*page), shown};
    if (IsLayoutRow(id))
        return ApplyToLayout(edit, id, V);
    switch (id) {
    case PropertyId::Print:
    case PropertyId::BorderColour: return ApplyToEveryKind(edit, id, V);
    case PropertyId::Left:
    case PropertyId::Top:
    case PropertyId::Width:
    case PropertyId::Height:
    case PropertyId::X1:
    case PropertyId::Y1:
    case PropertyId::X2:
    case PropertyId::Y2: return ApplyPlacement(edit, id, V);
    case PropertyId::LabelText:
    case PropertyId::EvenSpacing:
    case PropertyId::TextPlacement:
    case PropertyId::TextBorder:
    case PropertyId::WordWrap: return ApplyText(edit, id, V);
    case PropertyId::FontName:
    case PropertyId::FontSize:
    case PropertyId::FontBold:
    case PropertyId::FontItalic:
    case PropertyId::FontUnderline:
    case PropertyId::FontColour: return ApplyFont(edit, id, V);
    case PropertyId::DataGroup:
    case PropertyId::DataItem:
    case PropertyId::DataStartRow: return ApplyDataSource(edit, id, V);
    case PropertyId::LineStyle: return ApplyLineStyle(edit, V);
    case PropertyId::LineWidth: return ApplyLineWidth(edit, V);
    case PropertyId::PictureBorder:
    case PropertyId::FillPattern:
    case PropertyId::Shape:
    case PropertyId::PictureScale: return ApplyShapeAndPicture(edit, id, V);
    case PropertyId::Radius:
    case PropertyId::StartAngle:
    case PropertyId::EndAngle: return ApplyArc(edit, id, V);
    default: return true;
    }
}

bool Apply(frmDesign* designer, const ItemRef& shown, const QString& id, const QString& text) {
    return Apply(designer, shown, PropertyIdOf(id), text);
}

bool LoadPicture(frmDesign* designer) {
    FileDialogs::Request request;
    request.Filter = QStringLiteral(
        "すべての画像 (*.bmp;*.ico;*.wmf;*.emf;*.jpg)|*.bmp;*.ico;*.wmf;*.emf;*.jpg|ビットマップ (*.bmp)|*.bmp|"
        "アイコンファイル (*.ico)|*.ico|メタファイル (*.wmf;*.emf)|*.wmf;*.emf|JPEG ファイル (*.jpg)|*.jpg|"
        "すべてのファイル (*.*)|*.*");
    if (!FileDialogs::ShowOpen(request, designer)) {
        Err::Clear();
        return false;
    }
    const QString ext = request.FileName.right(4).toUpper();
    if (ext != QLatin1String(".BMP") && ext != QLatin1String(".ICO") && ext != QLatin1String(".WMF") &&
        ext != QLatin1String(".EMF") && ext != QLatin1String(".JPG"))
        return false;
    auto picture = LabelPicture::FromFile(request.FileName);
    if (!picture) {
        // A file the platform cannot decode (a metafile) is reported and changes nothing.
        Err::Raise(481, QStringLiteral("ピクチャが不正です。"), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    auto page = sheet && designer ? sheet->DPages->Item(designer->CurrentPage()) : nullptr;
    if (!page)
        return false;
    ForEach<CPicPrintStyle>(Selected(*page), kKindPic, [&picture](CPicPrintStyle& p) {
        p.Pic = picture;
        p.PicZoom = 0;
    });
    LayoutChanged = true;
    return true;
}

}  // namespace DvLBL2::PropertyEdits
