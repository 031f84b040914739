/*
 * Wraps pens, brushes, bitmaps and regions as numbers that stand for entries in the shared handle
 * table, with Qt objects doing the real work behind them. A create method fills a Gdi::Object,
 * hands it to Gdi::AddObject and keeps the returned handle; later calls look the entry up again
 * through Gdi::ObjectOf. Pens, brushes and bitmaps carry a flag that decides whether the cleanup
 * method deletes the handle, so replacing a handle goes through cleanup first. Failures are
 * reported through dwErrors under the class's own name, after which the method returns without a
 * result.
 */
#include "label/gdi/dwGraphicObjects.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwDeviceContext.h"
#include "label/gdi/dwErrors.h"

#include <QPainterPath>

namespace DvLBL2 {

namespace {

// The four reporters differ only in the source name they attach; without an argument they report a
// failed platform routine.
void PenError(int code = dwErrors::kApiResult) { dwErrors::RaiseError(code, QStringLiteral("dwPen")); }
void BrushError(int code = dwErrors::kApiResult) { dwErrors::RaiseError(code, QStringLiteral("dwBrush")); }
void BitmapError(int code = dwErrors::kApiResult) { dwErrors::RaiseError(code, QStringLiteral("dwBitmap")); }
void RgnError(int code = dwErrors::kApiResult) { dwErrors::RaiseError(code, QStringLiteral("dwRegion")); }

// NoBrush doubles as the mark for an unknown hatch number, which CreateHatchBrush tests for.
Qt::BrushStyle HatchStyle(qint32 hatch) {
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

// A handle that is unknown or belongs to another kind of object reads as an empty region, so the
// combining and testing methods need no separate check of their operands.
QRegion RegionOf(quint32 handle) {
    const Gdi::Object* o = Gdi::ObjectOf(handle);
    return o && o->Type == Gdi::OBJ_REGION ? o->Region : QRegion();
}

}  // namespace

// The stock pen is borrowed: owned_ stays false, so the destructor leaves it in the table.
dwPen::dwPen() : hPen_(Gdi::StockObject(WHITE_PEN)) {}

dwPen::~dwPen() { Cleanup(); }

// Cleanup has to run while hPen_ still names the old pen. The new handle counts as borrowed and is
// not checked here.
void dwPen::SethPen(quint32 handle) {
    Cleanup();
    hPen_ = handle;
    owned_ = false;
}

// An own pen is released before the number is checked, so after a number outside 6 to 8 the
// wrapper holds the white stock pen; a borrowed pen stays as it was.
void dwPen::GetStockObject(qint16 number) {
    Cleanup();
    if (number < WHITE_PEN || number > NULL_PEN)
        return PenError(dwErrors::kInvalidParameter);
    hPen_ = Gdi::StockObject(number);
    owned_ = false;
}

// The new pen is made first and the old one released after that. A style outside 0 to 6 leaves
// made at 0, which is reported once the old pen has been cleaned up.
void dwPen::CreatePen(qint32 nPenStyle, qint32 nWidth, qint32 crColor) {
    quint32 made = 0;
    if (nPenStyle >= 0 && nPenStyle <= 6) {
        Gdi::Object o;
        o.Type = Gdi::OBJ_PEN;
        // Indexed by nPenStyle, so its seven entries must match the range test above; style 6
        // draws solid like style 0.
        static const Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                               Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
        // A negative width becomes 0, which Qt draws as a one-pixel line whatever the painter's
        // scale.
        o.Pen = QPen(Gdi::ColorOf(crColor), std::max(0, nWidth), kStyles[nPenStyle], Qt::FlatCap, Qt::MiterJoin);
        made = Gdi::AddObject(o);
    }
    Cleanup();
    if (!made)
        return PenError();
    hPen_ = made;
    owned_ = true;
}

// Acts only on an own pen and falls back to the white stock pen, so a second call does nothing and
// hPen_ does not keep a deleted handle.
void dwPen::Cleanup() {
    if (!owned_)
        return;
    Gdi::DeleteObject(hPen_);
    owned_ = false;
    hPen_ = Gdi::StockObject(WHITE_PEN);
}

dwBrush::dwBrush() : hBrush_(Gdi::StockObject(WHITE_BRUSH)) {}

dwBrush::~dwBrush() { Cleanup(); }

// The type is checked before Cleanup, so a refused handle leaves the current brush in place. An
// accepted one is borrowed, since created_ is false from here on.
void dwBrush::SethBrush(quint32 handle) {
    if (Gdi::ObjectType(handle) != Gdi::OBJ_BRUSH)
        return BrushError(dwErrors::kInvalidParameter);
    Cleanup();
    hBrush_ = handle;
}

// Ownership can only be taken here: true makes Cleanup delete the held handle later, while false
// is ignored.
void dwBrush::SetCreated(bool value) {
    if (value)
        created_ = true;
}

void dwBrush::GetStockObject(qint16 number) {
    Cleanup();
    if (number < WHITE_BRUSH || number > NULL_BRUSH)
        return BrushError(dwErrors::kInvalidParameter);
    hBrush_ = Gdi::StockObject(number);
}

// Takes ownership of a handle the caller has just added. Cleanup must come first, as it deletes
// whatever hBrush_ names at that moment.
void dwBrush::Hold(quint32 handle) {
    Cleanup();
    hBrush_ = handle;
    created_ = true;
}

void dwBrush::CreateSolidBrush(qint32 crColor) {
    Gdi::Object o;
    o.Type = Gdi::OBJ_BRUSH;
    o.Brush = QBrush(Gdi::ColorOf(crColor));
    Hold(Gdi::AddObject(o));
}

// An unknown hatch is refused before anything is made, so the current brush survives.
void dwBrush::CreateHatchBrush(qint32 hatchStyle, qint32 crColor) {
    const Qt::BrushStyle style = HatchStyle(hatchStyle);
    if (style == Qt::NoBrush)
        return BrushError();
    Gdi::Object o;
    o.Type = Gdi::OBJ_BRUSH;
    o.Brush = QBrush(Gdi::ColorOf(crColor), style);
    Hold(Gdi::AddObject(o));
}

// A hollow brush is a real table entry with an empty pattern, owned like the others; its colour
// and hatch are not read.
void dwBrush::CreateBrushIndirect(const dwLogBrush& d) {
    switch (d.lbStyle) {
    case 0: return CreateSolidBrush(d.lbColor);
    case 1: {
        Gdi::Object o;
        o.Type = Gdi::OBJ_BRUSH;
        o.Brush = QBrush(Qt::NoBrush);
        return Hold(Gdi::AddObject(o));
    }
    case 2: return CreateHatchBrush(d.lbHatch, d.lbColor);
    default: return BrushError();
    }
}

void dwBrush::Cleanup() {
    if (!created_)
        return;
    Gdi::DeleteObject(hBrush_);
    created_ = false;
    hBrush_ = Gdi::StockObject(WHITE_BRUSH);
}

dwBitmap::~dwBitmap() { ClearBitmap(); }

bool dwBitmap::IsStockBitmap() const {
    if (!hBitmap_)
        BitmapError(dwErrors::kUninitialized);
    return stock_;
}

// The earlier own image is released before the arguments are checked, so it is gone even when the
// new size or depth is refused.
void dwBitmap::CreateBitmap(qint32 nWidth, qint32 nHeight, qint32 nPlanes, qint32 nBitCount, const QByteArray& bits) {
    ClearBitmap();
    if (nWidth <= 0 || nHeight <= 0 || nWidth > Gdi::kMaxRasterSide || nHeight > Gdi::kMaxRasterSide || nPlanes != 1 ||
        (nBitCount != 1 && nBitCount != 32))
        return BitmapError();
    QImage image(nWidth, nHeight, nBitCount == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
    image.fill(0);
    // Incoming 1-bit rows are padded to 16 bits: a width of 17 gives (17 + 15) / 16 = 2 words, so
    // 4 bytes. 32-bit rows need no padding.
    const qsizetype stride = nBitCount == 1 ? ((nWidth + 15) / 16) * 2 : qsizetype(nWidth) * 4;
    // Copying stops at the first row that bits does not hold in full; the rows after it keep the
    // zero fill. Rows are copied one by one because QImage pads its scan lines to 32 bits, so its
    // stride can differ from the incoming one.
    for (int row = 0; row < nHeight && (row + 1) * stride <= bits.size(); ++row)
        memcpy(image.scanLine(row), bits.constData() + row * stride, std::min<qsizetype>(stride, image.bytesPerLine()));
    Gdi::Object o;
    o.Type = Gdi::OBJ_BITMAP;
    o.Image = image;
    hBitmap_ = Gdi::AddObject(o);
    stock_ = false;
}

// The context only has to hold a handle; its own format is not consulted, and the image is 32-bit
// and starts black.
void dwBitmap::CreateCompatibleBitmap(const dwDeviceContext& context, qint32 nWidth, qint32 nHeight) {
    ClearBitmap();
    if (!context.hDC() || nWidth <= 0 || nHeight <= 0 || nWidth > Gdi::kMaxRasterSide || nHeight > Gdi::kMaxRasterSide)
        return BitmapError();
    Gdi::Object o;
    o.Type = Gdi::OBJ_BITMAP;
    o.Image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    o.Image.fill(Qt::black);
    hBitmap_ = Gdi::AddObject(o);
    stock_ = false;
}

void dwBitmap::LoadBitmap(qint32, const QString&) {
    ClearBitmap();
    BitmapError();
}

// Returns the image memory as QImage lays it out, with rows padded to 4 bytes, and at most the
// whole image: asking for 100 bytes of a 40-byte image gives 40.
QByteArray dwBitmap::GetBitmapBits(qint32 count) const {
    const Gdi::Object* o = Gdi::ObjectOf(hBitmap_);
    if (!hBitmap_) {
        BitmapError(dwErrors::kUninitialized);
        return QByteArray();
    }
    if (!o || count <= 0) {
        BitmapError();
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(o->Image.constBits()),
                      std::min<qsizetype>(count, o->Image.sizeInBytes()));
}

void dwBitmap::SetBitmapBits(const QByteArray& bits) {
    Gdi::Object* o = Gdi::ObjectOf(hBitmap_);
    if (!hBitmap_)
        return BitmapError(dwErrors::kUninitialized);
    if (!o || bits.isEmpty())
        return BitmapError();
    // Shorter input overwrites only the start of the image, and surplus input is dropped.
    memcpy(o->Image.bits(), bits.constData(), std::min<qsizetype>(bits.size(), o->Image.sizeInBytes()));
}

qint32 dwBitmap::Width() const {
    if (!hBitmap_) {
        BitmapError(dwErrors::kUninitialized);
        return 0;
    }
    const Gdi::Object* o = Gdi::ObjectOf(hBitmap_);
    if (!o)
        BitmapError();
    return o ? o->Image.width() : 0;
}

qint32 dwBitmap::Height() const {
    if (!hBitmap_) {
        BitmapError(dwErrors::kUninitialized);
        return 0;
    }
    const Gdi::Object* o = Gdi::ObjectOf(hBitmap_);
    if (!o)
        BitmapError();
    return o ? o->Image.height() : 0;
}

// The handle is zeroed after deletion, so later calls report an uninitialized bitmap and a
// repeated call does nothing.
void dwBitmap::ClearBitmap() {
    if (hBitmap_ && !stock_) {
        Gdi::DeleteObject(hBitmap_);
        hBitmap_ = 0;
    }
}

void dwBitmap::CopyFrom(const dwBitmap& other) {
    Gdi::Object* target = Gdi::ObjectOf(hBitmap_);
    const Gdi::Object* source = Gdi::ObjectOf(other.hBitmap_);
    if (!hBitmap_ || !other.hBitmap_)
        return BitmapError(dwErrors::kUninitialized);
    if (!target || !source)
        return BitmapError();
    QPainter painter(&target->Image);
    // Source mode replaces the target's pixels instead of blending. The target keeps its size: a
    // larger source is cut off, a smaller one leaves the rest untouched.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source->Image);
}

// The previous handle is overwritten, not deleted, so a copied wrapper that shares it still finds
// its region.
void dwRegion::Hold(const QRegion& region) {
    Gdi::Object o;
    o.Type = Gdi::OBJ_REGION;
    o.Region = region;
    hRegion_ = Gdi::AddObject(o);
}

// ToQRect leaves out the right and bottom edges: 0, 0, 10, 5 covers columns 0 to 9 and rows 0 to
// 4.
void dwRegion::CreateRectRgn(const dwRECT& r) { Hold(QRegion(r.ToQRect())); }

void dwRegion::CreateEllipticRgn(const dwRECT& r) { Hold(QRegion(r.ToQRect(), QRegion::Ellipse)); }

// w and h are full ellipse diameters while Qt takes radii, hence the halving: w = 20 rounds the
// corners by 10.
void dwRegion::CreateRoundRectRgn(const dwRECT& r, qint32 w, qint32 h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r.ToQRect()), w / 2.0, h / 2.0);
    Hold(QRegion(path.toFillPolygon().toPolygon()));
}

void dwRegion::CreatePolygonRgn(const QList<dwPoint>& points, qint32 FillMode) {
    if (points.size() < 3)
        return RgnError();
    QPolygon polygon;
    for (const dwPoint& p : points)
        polygon << QPoint(p.X, p.y);
    // Mode 2 also fills areas the outline winds around twice, such as the centre of a five-pointed
    // star; other modes leave them open.
    Hold(QRegion(polygon, FillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill));
}

// Changes the table entry in place, so the handle stays the same for whoever else holds it.
void dwRegion::SetRectRgn(const dwRECT& r) {
    Gdi::Object* o = Gdi::ObjectOf(hRegion_);
    if (!o || o->Type != Gdi::OBJ_REGION)
        return RgnError();
    o->Region = QRegion(r.ToQRect());
}

void dwRegion::CombineRgn(const dwRegion& r1, const dwRegion& r2, qint32 mode) {
    Gdi::Object* o = Gdi::ObjectOf(hRegion_);
    if (!o || o->Type != Gdi::OBJ_REGION)
        return RgnError();
    // Both operands are copied before the result is written, so r1 or r2 may be this very region.
    // An unknown mode leaves the target unchanged.
    const QRegion a = RegionOf(r1.hRegion_);
    const QRegion b = RegionOf(r2.hRegion_);
    switch (mode) {
    case 1: o->Region = a.intersected(b); break;
    case 2: o->Region = a.united(b); break;
    case 3: o->Region = a.xored(b); break;
    case 4: o->Region = a.subtracted(b); break;
    case 5: o->Region = a; break;
    default: return RgnError();
    }
}

void dwRegion::OffsetRgn(qint32 dx, qint32 dy) {
    Gdi::Object* o = Gdi::ObjectOf(hRegion_);
    if (!o || o->Type != Gdi::OBJ_REGION)
        return RgnError();
    o->Region.translate(dx, dy);
}

// Compares the covered area, not the handles; two wrappers without a region both read as empty and
// so are equal.
bool dwRegion::EqualToRgn(const dwRegion& other) const { return RegionOf(hRegion_) == RegionOf(other.hRegion_); }

bool dwRegion::PointInRegion(const dwPoint& p) const { return RegionOf(hRegion_).contains(QPoint(p.X, p.y)); }

// Partial overlap is enough; the rectangle need not lie inside the region.
bool dwRegion::RectInRegion(const dwRECT& r) const { return RegionOf(hRegion_).intersects(r.ToQRect()); }

}  // namespace DvLBL2
