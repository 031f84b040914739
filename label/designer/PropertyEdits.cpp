#include "label/designer/PropertyEdits.h"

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
bool Unconvertible(long number) {
    Err::Raise(number, number == 6 ? QStringLiteral("オーバーフローしました。") : QStringLiteral("型が一致しません。"),
               QStringLiteral("DvLBL2"));
    basErrTrap::Error_Trap();
    return false;
}

qint32 Twips(const QString& text) { return static_cast<qint32>(std::nearbyint(Number(text) * 567)); }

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
    if (sizeNo != 42)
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

bool Apply(frmDesign* designer, const ItemRef& shown, const QString& id, const QString& V) {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (!sheet || !designer)
        return true;
    auto page = sheet->DPages->Item(designer->CurrentPage());
    if (!page)
        return true;
    const QList<ItemRef> items = Selected(*page);
    if (id == QLatin1String("ID0001"))
        return RenameLayout(designer, V);
    if (id == QLatin1String("ID0050")) {
        sheet->Comment = V;
        return true;
    }
    if (id == QLatin1String("ID0004")) {
        const qint32 n = static_cast<qint32>(Number(V)) + 1;
        return ChangeSize(designer, *sheet, *page, n, sheet->Orientation, sheet->SIZE);
    }
    if (id == QLatin1String("ID0005")) {
        const qint32 o = static_cast<qint32>(Number(V));
        CSize swapped;
        swapped.cx = sheet->SIZE.cy;
        swapped.cy = sheet->SIZE.cx;
        return ChangeSize(designer, *sheet, *page, sheet->SizeNo, o, sheet->SizeNo == 42 ? swapped : sheet->SIZE);
    }
    if (id == QLatin1String("ID0010") || id == QLatin1String("ID0011")) {
        CSize size = sheet->SIZE;
        (id == QLatin1String("ID0010") ? size.cy : size.cx) = Twips(V);
        return ChangeSize(designer, *sheet, *page, 42, sheet->Orientation, size);
    }
    if (id == QLatin1String("ID0101")) {
        const int prt = Digit(V);
        for (const ItemRef& item : items) {
            if (auto line = item.Line())
                line->prt = prt;
            else if (BoxItem* box = item.Box())
                box->prt = prt;
        }
        return true;
    }
    if (id == QLatin1String("ID0102")) {
        ForEach<CLabelPrintStyle>(items, kKindLabel, [&V](CLabelPrintStyle& l) { l.Text = V; });
        return true;
    }
    if (id >= QLatin1String("ID0103") && id <= QLatin1String("ID0106")) {
        const qint32 t = Twips(V);
        const bool done = id == QLatin1String("ID0103")   ? basChangeRect::ChangeData_Left(t)
                          : id == QLatin1String("ID0104") ? basChangeRect::ChangeData_Top(t)
                          : id == QLatin1String("ID0105") ? basChangeRect::ChangeData_Right(t)
                                                          : basChangeRect::ChangeData_Bottom(t);
        return done || Refuse(designer, Refusal());
    }
    if (id == QLatin1String("ID0107") || id == QLatin1String("ID0110")) {
        const bool flag = Number(V) != 0;
        const bool equal = id == QLatin1String("ID0107");
        ForTexts(items, [&](CFont&, bool& e, quint8&, quint8&, bool& w) { (equal ? e : w) = flag; });
        return true;
    }
    if (id == QLatin1String("ID0108") || id == QLatin1String("ID0109")) {
        quint8 value = 0;
        if (!ToByte(V, value))
            return Unconvertible(6);
        const bool align = id == QLatin1String("ID0108");
        ForTexts(items, [&](CFont&, bool&, quint8& a, quint8& b, bool&) { (align ? a : b) = value; });
        return true;
    }
    if (id == QLatin1String("ID0112")) {
        ForTexts(items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.Name = V; });
        return true;
    }
    if (id == QLatin1String("ID0113")) {
        bool ok = false;
        const double size = V.trimmed().toDouble(&ok);
        if (!ok)
            return Unconvertible(13);
        const float applied = basChangeFont::FontSizeOf(size);
        ForTexts(items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.SIZE = applied; });
        return true;
    }
    if (id == QLatin1String("ID0114") || id == QLatin1String("ID0115") || id == QLatin1String("ID0116")) {
        const bool flag = Number(V) != 0;
        ForTexts(items, [&](CFont& f, bool&, quint8&, quint8&, bool&) {
            (id == QLatin1String("ID0114") ? f.Bold : id == QLatin1String("ID0115") ? f.Italic : f.Underline) = flag;
        });
        return true;
    }
    if (id == QLatin1String("ID0117")) {
        const qint32 colour = ColourOf(static_cast<int>(Number(V)));
        ForTexts(items, [&](CFont& f, bool&, quint8&, quint8&, bool&) { f.Color = colour; });
        return true;
    }
    if (id == QLatin1String("ID0118")) {
        const qint32 colour = ColourOf(static_cast<int>(Number(V)));
        for (const ItemRef& item : items) {
            switch (item.Kind()) {
            case kKindLabel: item.As<CLabelPrintStyle>()->BorderColor = colour; break;
            case kKindData: item.As<CDataPrintStyle>()->BorderColor = colour; break;
            case kKindLine: item.As<CLinePrintStyle>()->BorderColor = colour; break;
            case kKindSquare: item.As<CSquarePrintStyle>()->BorderColor = colour; break;
            case kKindPic: item.As<CPicPrintStyle>()->BorderColor = colour; break;
            case kKindCir: item.As<CCirPrintStyle>()->BorderColor = colour; break;
            default: break;
            }
        }
        return true;
    }
    if (id == QLatin1String("ID0201")) {
        quint8 group = 0;
        if (!ToByte(V, group))
            return Unconvertible(6);
        ForEach<CDataPrintStyle>(items, kKindData, [group](CDataPrintStyle& d) {
            if (d.shNo != group) {
                d.shNo = group;
                d.dtNo = 0;
            }
        });
        return true;
    }
    if (id == QLatin1String("ID0202")) {
        const double n = std::nearbyint(Number(V));
        if (n < -32768 || n > 32767)
            return Unconvertible(6);
        const quint8 group = shown.Kind() == kKindData ? shown.As<CDataPrintStyle>()->shNo : 0;
        ForEach<CDataPrintStyle>(items, kKindData, [&](CDataPrintStyle& d) {
            if (d.shNo == group)
                d.dtNo = static_cast<qint32>(n);
        });
        return true;
    }
    if (id == QLatin1String("ID0204")) {
        bool ok = false;
        const int row = V.trimmed().toInt(&ok);
        if (!ok || row < 1 || row > 99) {
            const QString text = LabelStrings::Text(10012);
            return Refuse(designer, text.isEmpty() ? QStringLiteral("変更できません。") : text);
        }
        ForEach<CDataPrintStyle>(items, kKindData, [row](CDataPrintStyle& d) { d.StartRow = row; });
        return true;
    }
    if (id >= QLatin1String("ID0301") && id <= QLatin1String("ID0304")) {
        const float v = static_cast<float>(Number(V) * 567);
        const bool done = id == QLatin1String("ID0301")   ? basChangeRect::ChangeData_PosX1(v)
                          : id == QLatin1String("ID0302") ? basChangeRect::ChangeData_PosY1(v)
                          : id == QLatin1String("ID0303") ? basChangeRect::ChangeData_PosX2(v)
                                                          : basChangeRect::ChangeData_PosY2(v);
        return done || Refuse(designer, Refusal());
    }
    if (id == QLatin1String("ID0305")) {
        quint8 style = 0;
        if (!ToByte(V, style))
            return Unconvertible(6);
        ForEach<CLinePrintStyle>(items, kKindLine, [style](CLinePrintStyle& l) {
            l.BorderStyle = style;
            if (style != 0)
                l.BorderWidth = 1;
        });
        ForEach<CSquarePrintStyle>(items, kKindSquare, [style](CSquarePrintStyle& s) { s.BorderStyle = style; });
        ForEach<CCirPrintStyle>(items, kKindCir, [style](CCirPrintStyle& c) { c.BorderStyle = style; });
        return true;
    }
    if (id == QLatin1String("ID0306")) {
        quint8 width = 0;
        if (!ToByte(V, width))
            return Unconvertible(6);
        quint8 shownStyle = 0;
        if (shown.Kind() == kKindLine)
            shownStyle = shown.As<CLinePrintStyle>()->BorderStyle;
        else if (shown.Kind() == kKindSquare)
            shownStyle = shown.As<CSquarePrintStyle>()->BorderStyle;
        else if (shown.Kind() == kKindCir)
            shownStyle = shown.As<CCirPrintStyle>()->BorderStyle;
        if (shownStyle > 0)
            return false;
        if (width < 1 || width > 20)
            return Refuse(designer, QStringLiteral("(1 ≦ 入力値 ≦ 20)にして下さい。"));
        ForEach<CLinePrintStyle>(items, kKindLine, [width](CLinePrintStyle& l) {
            if (l.BorderStyle == 0)
                l.BorderWidth = width;
        });
        ForEach<CSquarePrintStyle>(items, kKindSquare, [width](CSquarePrintStyle& s) {
            if (s.BorderStyle == 0)
                s.BorderWidth = width;
        });
        ForEach<CCirPrintStyle>(items, kKindCir, [width](CCirPrintStyle& c) {
            if (c.BorderStyle == 0)
                c.BorderWidth = width;
        });
        return true;
    }
    if (id == QLatin1String("ID0307")) {
        quint8 style = 0;
        if (!ToByte(V, style))
            return Unconvertible(6);
        ForEach<CPicPrintStyle>(items, kKindPic, [style](CPicPrintStyle& p) { p.BorderStyle = style; });
        return true;
    }
    if (id == QLatin1String("ID0308")) {
        const qint32 pattern = static_cast<qint32>(Number(V));
        ForEach<CSquarePrintStyle>(items, kKindSquare, [pattern](CSquarePrintStyle& s) { s.Pattern = pattern; });
        return true;
    }
    if (id == QLatin1String("ID0401")) {
        const int shape = Digit(V);
        ForEach<CSquarePrintStyle>(items, kKindSquare, [shape](CSquarePrintStyle& s) { s.Shape = shape; });
        return true;
    }
    if (id == QLatin1String("ID0702")) {
        const int zoom = Digit(V);
        ForEach<CPicPrintStyle>(items, kKindPic, [zoom](CPicPrintStyle& p) { p.PicZoom = zoom; });
        return true;
    }
    if (id == QLatin1String("ID0901")) {
        const qint32 r = Twips(V);
        for (const ItemRef& item : items)
            if (item.Kind() == kKindCir && item.As<CCirPrintStyle>()->Left + 2 * r > sheet->SIZE.cx - 50)
                return Refuse(designer, Refusal());
        ForEach<CCirPrintStyle>(items, kKindCir, [r](CCirPrintStyle& c) {
            c.rd = r;
            c.Right = c.Left + 2 * r;
            c.Bottom = c.Top + 2 * r;
        });
        designer->SetGrabPos();
        return true;
    }
    if (id == QLatin1String("ID0902") || id == QLatin1String("ID0903")) {
        const float radians = static_cast<float>(Number(V)) * kPi / 180.0f;
        const bool start = id == QLatin1String("ID0902");
        ForEach<CCirPrintStyle>(items, kKindCir, [&](CCirPrintStyle& c) { (start ? c.StAn : c.EdAn) = radians; });
        return true;
    }
    return true;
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
