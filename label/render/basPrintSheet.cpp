#include "label/render/basPrintSheet.h"

#include "label/state/LibraryState.h"
#include "label/gdi/basGet1WidthPixel.h"
#include "label/render/basMain.h"
#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwDeviceContext.h"
#include "label/labeldata/basGetData.h"
#include "label/gdi/PrintDlg.h"
#include "label/render/PictureRenderer.h"
#include "label/render/basDrawRTF.h"
#include "label/render/basLogicalFont.h"
#include "label/render/basPrinterMarginSet.h"
#include "label/render/mdlAPIDraw.h"
#include "label/render/mdlFigureDrawEx.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"

#include <QFontMetrics>

#include <cmath>

namespace DvLBL2::basPrintSheet {

qint16 PrtMaxPage = 1;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kVisibleWhite = 234 | (234 << 8) | (234 << 16);
constexpr qint32 kHighlight = 0xC0FFFF;
constexpr double kHalfMillimetre = 28.35;
// Degrees within which a stored arc counts as a whole turn (the error of 2 pi held in single precision).
constexpr double kSingleTurnSlack = 1e-4;

float PrtZoom = 1;
float PrtTwipsPerPixelX = 15;
float PrtTwipsPerPixelY = 15;
float PrtOffsetX = 0;
float PrtOffsetY = 0;
qint32 PrtFrameColor = 0;
// The toolkit's style scale for circles and arcs.
double figureScale = 1;

bool IsScreen(int technology) { return technology == Gdi::DT_RASDISPLAY || technology == Gdi::DT_METAFILE; }
bool IsPrinter(int technology) { return technology == Gdi::DT_RASPRINTER || technology == Gdi::DT_PLOTTER; }

qint32 Visible(qint32 colour, qint16 mode) { return mode == kDesignMode && colour == kWhite ? kVisibleWhite : colour; }

struct Shift {
    double X = 0, Y = 0;
};

std::shared_ptr<CDesignSheet> Sheet(const QString& name) { return DesignSheets->Item(name); }

Shift ShiftOf(const CDesignSheet& sheet, qint16 page, qint16 mode) {
    if (mode == kOutputMode && page % 2 == 0 && sheet.PrtMode == 1)
        return {double(sheet.PrtPosiX), double(sheet.PrtPosiY)};
    return {};
}

// The box of an item in twips with shift and offset, and its device rectangle.
struct Box {
    double Left, Top, Right, Bottom;
    dwRECT Device() const {
        dwRECT r;
        r.SetRect(RoundToUnit(Left / PrtTwipsPerPixelX), RoundToUnit(Top / PrtTwipsPerPixelY),
                  RoundToUnit(Right / PrtTwipsPerPixelX), RoundToUnit(Bottom / PrtTwipsPerPixelY));
        return r;
    }
};

Box BoxOf(const BoxItem& item, const Shift& shift) {
    return {item.Left + shift.X + PrtOffsetX, item.Top + shift.Y + PrtOffsetY, item.Right + shift.X + PrtOffsetX,
            item.Bottom + shift.Y + PrtOffsetY};
}

void FramePen(dwDeviceContext& dc, dwPen& pen) {
    dc.SelectObjectPen(nullptr);
    pen.CreatePen(0, 1, PrtFrameColor);
    dc.SelectObjectPen(&pen);
}

// The four edges: left downwards, bottom to the right, right upwards, top to the left.
void Edges(quint32 hDC, const dwRECT& r, qint32 colour, qint32 style, qint32 width, double scale) {
    mdlFigureDrawEx::FigureDrawLineEx(hDC, r.Left, r.Top, r.Left, r.Bottom, colour, style, width, scale);
    mdlFigureDrawEx::FigureDrawLineEx(hDC, r.Left, r.Bottom, r.Right, r.Bottom, colour, style, width, scale);
    mdlFigureDrawEx::FigureDrawLineEx(hDC, r.Right, r.Bottom, r.Right, r.Top, colour, style, width, scale);
    mdlFigureDrawEx::FigureDrawLineEx(hDC, r.Right, r.Top, r.Left, r.Top, colour, style, width, scale);
}

void SelectHighlight(dwDeviceContext& dc, dwBrush& brush, qint16 mode) {
    if (mode == kDesignMode)
        brush.CreateSolidBrush(kHighlight);
    else
        brush.GetStockObject(dwBrush::NULL_BRUSH);
    dc.SelectBrush(&brush);
}

// The frame fill under a null pen, then the four edges.
void FilledFrame(quint32 hDC, dwDeviceContext& dc, dwPen& pen, const dwRECT& r, qint32 colour, qint32 width,
                 double scale) {
    dc.SelectObjectPen(nullptr);
    pen.CreatePen(5, 1, colour);
    dc.SelectObjectPen(&pen);
    dc.DrawRectangle(r);
    dc.SelectObjectPen(nullptr);
    Edges(hDC, r, colour, 0, width, scale);
}

template <typename Item>
void TextBorder(quint32 hDC, dwDeviceContext& dc, dwPen& pen, const Item& item, const Box& box, qint16 mode,
                bool raiseDotted) {
    const dwRECT r = box.Device();
    const double u = basGet1WidthPixel::Get_1WidthPixel(hDC, PrtZoom);
    const qint32 w = RoundToUnit(std::max(1.0, u));
    const qint32 colour = Visible(item.BorderColor, mode);
    if (mode == kDesignMode && item.BorderStyle != 1) {
        FramePen(dc, pen);
        dc.DrawRectangle(r);
    }
    const double ux1 = box.Left / PrtTwipsPerPixelX, ux2 = box.Right / PrtTwipsPerPixelX;
    double uy = box.Bottom / PrtTwipsPerPixelY;
    const double raised = RoundToUnit((box.Bottom - kHalfMillimetre) / PrtTwipsPerPixelY);
    switch (item.BorderStyle) {
    case 1: FilledFrame(hDC, dc, pen, r, colour, w, 1); break;
    case 2:
        if (mode == kDesignMode)
            uy = raised;
        mdlFigureDrawEx::FigureDrawLineEx(hDC, ux1, uy, ux2, uy, colour, 0, w, 1);
        break;
    case 3:
        if (mode == kDesignMode && raiseDotted)
            uy = raised;
        mdlFigureDrawEx::FigureDrawLineEx(hDC, ux1, uy, ux2, uy, colour, 2, w, u);
        break;
    case 4:
        mdlFigureDrawEx::FigureDrawLineEx(hDC, ux1, uy, ux2, uy, colour, 0, w, 1);
        mdlFigureDrawEx::FigureDrawLineEx(hDC, ux1, raised, ux2, raised, colour, 0, w, 1);
        break;
    default: break;
    }
}

template <typename Item>
void TextItem(quint32 hDC, dwDeviceContext& dc, const Item& item, const QString& text, const Box& box, qint16 mode,
              int technology) {
    CStdFont font;
    font.SetName(item.Font->Name);
    const float points = std::clamp(item.Font->SIZE, 1.0f, 400.0f);
    font.SetSIZE(std::round(double(points) * PrtZoom * Gdi::GetDeviceCaps(hDC, Gdi::LOGPIXELSX) / 72.0 * 10000) /
                 10000);
    font.SetBold(item.Font->Bold);
    font.SetItalic(item.Font->Italic);
    font.SetUnderline(item.Font->Underline);
    font.SetCharset(1);
    const quint32 hFont = basLogicalFont::CreateLogicalStdFontIndirect(&font);
    const quint32 previous = hFont ? Gdi::SelectObject(hDC, hFont) : 0;
    dwRECT inner;
    inner.SetRect(RoundToUnit(box.Left / PrtTwipsPerPixelX + 1), RoundToUnit(box.Top / PrtTwipsPerPixelY + 1),
                  RoundToUnit(box.Right / PrtTwipsPerPixelX - 1), RoundToUnit(box.Bottom / PrtTwipsPerPixelY - 1));
    dc.SelectObjectPen(nullptr);
    dc.SetTextColor(Visible(item.Font->Color, mode));
    if (item.Equal)
        fncPrtEqual(hDC, text, inner);
    else if (item.WordWrap)
        basDrawRTF::DrawWrapped(Visible(item.Font->Color, mode), item.Align, hDC, text, inner, dc);
    else
        dc.DrawText(text, -1, inner, GetTxtFormat(item.Align, item.WordWrap ? -1 : 0));
    Q_UNUSED(technology);
    Err::Clear();
    if (previous)
        Gdi::SelectObject(hDC, previous);
    if (hFont)
        Gdi::DeleteObject(hFont);
}

}  // namespace

void CalcZoom(float, float, float zoom) { PrtZoom = zoom; }

void InitPrtPalam(quint32 hDC) {
    if (Gdi::Context* c = Gdi::ContextOf(hDC))
        c->BkModeValue = Gdi::TRANSPARENT;
    if (Gdi::Context* c = Gdi::ContextOf(DesignerPrintDlg().hDC()))
        c->BkModeValue = Gdi::TRANSPARENT;
}

qint32 GetTxtFormat(quint8 align, qint16 wordWrap) {
    static const qint32 kFormats[] = {0, 1, 2, 36, 37, 38, 40, 41, 42};
    const qint32 format = align <= 8 ? kFormats[align] : 0;
    return wordWrap ? format + 16 : format;
}

int LenMbcs(const QString& text) { return Cp932::ByteLength(text); }

void fncPrtEqual(quint32 hDC, const QString& text, const dwRECT& rect) {
    Gdi::Context* c = Gdi::ContextOf(hDC);
    if (!c || !c->Painter)
        return;
    const int n = static_cast<int>(text.size());
    if (n == 0)
        return;
    dwDeviceContext dc;
    dc.SethDC(hDC);
    if (n == 1) {
        dc.DrawText(text, -1, rect, 1);
        return;
    }
    QFont font = c->Painter->font();
    if (const Gdi::Object* o = Gdi::ObjectOf(c->FontHandle))
        font = o->Font;
    const QFontMetrics metrics(font, c->Device);
    const double w1 = metrics.horizontalAdvance(text.left(1));
    const double wn = metrics.horizontalAdvance(text.right(1));
    const double step = (rect.Right - rect.Left - (w1 + wn) / 2) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double wi = metrics.horizontalAdvance(text.mid(i, 1));
        dwRECT r = rect;
        r.Left = RoundToUnit(rect.Left + (w1 - wi) / 2 + step * i);
        dc.DrawText(text.mid(i, 1), -1, r, 0);
    }
}

void PrintClsPic(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    const Shift shift = ShiftOf(*sheet, page, mode);
    dwDeviceContext dc;
    dc.SethDC(hDC);
    dwBrush brush;
    dwPen pen;
    SelectHighlight(dc, brush, mode);
    Gdi::Context* c = Gdi::ContextOf(hDC);
    for (const auto& item : sheet->DPages->Item(1)->Pics.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const Box box = BoxOf(*item, shift);
        const double bw = item->Width();
        const double bh = item->Height();
        if (item->Pic && c && c->Painter && !item->Pic->Image().isNull()) {
            const QImage& image = item->Pic->Image();
            // The picture's own size in twips at the device's resolution of the picture (96 dpi).
            const double pw = image.width() * 15.0;
            const double ph = image.height() * 15.0;
            const double tx = PrtTwipsPerPixelX * PrtZoom;
            const double ty = PrtTwipsPerPixelY * PrtZoom;
            auto deviceRect = [&](double l, double t, double w, double h) {
                return QRectF(l * PrtZoom / tx, t * PrtZoom / ty, w * PrtZoom / tx, h * PrtZoom / ty);
            };
            Gdi::Prepare(*c, false, false);
            switch (item->PicZoom) {
            case 0: {
                const double dw = std::min(bw, pw);
                const double dh = std::min(bh, ph);
                basMain::LEAD().Render(*c->Painter, *item->Pic, QRectF(0, 0, dw / 15.0, dh / 15.0),
                                       deviceRect(box.Left, box.Top, dw, dh));
                break;
            }
            case 1:
                basMain::LEAD().Render(*c->Painter, *item->Pic, QRectF(image.rect()),
                                       deviceRect(box.Left, box.Top, bw, bh));
                break;
            case 2: {
                const double f = std::min(bw / pw, bh / ph);
                const double sx = RoundToUnit(bw - pw * f);
                const double sy = RoundToUnit(bh - ph * f);
                basMain::LEAD().Render(*c->Painter, *item->Pic, QRectF(image.rect()),
                                       deviceRect(box.Left + sx / 2, box.Top + sy / 2, pw * f, ph * f));
                break;
            }
            default: break;
            }
        }
        const dwRECT r = box.Device();
        if (mode == kDesignMode && item->BorderStyle == 0) {
            FramePen(dc, pen);
            dc.DrawRectangle(r);
        }
        if (item->BorderStyle == 1) {
            const double u = basGet1WidthPixel::Get_1WidthPixel(hDC, PrtZoom);
            FilledFrame(hDC, dc, pen, r, Visible(item->BorderColor, mode), RoundToUnit(std::max(1.0, u)), u);
        }
    }
    dc.SelectObjectPen(nullptr);
    dc.SelectObjectBrush(nullptr);
    Err::Clear();
}

void PrintClsLabel(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int technology) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    const Shift shift = ShiftOf(*sheet, page, mode);
    dwDeviceContext dc;
    dc.SethDC(hDC);
    dwBrush brush;
    dwPen pen;
    SelectHighlight(dc, brush, mode);
    for (const auto& item : sheet->DPages->Item(1)->Labels.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const Box box = BoxOf(*item, shift);
        TextBorder(hDC, dc, pen, *item, box, mode, true);
        TextItem(hDC, dc, *item, item->Text, box, mode, technology);
    }
    dc.SelectObjectPen(nullptr);
    dc.SelectObjectBrush(nullptr);
    Err::Clear();
}

void PrintClsData(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName, int technology) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    const Shift shift = ShiftOf(*sheet, page, mode);
    dwDeviceContext dc;
    dc.SethDC(hDC);
    dwBrush brush;
    dwPen pen;
    SelectHighlight(dc, brush, mode);
    for (const auto& item : sheet->DPages->Item(1)->Datas.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const Box box = BoxOf(*item, shift);
        const QString text = basGetData::GetSheetData(item->shNo, item->dtNo, item->StartRow, sheet->PageRow, page);
        TextBorder(hDC, dc, pen, *item, box, mode, false);
        TextItem(hDC, dc, *item, text, box, mode, technology);
    }
    dc.SelectObjectPen(nullptr);
    dc.SelectObjectBrush(nullptr);
    Err::Clear();
}

void PrintClsLine(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    const Shift shift = ShiftOf(*sheet, page, mode);
    const double u = basGet1WidthPixel::Get_1WidthPixel(hDC, PrtZoom);
    for (const auto& item : sheet->DPages->Item(1)->Lines.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const double x1 = item->x1() + shift.X + PrtOffsetX, y1 = item->y1() + shift.Y + PrtOffsetY;
        const double x2 = item->x2() + shift.X + PrtOffsetX, y2 = item->y2() + shift.Y + PrtOffsetY;
        const double w = std::max(1.0, item->BorderWidth * u);
        mdlFigureDrawEx::FigureDrawLineEx(hDC, x1 / PrtTwipsPerPixelX, y1 / PrtTwipsPerPixelY, x2 / PrtTwipsPerPixelX,
                                          y2 / PrtTwipsPerPixelY, Visible(item->BorderColor, mode), item->BorderStyle,
                                          RoundToUnit(w), u);
    }
}

void PrintClsSquare(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    const Shift shift = ShiftOf(*sheet, page, mode);
    dwDeviceContext dc;
    dc.SethDC(hDC);
    const double u = basGet1WidthPixel::Get_1WidthPixel(hDC, PrtZoom);
    for (const auto& item : sheet->DPages->Item(1)->Squares.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const Box box = BoxOf(*item, shift);
        const dwRECT r = box.Device();
        dc.SelectObjectPen(nullptr);
        dc.SelectObjectBrush(nullptr);
        dwPen pen;
        pen.CreatePen(5, 1, item->BorderColor);
        dc.SelectObjectPen(&pen);
        dwBrush brush;
        bool haveBrush = true;
        if (item->Pattern == 0)
            brush.CreateSolidBrush(item->BorderColor);
        else if (item->Pattern == 1)
            brush.GetStockObject(dwBrush::NULL_BRUSH);
        else if (item->Pattern >= 2 && item->Pattern <= 7)
            brush.CreateHatchBrush(item->Pattern - 2, item->BorderColor);
        else
            haveBrush = false;
        if (haveBrush)
            dc.SelectObjectBrush(&brush);
        const qint32 colour = Visible(item->BorderColor, mode);
        const qint32 w = RoundToUnit(std::max(1.0, item->BorderWidth * u));
        // Style 5 ("実線なし") draws no outline.
        const bool outline = item->BorderStyle != 5;
        if (item->Shape == 0) {
            dc.DrawRectangle(r);
            dc.SelectObjectPen(nullptr);
            if (outline)
                Edges(hDC, r, colour, item->BorderStyle, w, u);
        } else if (item->Shape == 1) {
            dc.SelectObjectPen(nullptr);
            dc.SelectObjectBrush(nullptr);
            if (outline) {
                mdlFigureDrawEx::FigureDrawEllipseEx(hDC, box.Left / PrtTwipsPerPixelX, box.Top / PrtTwipsPerPixelY,
                                                     box.Right / PrtTwipsPerPixelX, box.Bottom / PrtTwipsPerPixelY,
                                                     item->BorderStyle, w, item->Pattern, colour, u);
            } else if (haveBrush) {
                dc.SelectObjectPen(&pen);
                dc.SelectObjectBrush(&brush);
                dc.DrawEllipse(r);
            }
        }
        dc.SelectObjectPen(nullptr);
        dc.SelectObjectBrush(nullptr);
    }
    Err::Clear();
}

void PrintClsCir(quint32 hDC, qint16 page, qint16 mode, const QString& layoutName) {
    auto sheet = Sheet(layoutName);
    if (!sheet || sheet->DPages->Count() == 0)
        return;
    figureScale = 1;
    const Shift shift = ShiftOf(*sheet, page, mode);
    const double u = basGet1WidthPixel::Get_1WidthPixel(hDC, PrtZoom);
    for (const auto& item : sheet->DPages->Item(1)->Cirs.Members()) {
        if (item->prt != 0 && mode != kDesignMode)
            continue;
        const double left = item->Left + shift.X + PrtOffsetX;
        const double top = item->Top + shift.Y + PrtOffsetY;
        const double r = item->rd;
        const double s = item->StAn * 180 / kPi;
        double e = item->EdAn * 180 / kPi;
        if (s > e)
            e += 360;
        // A whole turn typed as 360 degrees is stored as the single nearest to 2 pi, a little above it; taken
        // as it stands it would draw a dot of an arc instead of the circle.
        if (std::fabs(e - s - 360) < kSingleTurnSlack)
            e = s + 360;
        const double w = std::max(1.0, item->BorderWidth * u);
        if (item->BorderStyle == 5)
            continue;
        mdlFigureDrawEx::FigureDrawEllipse(hDC, (left + r) / PrtTwipsPerPixelX, (top + r) / PrtTwipsPerPixelY,
                                           r / PrtTwipsPerPixelX, r / PrtTwipsPerPixelY, 0, -e, -s, 0,
                                           Visible(item->BorderColor, mode), item->BorderStyle, RoundToUnit(w), u);
    }
}

void DrawPage(quint32 hDC, QObject*, const QString& layoutName, qint16 page, qint16 mode, float zoom) {
    Gdi::Context* c = Gdi::ContextOf(hDC);
    if (!c)
        return;
    const int technology = Gdi::GetDeviceCaps(hDC, Gdi::TECHNOLOGY);
    if (IsScreen(technology) || IsPrinter(technology))
        CalcZoom(0, 0, zoom);
    if (!(PrtZoom > 0) || !std::isfinite(PrtZoom))
        PrtZoom = 1;
    const int dpiX = Gdi::GetDeviceCaps(hDC, Gdi::LOGPIXELSX);
    const int dpiY = Gdi::GetDeviceCaps(hDC, Gdi::LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return;
    PrtTwipsPerPixelX = 1440.0f / dpiX / PrtZoom;
    PrtTwipsPerPixelY = 1440.0f / dpiY / PrtZoom;
    if (IsPrinter(technology))
        InitPrtPalam(hDC);
    auto sheet = Sheet(layoutName);
    if (!sheet)
        return;
    if (mode == kOutputMode) {
        PrtFrameColor = 0;
        PrtOffsetX = sheet->Margin->X;
        PrtOffsetY = sheet->Margin->y;
        if (IsPrinter(technology)) {
            basPrinterMarginSet::PrinterMargin margin;
            basPrinterMarginSet::GetPrinterMinMargin(margin, hDC);
            PrtOffsetX -= margin.Left / 100.0 * 56.7;
            PrtOffsetY -= margin.Top / 100.0 * 56.7;
        }
    } else {
        PrtFrameColor = 0xFF0000;
        PrtOffsetX = 0;
        PrtOffsetY = 0;
        c->Rop2 = Gdi::R2_MASKPEN;
    }
    mdlAPIDraw::SetLineStyle();
    auto drawAll = [&](qint16 p) {
        PrintClsPic(hDC, p, mode, layoutName, technology);
        PrintClsLabel(hDC, p, mode, layoutName, technology);
        PrintClsData(hDC, p, mode, layoutName, technology);
        PrintClsLine(hDC, p, mode, layoutName);
        PrintClsSquare(hDC, p, mode, layoutName);
        PrintClsCir(hDC, p, mode, layoutName);
    };
    if (mode == kOutputMode && sheet->PrtMode == 1) {
        for (qint32 p = page; p <= page + 1; ++p) {
            if (p > PrtMaxPage)
                break;
            drawAll(static_cast<qint16>(p));
        }
    } else {
        drawAll(page);
    }
    if (mode == kDesignMode)
        c->Rop2 = Gdi::R2_COPYPEN;
}

}  // namespace DvLBL2::basPrintSheet
