/*
 * Gives callers a drawing surface behind a handle and carries its drawing, clipping, mapping and
 * path calls over to a QPainter. A context is first taken or attached and put into the object by
 * Hold; a drawing call then looks its record up by the handle, lets Prepare set pen, brush and
 * draw mode, and paints, or records the figure while a path is open. Failures go through Raise,
 * which returns, so a method must leave by itself with a neutral value. The wrappers that end in
 * Err::Clear run a plain member and drop the error. ClearDC undoes selections and saved state
 * before the handle goes.
 */
#include "label/gdi/dwDeviceContext.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwErrors.h"
#include "label/gdi/dwWindow.h"
#include "platform/base/ErrObject.h"

#include <QBitArray>
#include <QFontMetrics>
#include <QPainterPath>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <utility>

namespace DvLBL2 {

namespace {

// Normalizing lets the two corners come in any order.
QRectF BoxOf(const dwPoint& p1, const dwPoint& p2) {
    return QRectF(QPointF(p1.X, p1.y), QPointF(p2.X, p2.y)).normalized();
}

// The angle (degrees, Qt's sense: counter-clockwise, 0 at three o'clock) of a point seen from the
// centre of a box.
double AngleOf(const QRectF& box, const dwPoint& p) {
    const QPointF c = box.center();
    // The y difference is negated because device y grows downwards while Qt's angles run
    // counter-clockwise. In a box from (0, 0) to (100, 100) the point (50, 0) gives atan2(50, 0),
    // which is 90. Results lie between -180 and 180.
    return std::atan2(-(p.y - c.y()), p.X - c.x()) * 180.0 / M_PI;
}

}  // namespace

dwDeviceContext::~dwDeviceContext() { ClearDC(); }

// It returns to its caller after reporting, so code that follows a Raise still runs unless the
// method returns.
void dwDeviceContext::Raise(int code) const { dwErrors::RaiseError(code, QStringLiteral("dwDeviceContext")); }

// The common test at the start of a member. On false the error is already raised, so the caller
// just returns.
bool dwDeviceContext::NeedHandle() {
    if (hdc_)
        return true;
    Raise(dwErrors::kUninitialized);
    return false;
}

// Overwrites the held handle without releasing it, so ClearDC must have run before. The source
// decides whether ClearDC later deletes the context.
void dwDeviceContext::Hold(quint32 handle, Source source) {
    hdc_ = handle;
    source_ = source;
    caps_.InitDevCaps(handle);
}

// Releases whatever is held and does nothing on an empty object, so it can be called repeatedly.
void dwDeviceContext::ClearDC() {
    if (!hdc_)
        return;
    // Objects are deselected while the handle is still valid, since these members need it. The
    // bitmap comes first, which puts the painter back on the object's own image if there is one.
    SelectObjectBitmap(nullptr);
    SelectObjectBrush(nullptr);
    SelectObjectPen(nullptr);
    Err::Clear();
    // Only a context taken with its state saved has a number here; 0 means nothing to restore.
    if (savedState_) {
        RestoreDC(savedState_);
        Err::Clear();
        savedState_ = 0;
    }
    // An attached handle belongs to the caller and is not deleted.
    if (source_ == FromWindow || source_ == Made || source_ == Metafile)
        Gdi::DeleteDC(hdc_);
    // The image goes after the context, because the context's painter is open on it and must be
    // closed before its device is destroyed.
    ownImage_.reset();
    hdc_ = 0;
    source_ = None;
    window_ = nullptr;
}

void dwDeviceContext::SethDC(quint32 handle) {
    // Checked before ClearDC, so an unknown handle leaves the present context in place.
    if (!Gdi::ContextOf(handle))
        return Raise(dwErrors::kInvalidProperty);
    ClearDC();
    Hold(handle, Attached);
    savedState_ = 0;
}

dwDevCaps& dwDeviceContext::GetDeviceCaps() {
    // The reference is returned even without a handle; the error is what tells the caller.
    if (!hdc_)
        Raise(dwErrors::kUninitialized);
    return caps_;
}

qint32 dwDeviceContext::DeviceCapability(qint32 index) { return caps_.GetCapability(index); }

qint32 dwDevCaps::GetCapability(qint32 index) const { return Gdi::GetDeviceCaps(hdc_, index); }

// Makes a context over the image kept for a widget, not over the widget itself. A window without a
// handle leaves the held context alone; a missing image is found after ClearDC, so then nothing is
// held.
void dwDeviceContext::TakeWindowContext(dwWindow& window, bool saveState) {
    if (!window.hWnd())
        return Raise(dwErrors::kInvalidProperty);
    // Comes before the new context because an image can have one active painter at a time: taking
    // the same window again would otherwise meet the old painter.
    ClearDC();
    QImage* image = dwWindow::KeptImageOf(window.Widget());
    const quint32 handle = image ? Gdi::CreateDC(image, Gdi::DT_RASDISPLAY) : 0;
    if (!handle)
        return Raise(dwErrors::kDcUnavailable);
    Hold(handle, FromWindow);
    window_ = &window;
    // Saved after Hold, as SaveDC works through the held handle; ClearDC restores this state at
    // release.
    if (saveState)
        savedState_ = SaveDC();
}

void dwDeviceContext::GetDC(dwWindow& window) { TakeWindowContext(window, true); }

void dwDeviceContext::GetWindowDC(dwWindow& window) { TakeWindowContext(window, false); }

// Takes the context without saved state and drops any error, so a caller has to look at the handle
// to learn whether it worked.
void dwDeviceContext::AttachWindow(dwWindow& window) {
    GetWindowDC(window);
    Err::Clear();
}

// Only the display driver name is accepted, in any letter case. The held context is gone and the
// output text is emptied even when the name is refused.
void dwDeviceContext::CreateDC(const QString& lpDriverName, const QString&, QString& lpOutput, const dwDevMode*) {
    lpOutput.clear();
    ClearDC();
    if (lpDriverName.compare(QStringLiteral("DISPLAY"), Qt::CaseInsensitive) != 0)
        return Raise();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The surface is as large as the primary screen, at most kMaxRasterSide on a side, or 1024 by
    // 768 without a screen.
    const QSize size =
        screen ? screen->size().boundedTo(QSize(Gdi::kMaxRasterSide, Gdi::kMaxRasterSide)) : QSize(1024, 768);
    ownImage_ = std::make_unique<QImage>(size, QImage::Format_RGB32);
    ownImage_->fill(Qt::white);
    const quint32 handle = Gdi::CreateDC(ownImage_.get(), Gdi::DT_RASDISPLAY);
    if (!handle) {
        ownImage_.reset();
        return Raise();
    }
    Hold(handle, Made);
}

// Makes a separate memory context. Its image is one pixel because a painter needs some device to
// open on; SelectObjectBitmap later gives it a real surface.
std::unique_ptr<dwDeviceContext> dwDeviceContext::CreateCompatibleDC() {
    if (!hdc_) {
        Raise();
        return nullptr;
    }
    auto context = std::make_unique<dwDeviceContext>();
    // The image is stored in the new object before the context is made, so it lives as long as the
    // painter opened on it.
    context->ownImage_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    const quint32 handle = Gdi::CreateDC(context->ownImage_.get(), Gdi::DT_RASDISPLAY);
    if (!handle) {
        Raise();
        return nullptr;
    }
    // The memory context belongs to the new object, which deletes it at release.
    context->Hold(handle, Made);
    return context;
}

// Returns null on failure, which is then the only sign, as the error is cleared.
std::unique_ptr<dwDeviceContext> dwDeviceContext::CreateCompatible() {
    auto context = CreateCompatibleDC();
    Err::Clear();
    return context;
}

// Ends in an error either way: NeedHandle's without a handle, the general one with it.
void dwDeviceContext::CreateEnhMetaFile(quint32, const QString&, const dwRECT&, const QString&) {
    if (NeedHandle())
        Raise();
}

void dwDeviceContext::CopyEnhMetaFile(quint32, const QString&) {
    if (NeedHandle())
        Raise();
}

// Releases the context and leaves no error behind; Detach does the same.
void dwDeviceContext::Delete() {
    ClearDC();
    Err::Clear();
}

void dwDeviceContext::Detach() { Delete(); }

// Selects a pen, or with null puts back the one found at the first selection. A refused pen leaves
// pen_ and the selection record unchanged.
void dwDeviceContext::SelectObjectPen(dwPen* pen) {
    if (!NeedHandle())
        return;
    if (pen) {
        const quint32 out = Gdi::SelectObject(hdc_, pen->hPen());
        if (!out)
            return Raise();
        // Only the first displaced handle is kept. If the context began with pen 7 and pens 12 and
        // 13 are selected in turn, this stays 7, and null brings 7 back rather than 12.
        if (!penDisplaced_)
            penDisplaced_ = out;
        pen_ = pen;
    } else if (pen_) {
        Gdi::SelectObject(hdc_, penDisplaced_);
        pen_ = nullptr;
    }
}

// Works like SelectObjectPen, with its own displaced handle.
void dwDeviceContext::SelectObjectBrush(dwBrush* brush) {
    if (!NeedHandle())
        return;
    if (brush) {
        const quint32 out = Gdi::SelectObject(hdc_, brush->hBrush());
        if (!out)
            return Raise();
        if (!brushDisplaced_)
            brushDisplaced_ = out;
        brush_ = brush;
    } else if (brush_) {
        Gdi::SelectObject(hdc_, brushDisplaced_);
        brush_ = nullptr;
    }
}

// Does not go through Gdi::SelectObject: selecting a bitmap also means moving the painter to
// another image, which is done here step by step.
void dwDeviceContext::SelectObjectBitmap(dwBitmap* bitmap) {
    if (!NeedHandle())
        return;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (bitmap) {
        Gdi::Object* o = Gdi::ObjectOf(bitmap->hBitmap());
        if (!c || !o || o->Type != Gdi::OBJ_BITMAP)
            return Raise();
        // A memory context draws into the bitmap selected into it.
        if (c->OwnPainter && c->OwnPainter->isActive())
            c->OwnPainter->end();
        // The context keeps the address of the object's image, so the bitmap object must exist for
        // as long as it is selected.
        c->Device = &o->Image;
        // A painter given from outside is not moved. For an own painter, begin starts from default
        // settings; drawing members set pen, brush and mode again through Prepare.
        if (c->OwnPainter) {
            c->OwnPainter->begin(&o->Image);
            c->Painter = c->OwnPainter.get();
        }
        // 1 stands for "there was none", so that the field is nonzero once a bitmap has been
        // selected.
        if (!bitmapDisplaced_)
            bitmapDisplaced_ = c->BitmapHandle ? c->BitmapHandle : 1;
        c->BitmapHandle = bitmap->hBitmap();
        bitmap_ = bitmap;
    } else if (bitmap_ && c) {
        if (c->OwnPainter && c->OwnPainter->isActive())
            c->OwnPainter->end();
        // A context with its own image returns to it.
        c->Device = ownImage_ ? ownImage_.get() : c->Device;
        if (c->OwnPainter && ownImage_)
            c->OwnPainter->begin(ownImage_.get());
        c->BitmapHandle = 0;
        bitmap_ = nullptr;
    }
}

// The quiet form of SelectObjectPen: a failed selection leaves the old pen and no error.
void dwDeviceContext::SelectPen(dwPen* pen) {
    SelectObjectPen(pen);
    Err::Clear();
}

void dwDeviceContext::SelectBrush(dwBrush* brush) {
    SelectObjectBrush(brush);
    Err::Clear();
}

void dwDeviceContext::SelectBitmap(dwBitmap* bitmap) {
    SelectObjectBitmap(bitmap);
    Err::Clear();
}

// A macro because it must declare c in the calling method and return from it. Its argument is the
// value to return, empty in void methods. After it c has an active painter with pen, brush and
// draw mode applied, so a method may change those on the painter without putting them back.
#define DV_CONTEXT_OR_RETURN(...)                                                                                      \
    if (!NeedHandle())                                                                                                 \
        return __VA_ARGS__;                                                                                            \
    Gdi::Context* c = Gdi::ContextOf(hdc_);                                                                            \
    if (!c || !Gdi::Prepare(*c)) {                                                                                     \
        Raise();                                                                                                       \
        return __VA_ARGS__;                                                                                            \
    }

// Needs a context but no painter, so a position can be set while no page is open.
void dwDeviceContext::MoveTo(const dwPoint& point) {
    if (!NeedHandle())
        return;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c)
        return Raise();
    c->Position = QPoint(point.X, point.y);
    // Starts a new figure in the open path, so that a following LineTo continues from here.
    if (c->PathOpen)
        c->Path.moveTo(c->Position);
}

// The line starts at the current position and moves it to the end point, whether it was painted or
// recorded.
void dwDeviceContext::LineTo(const dwPoint& point) {
    DV_CONTEXT_OR_RETURN()
    QPainterPath line(c->Position);
    line.lineTo(QPoint(point.X, point.y));
    if (!Recorded(*c, line, true)) {
        c->Painter->setBrush(Qt::NoBrush);
        c->Painter->drawLine(c->Position, QPoint(point.X, point.y));
    }
    // Set after Recorded, which compares the old position with the end of the path.
    c->Position = QPoint(point.X, point.y);
}

void dwDeviceContext::Rectangle(const dwRECT& r) {
    DV_CONTEXT_OR_RETURN()
    // The platform's rectangle covers Left..Right-1 with the pen inside it.
    const QRectF box(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
    // The same box goes into the path or to the painter. With Left 10 and Right 20 its width is 9,
    // and a one-pixel pen covers columns 10 to 19.
    QPainterPath figure;
    figure.addRect(box);
    if (!Recorded(*c, figure))
        c->Painter->drawRect(box);
}

// Uses the same reduced box as Rectangle, so both figures fill equal bounds.
void dwDeviceContext::Ellipse(const dwRECT& r) {
    DV_CONTEXT_OR_RETURN()
    const QRectF box(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
    QPainterPath figure;
    figure.addEllipse(box);
    if (!Recorded(*c, figure))
        c->Painter->drawEllipse(box);
}

void dwDeviceContext::RoundRect(const dwRECT& r, qint32 width, qint32 height) {
    DV_CONTEXT_OR_RETURN()
    c->Painter->drawRoundedRect(QRectF(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1), width / 2.0,
                                height / 2.0);
}

// The first two points span the box; the other two give only directions from its centre, so they
// need not lie on the curve.
void dwDeviceContext::Arc(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4) {
    DV_CONTEXT_OR_RETURN()
    const QRectF box = BoxOf(p1, p2);
    const double a = AngleOf(box, p3);
    double sweep = AngleOf(box, p4) - a;
    // Qt draws a positive sweep counter-clockwise. From 90 to 0 the difference is -90, which
    // becomes 270; equal directions give 0 and so the whole ellipse.
    if (sweep <= 0)
        sweep += 360;
    // drawArc takes sixteenths of a degree: a 90 degree sweep is passed as 1440.
    c->Painter->drawArc(box, qRound(a * 16), qRound(sweep * 16));
}

// The angles are found as in Arc; the ends are joined by a straight line and the area takes the
// brush.
void dwDeviceContext::Chord(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4) {
    DV_CONTEXT_OR_RETURN()
    const QRectF box = BoxOf(p1, p2);
    const double a = AngleOf(box, p3);
    double sweep = AngleOf(box, p4) - a;
    if (sweep <= 0)
        sweep += 360;
    c->Painter->drawChord(box, qRound(a * 16), qRound(sweep * 16));
}

// The angles are found as in Arc; the ends are joined to the centre and the area takes the brush.
void dwDeviceContext::Pie(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4) {
    DV_CONTEXT_OR_RETURN()
    const QRectF box = BoxOf(p1, p2);
    const double a = AngleOf(box, p3);
    double sweep = AngleOf(box, p4) - a;
    if (sweep <= 0)
        sweep += 360;
    c->Painter->drawPie(box, qRound(a * 16), qRound(sweep * 16));
}

// Two points are the least accepted. Pen and brush are those Prepare has set.
void dwDeviceContext::Polygon(const QList<dwPoint>& points) {
    DV_CONTEXT_OR_RETURN()
    QPolygon polygon;
    for (const dwPoint& p : points)
        polygon << QPoint(p.X, p.y);
    if (polygon.size() < 2)
        return Raise();
    QPainterPath figure;
    figure.addPolygon(polygon);
    // addPolygon leaves the figure open, so the closing side is added for the recorded path;
    // drawPolygon closes by itself.
    figure.closeSubpath();
    if (!Recorded(*c, figure))
        c->Painter->drawPolygon(polygon);
}

// An open figure from its own first point; unlike PolylineTo it neither reads nor moves the
// current position.
void dwDeviceContext::Polyline(const QList<dwPoint>& points) {
    DV_CONTEXT_OR_RETURN()
    QPolygon polygon;
    for (const dwPoint& p : points)
        polygon << QPoint(p.X, p.y);
    if (polygon.size() < 2)
        return Raise();
    QPainterPath figure;
    figure.addPolygon(polygon);
    if (Recorded(*c, figure))
        return;
    // Takes the brush away for this open figure; the next Prepare sets it again.
    c->Painter->setBrush(Qt::NoBrush);
    c->Painter->drawPolyline(polygon);
}

void dwDeviceContext::PolyDraw(const QList<dwPoint>& points, const QList<quint8>& types) {
    if (points.size() != types.size())
        return Raise(dwErrors::kCountMismatch);
    Polyline(points);
}

// Fills with the brush passed in, not the selected one, and leaves the selection alone.
void dwDeviceContext::FillRect(const dwRECT& r, const dwBrush& brush) {
    DV_CONTEXT_OR_RETURN()
    const Gdi::Object* o = Gdi::ObjectOf(brush.hBrush());
    if (!o)
        return Raise();
    c->Painter->fillRect(r.ToQRect(), o->Brush);
}

void dwDeviceContext::FrameRect(const dwRECT& r, const dwBrush& brush) {
    DV_CONTEXT_OR_RETURN()
    const Gdi::Object* o = Gdi::ObjectOf(brush.hBrush());
    if (!o)
        return Raise();
    // QRect's right() and bottom() name the last column and row inside, so all four strips stay
    // within the rectangle.
    const QRect q = r.ToQRect();
    c->Painter->fillRect(QRect(q.left(), q.top(), q.width(), 1), o->Brush);
    c->Painter->fillRect(QRect(q.left(), q.bottom(), q.width(), 1), o->Brush);
    c->Painter->fillRect(QRect(q.left(), q.top(), 1, q.height()), o->Brush);
    c->Painter->fillRect(QRect(q.right(), q.top(), 1, q.height()), o->Brush);
}

void dwDeviceContext::InvertRect(const dwRECT& r) {
    // This operation flips the pixels already there and ignores the source, so the black below has
    // no effect on the result.
    DV_CONTEXT_OR_RETURN()
    c->Painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    c->Painter->fillRect(r.ToQRect(), Qt::black);
    // Put back so that later calls which do not set a mode blend normally.
    c->Painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Reads from the image behind the context, so other devices, a printer for example, raise an
// error, as does a point outside the image.
qint32 dwDeviceContext::GetPixel(const dwPoint& point) {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    auto* image = c ? dynamic_cast<QImage*>(c->Device) : nullptr;
    if (!image || !image->valid(point.X, point.y)) {
        Raise();
        // 0 is also the value of black, so only the error distinguishes a failure.
        return 0;
    }
    return Gdi::ColorRefOf(image->pixelColor(point.X, point.y));
}

// Paints a one by one rectangle and returns the colour asked for, without reading back what was
// stored.
qint32 dwDeviceContext::SetPixel(const dwPoint& point, qint32 crColor) {
    DV_CONTEXT_OR_RETURN(0)
    c->Painter->fillRect(QRect(point.X, point.y, 1, 1), Gdi::ColorOf(crColor));
    return crColor;
}

// Raises an error with or without a handle.
void dwDeviceContext::PaintDesktop() {
    if (NeedHandle())
        Raise();
}

void dwDeviceContext::DrawEscape(qint32, qint32, const QString&) {
    if (NeedHandle())
        Raise();
}

void dwDeviceContext::GdiComment(qint32, const QByteArray&) {
    if (NeedHandle())
        Raise();
}

qint32 dwDeviceContext::GetBkColor() {
    if (!NeedHandle())
        return 0;
    const Gdi::Context* c = Gdi::ContextOf(hdc_);
    return c ? Gdi::ColorRefOf(c->BkColor) : 0;
}

// Changes only the context's record; DrawText hands it to the painter when text is drawn. Returns
// the previous colour.
qint32 dwDeviceContext::SetBkColor(qint32 crColor) {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c)
        return 0;
    const qint32 previous = Gdi::ColorRefOf(c->BkColor);
    c->BkColor = Gdi::ColorOf(crColor);
    return previous;
}

qint32 dwDeviceContext::GetBkMode() {
    if (!NeedHandle())
        return 0;
    const Gdi::Context* c = Gdi::ContextOf(hdc_);
    return c ? c->BkModeValue : 0;
}

qint32 dwDeviceContext::SetBkMode(qint32 nBkMode) {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    // The two modes are 1 and 2, so the 0 returned on failure cannot be taken for a previous mode.
    if (!c || (nBkMode != Gdi::TRANSPARENT && nBkMode != Gdi::OPAQUE)) {
        Raise();
        return 0;
    }
    const qint32 previous = c->BkModeValue;
    c->BkModeValue = nBkMode;
    return previous;
}

qint32 dwDeviceContext::GetROP2() {
    if (!NeedHandle())
        return 0;
    const Gdi::Context* c = Gdi::ContextOf(hdc_);
    return c ? c->Rop2 : 0;
}

// Accepts 1 to 16 and stores the number; Prepare turns it into the painter's mode at the next
// drawing call. A new context answers 13 as its previous mode.
qint32 dwDeviceContext::SetROP2(qint32 nDrawMode) {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c || nDrawMode < 1 || nDrawMode > 16) {
        Raise();
        return 0;
    }
    const qint32 previous = c->Rop2;
    c->Rop2 = nDrawMode;
    return previous;
}

// Stored for DrawText, which uses it as the pen, and not used for lines.
qint32 dwDeviceContext::SetTextColor(qint32 nColor) {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c)
        return 0;
    const qint32 previous = Gdi::ColorRefOf(c->TextColor);
    c->TextColor = Gdi::ColorOf(nColor);
    return previous;
}

// Draws text in a rectangle and returns its height. It does not call Prepare, since text takes its
// colour, background and font from the context's own fields and not from the selected pen and
// brush.
qint32 dwDeviceContext::DrawText(const QString& lpStr, qint32 nCount, const dwRECT& r, qint32 wFormat) {
    // Empty text is a plain 0, tested before the handle, so it raises nothing.
    if (lpStr.isEmpty())
        return 0;
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c || !c->Painter || !c->Painter->isActive()) {
        Raise();
        return 0;
    }
    // A negative count means the whole text; a count beyond the end also takes all of it.
    const QString text = nCount < 0 ? lpStr : lpStr.left(nCount);
    QPainter& p = *c->Painter;
    // The draw mode set by an earlier figure must not affect text.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(c->TextColor);
    p.setBackgroundMode(c->BkModeValue == Gdi::TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    p.setBackground(c->BkColor);
    if (const Gdi::Object* font = Gdi::ObjectOf(c->FontHandle))
        p.setFont(font->Font);
    int flags = 0;
    // Bit 1 wins over bit 2, and with neither the text is left aligned.
    flags |= (wFormat & 1) ? Qt::AlignHCenter : (wFormat & 2) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical placing counts only together with bit 32. A value of 37 (32, 4 and 1) centres the
    // text both ways; 5 centres it across and keeps it at the top.
    if (wFormat & 32)
        flags |= (wFormat & 4) ? Qt::AlignVCenter : (wFormat & 8) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    // Wrapping needs bit 16 and is ignored when bit 32 is set.
    if ((wFormat & 16) && !(wFormat & 32))
        flags |= Qt::TextWrapAnywhere;
    const QRect box = r.ToQRect();
    p.save();
    // Narrows the clipping already active instead of replacing it; the save and restore around it
    // bring the old clipping back.
    p.setClipRect(box, Qt::IntersectClip);
    QRect used;
    p.drawText(box, flags, text, &used);
    p.restore();
    // If the layout reports no height, the font's line height is returned, so a caller stacking
    // lines still moves on.
    const qint32 height = used.height() > 0 ? used.height() : QFontMetrics(p.font()).height();
    if (height == 0)
        Raise();
    return height;
}

qint32 dwDeviceContext::SaveDC() {
    if (!NeedHandle())
        return 0;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c || !c->Painter || !c->Painter->isActive()) {
        Raise();
        return 0;
    }
    c->Painter->save();
    // The count runs on across the contexts and starts at 1, so that ClearDC can take 0 as "no
    // saved state".
    static qint32 level = 0;
    return ++level;
}

void dwDeviceContext::RestoreDC(qint32) {
    if (!NeedHandle())
        return;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c || !c->Painter || !c->Painter->isActive())
        return Raise();
    // Takes back the latest save on the painter, so saves and restores must come in pairs.
    c->Painter->restore();
}

// A StretchBlt with equal sizes on both sides, so nothing is scaled.
void dwDeviceContext::BitBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs,
                             qint32 ys, qint32 op) {
    StretchBlt(x, y, w, h, source, xs, ys, w, h, op);
}

// The source must be a context over an image, as its pixels are taken from the image directly.
void dwDeviceContext::StretchBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs,
                                 qint32 ys, qint32 ws, qint32 hs, qint32 op) {
    if (!hdc_ || !source.hdc_)
        return Raise(dwErrors::kUninitialized);
    // Both records are looked up before anything is drawn; the painter is needed on the target
    // side only.
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    Gdi::Context* s = Gdi::ContextOf(source.hdc_);
    auto* image = s ? dynamic_cast<QImage*>(s->Device) : nullptr;
    if (!c || !c->Painter || !image)
        return Raise();
    QPainter& p = *c->Painter;
    // The three named operations combine source and target bit by bit; any other code overwrites
    // the target.
    switch (op) {
    case SRCAND: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: p.setCompositionMode(QPainter::CompositionMode_Source); break;
    }
    p.drawImage(QRect(x, y, w, h), *image, QRect(xs, ys, ws, hs));
    // The operation must not carry over to the next drawing.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void dwDeviceContext::DrawRectangle(const dwRECT& rect) {
    Rectangle(rect);
    Err::Clear();
}

// Spreads the rectangle into the two corner points Arc takes.
void dwDeviceContext::DrawArc(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint) {
    dwPoint p1, p2;
    p1.X = rect.Left;
    p1.y = rect.Top;
    p2.X = rect.Right;
    p2.y = rect.Bottom;
    Arc(p1, p2, StartPoint, EndPoint);
    Err::Clear();
}

// Moves the current position twice: to the start, then with LineTo to the end, where it stays.
void dwDeviceContext::DrawLine(const dwPoint& FromPoint, const dwPoint& ToPoint) {
    MoveTo(FromPoint);
    LineTo(ToPoint);
    Err::Clear();
}

void dwDeviceContext::DrawLineTo(const dwPoint& point) {
    LineTo(point);
    Err::Clear();
}

void dwDeviceContext::DrawEllipse(const dwRECT& rect) {
    Ellipse(rect);
    Err::Clear();
}

void dwDeviceContext::DrawPolygon(const QList<dwPoint>& points) {
    Polygon(points);
    Err::Clear();
}

void dwDeviceContext::DrawPolyline(const QList<dwPoint>& points) {
    Polyline(points);
    Err::Clear();
}

void dwDeviceContext::FillRectangle(const dwRECT& rect, const dwBrush& brush) {
    FillRect(rect, brush);
    Err::Clear();
}

void dwDeviceContext::FrameRectangle(const dwRECT& rect, const dwBrush& brush) {
    FrameRect(rect, brush);
    Err::Clear();
}

void dwDeviceContext::InvertRectangle(const dwRECT& rect) {
    InvertRect(rect);
    Err::Clear();
}

// Returns -1 whatever SaveDC answered; RestoreDC does not read the number it gets.
qint32 dwDeviceContext::Save() {
    SaveDC();
    Err::Clear();
    return -1;
}

void dwDeviceContext::Restore(qint32 nSavedDC) { RestoreDC(nSavedDC); }

// Does the work of DV_CONTEXT_OR_RETURN as a function: null means the error is already raised and
// the caller only has to return.
Gdi::Context* dwDeviceContext::Open() {
    if (!NeedHandle())
        return nullptr;
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    if (!c || !Gdi::Prepare(*c)) {
        Raise();
        return nullptr;
    }
    return c;
}

namespace {

QPolygon PolygonOf(const QList<dwPoint>& points) {
    QPolygon polygon;
    for (const dwPoint& p : points)
        polygon << QPoint(p.X, p.y);
    return polygon;
}

// Cubic Bézier segments from a start point and groups of three points (two controls, one end).
QPainterPath BezierPath(const QPoint& start, const QList<dwPoint>& points) {
    QPainterPath path(start);
    // Stops before an incomplete group, so leftover points are ignored; callers check the count
    // beforehand.
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(QPoint(points[i].X, points[i].y), QPoint(points[i + 1].X, points[i + 1].y),
                     QPoint(points[i + 2].X, points[i + 2].y));
    return path;
}

// The region type of a clipping region: 1 empty, 2 one rectangle, 3 more.
qint32 RegionType(const QRegion& region) {
    if (region.isEmpty())
        return 1;
    return region.rectCount() == 1 ? 2 : 3;
}

// Null for a handle without an object or one of another type. The pointer leads into the object
// itself, so it is good only while that object exists.
const QRegion* RegionOf(const dwRegion& region) {
    const Gdi::Object* o = Gdi::ObjectOf(region.hRegion());
    return o && o->Type == Gdi::OBJ_REGION ? &o->Region : nullptr;
}

// Stands in for the clipping region when none is set, so that combining and testing have a region
// to start from. Without a device it is empty.
QRegion DeviceArea(const Gdi::Context& c) {
    return QRegion(0, 0, c.Device ? c.Device->width() : 0, c.Device ? c.Device->height() : 0);
}

}  // namespace

// Draws a line from the current position to the start of the arc, then the arc, and leaves the
// position at its end.
void dwDeviceContext::ArcTo(const dwPoint& p1, const dwPoint& p2, const dwPoint& p3, const dwPoint& p4) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const QRectF box = BoxOf(p1, p2);
    const double a = AngleOf(box, p3);
    double sweep = AngleOf(box, p4) - a;
    if (sweep <= 0)
        sweep += 360;
    // Both directions end at the same point. With a start at 0 and an end at 90 degrees the sweep
    // is 90; clockwise it becomes -270, the long way round.
    if (c->ArcDirection == 2)
        sweep -= 360;  // clockwise on the device
    QPainterPath path(c->Position);
    path.arcTo(box, a, sweep);
    if (!Recorded(*c, path, true)) {
        c->Painter->setBrush(Qt::NoBrush);
        c->Painter->drawPath(path);
    }
    // The end is rounded to whole units, since positions are kept as integers.
    c->Position = path.currentPosition().toPoint();
}

// The sign of the sweep gives the direction, so the context's arc direction is not read. Angles
// are in degrees.
void dwDeviceContext::AngleArc(const dwPoint& centre, qint32 dwRadius, float eStartAngle, float eSweepAngle) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    // Infinite or undefined angles are refused here, before they can get into the path and the
    // current position.
    if (dwRadius < 0 || !std::isfinite(eStartAngle) || !std::isfinite(eSweepAngle))
        return Raise();
    const QRectF box(centre.X - dwRadius, centre.y - dwRadius, 2.0 * dwRadius, 2.0 * dwRadius);
    QPainterPath path(c->Position);
    path.arcTo(box, eStartAngle, eSweepAngle);
    if (!Recorded(*c, path, true)) {
        c->Painter->setBrush(Qt::NoBrush);
        c->Painter->drawPath(path);
    }
    c->Position = path.currentPosition().toPoint();
}

void dwDeviceContext::PolylineTo(const QList<dwPoint>& points) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    if (points.isEmpty())
        return Raise();
    QPolygon polygon = PolygonOf(points);
    // The current position becomes the first point, so the recorded figure joins the path and a
    // single given point already makes a line.
    polygon.prepend(c->Position);
    QPainterPath figure;
    figure.addPolygon(polygon);
    if (!Recorded(*c, figure, true))
        c->Painter->drawPolyline(polygon);
    // The last point is the new position, also when the figure was only recorded.
    c->Position = polygon.last();
}

void dwDeviceContext::PolyBezier(const QList<dwPoint>& points) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    // One start point and then groups of three: 4 or 7 points pass, while 6 leave (6 - 1) % 3 = 2
    // and are refused.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return Raise();
    // The first point is the start; the rest are the groups. The current position is neither used
    // nor changed.
    const QPainterPath curve = BezierPath(QPoint(points[0].X, points[0].y), points.mid(1));
    if (Recorded(*c, curve))
        return;
    c->Painter->setBrush(Qt::NoBrush);
    c->Painter->drawPath(curve);
}

void dwDeviceContext::PolyBezierTo(const QList<dwPoint>& points) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    // The start is the current position, so the count itself must be a multiple of three.
    if (points.isEmpty() || points.size() % 3 != 0)
        return Raise();
    const QPainterPath curve = BezierPath(c->Position, points);
    if (!Recorded(*c, curve, true)) {
        c->Painter->setBrush(Qt::NoBrush);
        c->Painter->drawPath(curve);
    }
    c->Position = QPoint(points.last().X, points.last().y);
}

void dwDeviceContext::PolyPolyline(const QList<dwPoint>& colPoints, const QList<qint32>& colPolyPoints,
                                   qint32 cPolygons) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    qsizetype at = 0;
    // The lines are gathered and checked first, so a wrong count raises an error before anything
    // is painted.
    QList<QPolygon> lines;
    for (qint32 i = 0; i < cPolygons; ++i) {
        // A missing count reads as -1 and fails the test below.
        const qint32 n = colPolyPoints.value(i, -1);
        if (n < 2 || at + n > colPoints.size())
            return Raise();
        lines << PolygonOf(colPoints.mid(at, n));
        // With counts 3 and 2 the first line takes points 0 to 2 and the second points 3 and 4, so
        // five points are needed.
        at += n;
    }
    if (lines.isEmpty())
        return Raise();
    for (const QPolygon& line : lines)
        c->Painter->drawPolyline(line);
}

void dwDeviceContext::DrawFocusRect(const dwRECT& rect) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    c->Painter->save();
    // Exclusive-or with white flips the dots' pixels, so drawing the same rectangle again removes
    // it.
    c->Painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    c->Painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
    c->Painter->setBrush(Qt::NoBrush);
    c->Painter->drawRect(rect.ToQRect());
    c->Painter->restore();
}

// Like SetPixel, but gives no colour back.
void dwDeviceContext::SetPixelV(const dwPoint& point, qint32 crColor) {
    if (Gdi::Context* c = Open())
        c->Painter->fillRect(QRect(point.X, point.y, 1, 1), Gdi::ColorOf(crColor));
}

// Needs no painter. On failure a default point is returned together with the error.
dwPoint dwDeviceContext::GetCurrentPositionEx() {
    dwPoint p;
    if (!NeedHandle())
        return p;
    if (const Gdi::Context* c = Gdi::ContextOf(hdc_)) {
        p.X = c->Position.x();
        p.y = c->Position.y();
    } else {
        Raise();
    }
    return p;
}

void dwDeviceContext::PatBlt(qint32 x, qint32 y, qint32 w, qint32 h, qint32 op) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const Gdi::Object* brush = Gdi::ObjectOf(c->BrushHandle);
    // Falls back to white when no brush object can be found.
    const QBrush fill = brush ? brush->Brush : QBrush(Qt::white);
    QPainter& p = *c->Painter;
    p.save();
    switch (op) {
    case 0xF00021: p.fillRect(QRect(x, y, w, h), fill); break;  // PATCOPY
    case 0x5A0049:                                              // PATINVERT
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(x, y, w, h), fill);
        break;
    case 0x550009:  // DSTINVERT
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        // As in InvertRect, the colour has no influence with this operation.
        p.fillRect(QRect(x, y, w, h), Qt::black);
        break;
    case 0x000042: p.fillRect(QRect(x, y, w, h), Qt::black); break;  // BLACKNESS
    case 0xFF0062: p.fillRect(QRect(x, y, w, h), Qt::white); break;  // WHITENESS
    // The saved painter state is taken back before the error too, or the painter's saves would no
    // longer pair up.
    default: p.restore(); return Raise();
    }
    p.restore();
}

qint32 dwDeviceContext::GetPolyFillMode() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? c->PolyFillMode : 0;
}

// The mode is read when a path is filled or turned into a region, not when its figures are
// recorded. Returns the old mode, or 0 on failure.
qint32 dwDeviceContext::SetPolyFillMode(qint32 mode) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    if (mode != 1 && mode != 2) {
        Raise();
        return 0;
    }
    return std::exchange(c->PolyFillMode, mode);
}

qint32 dwDeviceContext::GetArcDirection() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? c->ArcDirection : 0;
}

// Read by ArcTo when the arc is made, so a later change does not affect arcs already recorded.
void dwDeviceContext::SetArcDirection(qint32 direction) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    if (direction != 1 && direction != 2)
        return Raise();
    c->ArcDirection = direction;
}

float dwDeviceContext::GetMiterLimit() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? c->MiterLimit : 0;
}

void dwDeviceContext::SetMiterLimit(float eNewLimit, float& peOldLimit) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // Written with a negation so that an undefined number, which fails every comparison, is
    // refused as well.
    if (!(eNewLimit >= 1))
        return Raise();
    // The old limit is written only on success; a refused value leaves the caller's variable
    // alone.
    peOldLimit = std::exchange(c->MiterLimit, eNewLimit);
}

dwPoint dwDeviceContext::GetBrushOrgEx() {
    dwPoint p;
    if (Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr) {
        p.X = c->BrushOrigin.x();
        p.y = c->BrushOrigin.y();
    }
    return p;
}

void dwDeviceContext::SetBrushOrg(const dwPoint& point) {
    if (Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr)
        c->BrushOrigin = QPoint(point.X, point.y);
}

// Replaces the clipping region, or removes it for null or an empty wrapper. The region is taken in
// device units, without mapping.
qint32 dwDeviceContext::SelectClipRgn(const dwRegion* region) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    if (!region || !region->hRegion()) {
        c->Clip.reset();
        return 2;  // no clipping region: one rectangle, the device
    }
    const QRegion* r = RegionOf(*region);
    if (!r) {
        Raise();
        return 0;
    }
    // Stored as a copy, so later changes to the region object do not alter the clipping.
    c->Clip = *r;
    return RegionType(*r);
}

qint32 dwDeviceContext::IntersectClipRect(const dwRECT& rect) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    // The rectangle comes in logical units but the clip is kept in device units, so it is mapped
    // first.
    const QRegion area = MappingOf(*c).map(QRegion(rect.ToQRect()));
    // Without a region so far, the rectangle itself becomes the clip.
    c->Clip = c->Clip ? c->Clip->intersected(area) : area;
    return RegionType(*c->Clip);
}

qint32 dwDeviceContext::ExcludeClipRect(const dwRECT& rect) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    const QRegion area = MappingOf(*c).map(QRegion(rect.ToQRect()));
    // Something must be there to cut from, so without a region the whole device is the start.
    c->Clip = (c->Clip ? *c->Clip : DeviceArea(*c)).subtracted(area);
    return RegionType(*c->Clip);
}

qint32 dwDeviceContext::OffsetClipRgn(const dwPoint& point) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    // An unset clip stays unset; the answer 2 is the same as for the whole device in
    // SelectClipRgn.
    if (!c->Clip)
        return 2;
    // The offset is applied in device units.
    c->Clip->translate(point.X, point.y);
    return RegionType(*c->Clip);
}

dwRECT dwDeviceContext::GetClipBox() {
    dwRECT r;
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return r;
    const QRect box = MappingOf(*c).inverted().mapRect((c->Clip ? *c->Clip : DeviceArea(*c)).boundingRect());
    // QRect names the last column inside, the result the first one outside: a box over columns 0
    // to 99 gives a right side of 100.
    r.SetRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    return r;
}

// Asks for the handle directly instead of through NeedHandle, so an empty object answers false
// without an error.
bool dwDeviceContext::PtVisible(const dwPoint& point) {
    Gdi::Context* c = hdc_ ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return false;
    const QPoint device = MappingOf(*c).map(QPoint(point.X, point.y));
    return (c->Clip ? *c->Clip : DeviceArea(*c)).contains(device);
}

bool dwDeviceContext::RectVisible(const dwRECT& rect) {
    Gdi::Context* c = hdc_ ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return false;
    const QRect device = MappingOf(*c).mapRect(rect.ToQRect());
    // True if any part of the mapped rectangle touches the clip; it need not lie inside.
    return (c->Clip ? *c->Clip : DeviceArea(*c)).intersects(device);
}

void dwDeviceContext::FillRegion(const dwRegion& region, const dwBrush& brush) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const QRegion* r = RegionOf(region);
    const Gdi::Object* b = Gdi::ObjectOf(brush.hBrush());
    if (!r || !b)
        return Raise();
    // A QRegion's rectangles do not overlap, so each pixel is filled once even when the draw mode
    // combines with what is there.
    for (const QRect& rect : *r)
        c->Painter->fillRect(rect, b->Brush);
}

void dwDeviceContext::FrameRgn(const dwRegion& region, const dwBrush& brush, qint32 nWidth, qint32 nHeight) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const QRegion* r = RegionOf(region);
    const Gdi::Object* b = Gdi::ObjectOf(brush.hBrush());
    if (!r || !b || nWidth < 1 || nHeight < 1)
        return Raise();
    // The frame: the region less the region shrunk by the frame's width and height on every side.
    QRegion inner = *r;
    // Each shift and intersection takes one side off. For columns 0 to 9 and a width of 2 the
    // first leaves 2 to 9, the second 2 to 7, so the frame covers 0, 1, 8 and 9.
    inner &= r->translated(nWidth, 0);
    inner &= r->translated(-nWidth, 0);
    inner &= r->translated(0, nHeight);
    inner &= r->translated(0, -nHeight);
    for (const QRect& rect : r->subtracted(inner))
        c->Painter->fillRect(rect, b->Brush);
}

// Fills with the selected brush, or white if there is none.
void dwDeviceContext::PaintRgn(const dwRegion& region) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const QRegion* r = RegionOf(region);
    const Gdi::Object* b = Gdi::ObjectOf(c->BrushHandle);
    if (!r)
        return Raise();
    for (const QRect& rect : *r)
        c->Painter->fillRect(rect, b ? b->Brush : QBrush(Qt::white));
}

void dwDeviceContext::InvertRgn(const dwRegion& region) {
    Gdi::Context* c = Open();
    if (!c)
        return;
    const QRegion* r = RegionOf(region);
    if (!r)
        return Raise();
    c->Painter->save();
    // Relies on the region's rectangles not overlapping: a pixel inverted twice would look
    // unchanged.
    c->Painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& rect : *r)
        c->Painter->fillRect(rect, Qt::black);
    c->Painter->restore();
}

void dwDeviceContext::FrameRegion(const dwRegion& region, const dwBrush& brush, qint32 nWidth, qint32 nHeight) {
    FrameRgn(region, brush, nWidth, nHeight);
    Err::Clear();
}

void dwDeviceContext::PaintRegion(const dwRegion& region) {
    PaintRgn(region);
    Err::Clear();
}

void dwDeviceContext::InvertRegion(const dwRegion& region) {
    InvertRgn(region);
    Err::Clear();
}

qint32 dwDeviceContext::GetMapMode() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? c->MapMode : 0;
}

// Changes the mode alone; stored origins and extents stay and are taken into account by MappingOf.
// Returns the previous mode, or 0 on failure.
qint32 dwDeviceContext::SetMapMode(qint32 nMapMode) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    if (nMapMode < 1 || nMapMode > 8) {
        Raise();
        return 0;
    }
    return std::exchange(c->MapMode, nMapMode);
}

namespace {

dwPoint PointOf(const QPoint& p) {
    dwPoint d;
    d.X = p.x();
    d.y = p.y();
    return d;
}

dwPoint PointOf(const QSize& s) {
    dwPoint d;
    d.X = s.width();
    d.y = s.height();
    return d;
}

}  // namespace

// This getter and the three after it return a default point when no context is held; the error
// tells it apart from a real origin.
dwPoint dwDeviceContext::GetViewportOrgEx() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? PointOf(c->ViewportOrg) : dwPoint();
}

dwPoint dwDeviceContext::GetWindowOrgEx() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? PointOf(c->WindowOrg) : dwPoint();
}

dwPoint dwDeviceContext::GetViewportExtEx() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? PointOf(c->ViewportExt) : dwPoint();
}

dwPoint dwDeviceContext::GetWindowExtEx() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? PointOf(c->WindowExt) : dwPoint();
}

// The caller's point receives the old origin only if a context was found.
void dwDeviceContext::SetViewportOrgEx(qint32 nX, qint32 nY, dwPoint& previous) {
    if (Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr)
        previous = PointOf(std::exchange(c->ViewportOrg, QPoint(nX, nY)));
}

void dwDeviceContext::SetWindowOrgEx(qint32 nX, qint32 nY, dwPoint& previous) {
    if (Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr)
        previous = PointOf(std::exchange(c->WindowOrg, QPoint(nX, nY)));
}

void dwDeviceContext::OffsetViewportOrgEx(qint32 nX, qint32 nY, dwPoint& previous) {
    // The sum is worked out before the exchange takes place, so the old origin is both the base of
    // the new one and the value handed back.
    if (Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr)
        previous = PointOf(std::exchange(c->ViewportOrg, c->ViewportOrg + QPoint(nX, nY)));
}

void dwDeviceContext::SetViewportExtEx(qint32 nX, qint32 nY, dwPoint& previous) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // A zero extent would make the mapping divide by zero or collapse to a line.
    if (nX == 0 || nY == 0)
        return Raise();
    // Reported in every mode, also when the extent is then left unchanged.
    previous = PointOf(c->ViewportExt);
    // Outside the two scalable modes the extents stay as they are.
    if (c->MapMode == 7 || c->MapMode == 8)
        c->ViewportExt = QSize(nX, nY);
}

// Follows the same rules as SetViewportExtEx, for the extent the mapping divides by.
void dwDeviceContext::SetWindowExtEx(qint32 nX, qint32 nY, dwPoint& previous) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    if (nX == 0 || nY == 0)
        return Raise();
    previous = PointOf(c->WindowExt);
    if (c->MapMode == 7 || c->MapMode == 8)
        c->WindowExt = QSize(nX, nY);
}

// Turns device points into logical ones in place. The mapping is tested first, so on an error no
// point has been changed.
void dwDeviceContext::DPtoLP(QList<dwPoint>& points) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    bool invertible = false;
    const QTransform back = MappingOf(*c).inverted(&invertible);
    if (!invertible)
        return Raise();
    for (dwPoint& p : points) {
        const QPointF l = back.map(QPointF(p.X, p.y));
        p.SetPoint(l.x(), l.y());
    }
}

// With a window extent of 100, a viewport extent of 200 in mode 8 and both origins at 0, the
// logical point (10, 5) becomes (20, 10); DPtoLP leads back.
void dwDeviceContext::LPtoDP(QList<dwPoint>& points, qint32) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    const QTransform forth = MappingOf(*c);
    for (dwPoint& p : points) {
        const QPointF d = forth.map(QPointF(p.X, p.y));
        p.SetPoint(d.x(), d.y());
    }
}

void dwDeviceContext::DrawAngleArc(const dwPoint& centre, qint32 radius, float start, float sweep) {
    AngleArc(centre, radius, start, sweep);
    Err::Clear();
}

void dwDeviceContext::DrawPloylineTo(const QList<dwPoint>& points) {
    PolylineTo(points);
    Err::Clear();
}

void dwDeviceContext::DrawPolyBezier(const QList<dwPoint>& points) {
    PolyBezier(points);
    Err::Clear();
}

void dwDeviceContext::DrawPolyBezierTo(const QList<dwPoint>& points) {
    PolyBezierTo(points);
    Err::Clear();
}

dwPoint dwDeviceContext::ViewportOrigin() {
    const dwPoint p = GetViewportOrgEx();
    Err::Clear();
    return p;
}

// Sets the origin without handing back the old one; read ViewportOrigin first if it has to be
// restored.
void dwDeviceContext::SetViewportOrigin(const dwPoint& point) {
    dwPoint previous;
    SetViewportOrgEx(point.X, point.y, previous);
    Err::Clear();
}

dwPoint dwDeviceContext::WindowOrigin() {
    const dwPoint p = GetWindowOrgEx();
    Err::Clear();
    return p;
}

void dwDeviceContext::SetWindowOrigin(const dwPoint& point) {
    dwPoint previous;
    SetWindowOrgEx(point.X, point.y, previous);
    Err::Clear();
}

void dwDeviceContext::OffsetViewportOrigin(qint32 nX, qint32 nY) {
    dwPoint previous;
    OffsetViewportOrgEx(nX, nY, previous);
    Err::Clear();
}

// --- Paths -----------------------------------------------------------------------------------------

bool dwDeviceContext::Recorded(Gdi::Context& c, const QPainterPath& figure, bool continues) {
    // With no path open the answer is false, and the caller paints the figure itself.
    if (!c.PathOpen)
        return false;
    if (continues) {
        // A figure from the current position joins the figure being drawn there.
        if (c.Path.elementCount() == 0 || c.Path.currentPosition() != QPointF(c.Position))
            c.Path.moveTo(c.Position);
        // Joins by a line from the path's end to the figure's first point. A continuing figure
        // must therefore begin at the current position, and callers may move that position only
        // after this call.
        c.Path.connectPath(figure);
    } else {
        // A figure that stands alone keeps its own start and does not join the one before.
        c.Path.addPath(figure);
    }
    return true;
}

// Starts afresh: an earlier path, open or waiting, is discarded.
void dwDeviceContext::BeginPath() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    c->Path = QPainterPath();
    c->PathOpen = true;
    c->PathReady = false;
}

void dwDeviceContext::EndPath() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // Only an open path can be closed. Afterwards figures are painted again and the path waits to
    // be used.
    if (!c->PathOpen)
        return Raise();
    c->PathOpen = false;
    c->PathReady = true;
}

// Unlike EndPath it raises nothing when no path is open.
void dwDeviceContext::AbortPath() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    c->Path = QPainterPath();
    c->PathOpen = false;
    c->PathReady = false;
}

void dwDeviceContext::CloseFigure() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // Needs an open path with at least one element to close.
    if (!c->PathOpen || c->Path.elementCount() == 0)
        return Raise();
    c->Path.closeSubpath();
}

// Paints the waiting path and uses it up, so a second call needs a new path. Prepare has set pen
// and brush; the one not wanted is then taken away.
void dwDeviceContext::UsePath(bool fill, bool stroke) {
    DV_CONTEXT_OR_RETURN()
    if (!c->PathReady)
        return Raise();
    QPainterPath path = c->Path;
    // The fill mode at this moment decides, not the one in force during recording.
    path.setFillRule(c->PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    if (!fill)
        c->Painter->setBrush(Qt::NoBrush);
    if (!stroke)
        c->Painter->setPen(Qt::NoPen);
    c->Painter->drawPath(path);
    c->Path = QPainterPath();
    c->PathReady = false;
}

void dwDeviceContext::FillPath() { UsePath(true, false); }
void dwDeviceContext::StrokePath() { UsePath(false, true); }
void dwDeviceContext::StrokeAndFillPath() { UsePath(true, true); }

void dwDeviceContext::FlattenPath() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    if (!c->PathReady)
        return Raise();
    // Curves become line segments; each figure keeps whether it was closed.
    QPainterPath flat;
    // Qt hands each figure over as a polygon with its curves already broken into lines. A closed
    // figure ends on its first point, so it is still closed after the copy.
    for (const QPolygonF& figure : c->Path.toSubpathPolygons()) {
        if (figure.isEmpty())
            continue;
        flat.moveTo(figure.first());
        for (qsizetype i = 1; i < figure.size(); ++i)
            flat.lineTo(figure[i]);
    }
    c->Path = flat;
}

// Replaces the path by the outline of the area its stroke would cover; the path stays ready for
// use.
void dwDeviceContext::WidenPath() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    const Gdi::Object* pen = Gdi::ObjectOf(c->PenHandle);
    if (!c->PathReady || !pen || pen->Pen.style() == Qt::NoPen)
        return Raise();
    QPainterPathStroker stroker(pen->Pen);
    // The least width is 1, because a pen of width 0 would give an area without extent.
    stroker.setWidth(std::max<qreal>(1, pen->Pen.widthF()));
    // Simplifying merges the parts where the stroke crosses itself.
    c->Path = stroker.createStroke(c->Path).simplified();
}

void dwDeviceContext::CancelDC() {
    // Drawing here is never queued, so there is nothing to cancel; only a handle is needed.
    NeedHandle();
}

// Turns the waiting path into a region in device units and uses it up; without a ready path there
// is no result and nothing changes.
std::optional<QRegion> dwDeviceContext::PathRegion(Gdi::Context& c) {
    if (!c.PathReady)
        return std::nullopt;
    QPainterPath path = c.Path;
    path.setFillRule(c.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    QRegion region;
    const QTransform mapping = MappingOf(c);
    // Overlapping figures come in one polygon, so a hole inside a figure is still cut out by the
    // fill rule before the pieces are united.
    for (const QPolygonF& figure : path.toFillPolygons(mapping))
        region = region.united(QRegion(figure.toPolygon(), path.fillRule()));
    c.Path = QPainterPath();
    c.PathReady = false;
    return region;
}

void dwDeviceContext::SelectClipPath(qint32 mode) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // Both tests come before PathRegion: a wrong mode must not use up the path, and a ready path
    // makes sure the result below has a value.
    if (mode < 1 || mode > 5 || !c->PathReady)
        return Raise();
    const QRegion region = *PathRegion(*c);
    // Without a clip the path is combined with the whole device area.
    const QRegion current = c->Clip ? *c->Clip : DeviceArea(*c);
    switch (mode) {
    case 1: c->Clip = current.intersected(region); break;
    case 2: c->Clip = current.united(region); break;
    case 3: c->Clip = current.xored(region); break;
    // The path is cut out of the current clip, not the other way round.
    case 4: c->Clip = current.subtracted(region); break;
    default: c->Clip = region; break;
    }
}

// The path is used up and its area stored as a new region object, whose handle the returned
// wrapper receives. Any failure, a missing handle included, raises the general error.
std::unique_ptr<dwRegion> dwDeviceContext::PathToRegion() {
    Gdi::Context* c = hdc_ ? Gdi::ContextOf(hdc_) : nullptr;
    const std::optional<QRegion> region = c ? PathRegion(*c) : std::nullopt;
    if (!region) {
        Raise();
        return nullptr;
    }
    Gdi::Object object;
    object.Type = Gdi::OBJ_REGION;
    object.Region = *region;
    auto result = std::make_unique<dwRegion>();
    result->SethRegion(Gdi::AddObject(object));
    return result;
}

// Lists the waiting path as points with a type each, and leaves the path in place. Returns the
// number of points, 0 without a context or for an empty path, and -1 when no path is ready.
qint32 dwDeviceContext::GetPath(QList<dwPoint>& points, QList<quint8>& types) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    if (!c->PathReady) {
        Raise();
        return -1;
    }
    // Filled apart from the caller's lists, which are replaced only on success.
    QList<dwPoint> newPoints;
    QList<quint8> newTypes;
    QPointF start;
    for (int i = 0; i < c->Path.elementCount(); ++i) {
        const QPainterPath::Element e = c->Path.elementAt(i);
        dwPoint p;
        p.SetPoint(qRound(e.x), qRound(e.y));
        // The types are 6 for a move, 2 for a line and 4 for each of a curve's three points; 1 is
        // added to close a figure. A closed triangle (0, 0), (10, 0), (10, 10) gives 6, 2, 2 and,
        // back at (0, 0), 3.
        quint8 type = 2;
        if (e.isMoveTo()) {
            type = 6;
            start = e;
        } else if (e.isCurveTo() || e.type == QPainterPath::CurveToDataElement) {
            type = 4;
        }
        // A figure closed back onto its start point carries the close mark on its last point.
        const bool lastOfFigure = i + 1 == c->Path.elementCount() || c->Path.elementAt(i + 1).isMoveTo();
        // Only a line's end that falls exactly on the start of its figure gets the mark.
        if (type == 2 && lastOfFigure && QPointF(e) == start && i > 0)
            type |= 1;
        newPoints << p;
        newTypes << type;
    }
    points = newPoints;
    types = newTypes;
    return static_cast<qint32>(points.size());
}

// --- Edges, fills, colours --------------------------------------------------------------------------

void dwDeviceContext::DrawEdge(const dwRECT& rect, qint32 edge, qint32 grfFlags) {
    DV_CONTEXT_OR_RETURN()
    if ((edge & 0xF) == 0)
        return Raise();
    // The three-dimensional look of the desktop: light and shadow shades of the button face.
    const QColor light(255, 255, 255), face(240, 240, 240), highlight(227, 227, 227), shadow(160, 160, 160),
        darkShadow(105, 105, 105);
    QPainter& p = *c->Painter;
    p.save();
    p.setBrush(Qt::NoBrush);
    // The size is Right minus Left, so the right and bottom sides are drawn just inside the given
    // edges.
    QRect r(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    // The face is filled before the edges, which are then drawn over it.
    if (grfFlags & 0x800)
        p.fillRect(r, face);
    // Draws one ring, one unit wide, on the sides asked for (1 left, 2 top, 4 right, 8 bottom).
    // Right and bottom come last and own the shared corners.
    auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
        if (r.width() < 1 || r.height() < 1)
            return;
        if (grfFlags & 1)
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        if (grfFlags & 2)
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        if (grfFlags & 4)
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        if (grfFlags & 8)
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        // Shrinks the rectangle on the drawn sides, so the next ring lies inside: a 10 by 10
        // rectangle with all four sides becomes 8 by 8, one unit further in.
        r.adjust(grfFlags & 1 ? 1 : 0, grfFlags & 2 ? 1 : 0, grfFlags & 4 ? -1 : 0, grfFlags & 8 ? -1 : 0);
    };
    // The outer ring. If both bits are set the first wins.
    if (edge & 1)
        frame(highlight, darkShadow);
    else if (edge & 2)
        frame(shadow, light);
    // The inner ring, in other shades. Without an outer one it lies on the rectangle's own edge,
    // as nothing was shrunk.
    if (edge & 4)
        frame(light, shadow);
    else if (edge & 8)
        frame(darkShadow, highlight);
    p.restore();
}

// Fills up to a border of the given colour.
void dwDeviceContext::FloodFill(const dwPoint& point, qint32 crColor) { Fill(point, crColor, false); }

// Type 0 fills up to a border of the colour, type 1 fills the connected surface that has it.
void dwDeviceContext::ExtFloodFill(const dwPoint& point, qint32 crColor, qint32 wFillType) {
    if (wFillType != 0 && wFillType != 1) {
        if (NeedHandle())
            Raise();
        return;
    }
    Fill(point, crColor, wFillType == 1);
}

// Finds the connected area around a point in the context's image and paints it with the selected
// brush. The search runs in device pixels, so the point is mapped first; other devices than images
// are refused.
void dwDeviceContext::Fill(const dwPoint& point, qint32 crColor, bool surface) {
    DV_CONTEXT_OR_RETURN()
    auto* image = dynamic_cast<QImage*>(c->Device);
    const Gdi::Object* brush = Gdi::ObjectOf(c->BrushHandle);
    const QPoint start = MappingOf(*c).map(QPoint(point.X, point.y));
    if (!image || !image->rect().contains(start) || !brush)
        return Raise();
    // The mask drops the alpha byte, so colours are compared by red, green and blue alone.
    const QRgb colour = Gdi::ColorOf(crColor).rgb() & 0xFFFFFF;
    const int w = image->width(), h = image->height();
    // A pixel belongs to a surface fill if it has the colour, to a border fill if it does not.
    auto inside = [&](int x, int y) {
        const bool same = (image->pixel(x, y) & 0xFFFFFF) == colour;
        return surface ? same : !same;
    };
    // A start pixel that does not belong to the area is an error, not an empty fill.
    if (!inside(start.x(), start.y()))
        return Raise();
    // Scan-line fill: one bit per pixel for what was taken, spans painted with the brush afterwards.
    QBitArray taken(qsizetype(w) * h);
    QList<QPoint> stack{start};
    // Painting waits until the search is over, since painted pixels would change what inside()
    // reads.
    QList<QRect> spans;
    while (!stack.isEmpty()) {
        const QPoint s = stack.takeLast();
        int x = s.x();
        const int y = s.y();
        // A pixel can be put on the stack from several neighbours; later copies are dropped here.
        // One that passes is always marked below, so the loop ends.
        if (taken.testBit(qsizetype(y) * w + x) || !inside(x, y))
            continue;
        // Walks back to the left end of the run, so the row is taken from there whatever pixel it
        // was entered by.
        while (x > 0 && inside(x - 1, y) && !taken.testBit(qsizetype(y) * w + x - 1))
            --x;
        const int left = x;
        for (; x < w && inside(x, y) && !taken.testBit(qsizetype(y) * w + x); ++x) {
            taken.setBit(qsizetype(y) * w + x);
            // Free pixels above and below go on the stack to start their own runs.
            for (const int ny : {y - 1, y + 1})
                if (ny >= 0 && ny < h && !taken.testBit(qsizetype(ny) * w + x) && inside(x, ny))
                    stack << QPoint(x, ny);
        }
        // x has stopped one past the run: pixels 2 and 3 give left 2, x 4 and width 2.
        spans << QRect(left, y, x - left, 1);
    }
    QPainter& p = *c->Painter;
    p.save();
    // The spans are device pixels already, so the painter's transform must not move them again.
    p.resetTransform();
    p.setClipping(false);
    for (const QRect& span : spans)
        p.fillRect(span, brush->Brush);
    p.restore();
}

qint32 dwDeviceContext::GetNearestColor(qint32 crColor) {
    // Every device here shows full colour: the nearest colour is the colour itself.
    if (!NeedHandle())
        return -1;
    // Drops the top byte; the -1 above cannot be mistaken for a colour.
    return crColor & 0xFFFFFF;
}

quint32 dwDeviceContext::WindowFromDC() {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    // A context with no window recorded, such as one over a bare image, ends in an error and 0.
    const quint32 handle = c->Window ? dwWindow::HandleOf(c->Window) : 0;
    if (!handle)
        Raise();
    return handle;
}

// Copies part of a source image through a bitmap mask. Both contexts need a handle, and the source
// must lie over an image.
void dwDeviceContext::MaskBlt(qint32 x, qint32 y, qint32 w, qint32 h, const dwDeviceContext& source, qint32 xs,
                              qint32 ys, const dwBitmap& myBitmap, qint32 xMask, qint32 yMask, qint32 op) {
    if (!hdc_ || !source.hdc_)
        return Raise(dwErrors::kUninitialized);
    Gdi::Context* c = Gdi::ContextOf(hdc_);
    Gdi::Context* s = Gdi::ContextOf(source.hdc_);
    auto* image = s ? dynamic_cast<QImage*>(s->Device) : nullptr;
    const Gdi::Object* mask = Gdi::ObjectOf(myBitmap.hBitmap());
    if (!c || !c->Painter || !image)
        return Raise();
    if (!mask || mask->Type != Gdi::OBJ_BITMAP) {
        // Without a mask the transfer is a plain one with the foreground operation.
        return StretchBlt(x, y, w, h, source, xs, ys, w, h, op & 0xFFFFFF);
    }
    // Where the mask is set (not black) the source is copied; elsewhere the destination stays.
    QImage part = image->copy(xs, ys, w, h).convertToFormat(QImage::Format_ARGB32);
    // Taken in the same size as the source part, so one pair of indexes serves both. Places
    // outside the mask read as black and leave the target alone.
    const QImage bits = mask->Image.copy(xMask, yMask, w, h).convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < part.height(); ++j)
        for (int i = 0; i < part.width(); ++i)
            if ((bits.pixel(i, j) & 0xFFFFFF) == 0)
                part.setPixel(i, j, 0);
    c->Painter->save();
    // With this mode the transparent pixels do not touch the target.
    c->Painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    c->Painter->drawImage(QPoint(x, y), part);
    c->Painter->restore();
}

// --- More clipping ----------------------------------------------------------------------------------

qint32 dwDeviceContext::ExtSelectClipRgn(const dwRegion* region, qint32 fnMode) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    // Replacing is SelectClipRgn's work; without a region the call removes the clip in whatever
    // mode.
    if (fnMode == 5 || !region || !region->hRegion())
        return SelectClipRgn(fnMode == 5 ? region : nullptr);
    const QRegion* r = RegionOf(*region);
    if (!r || fnMode < 1 || fnMode > 4) {
        Raise();
        return 0;
    }
    // An unset clip counts as the whole device area, so each mode has something to work on.
    const QRegion current = c->Clip ? *c->Clip : DeviceArea(*c);
    switch (fnMode) {
    case 1: c->Clip = current.intersected(*r); break;
    case 2: c->Clip = current.united(*r); break;
    case 3: c->Clip = current.xored(*r); break;
    default: c->Clip = current.subtracted(*r); break;
    }
    return RegionType(*c->Clip);
}

void dwDeviceContext::GetClipRgn(dwRegion& region) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    // The caller's region object is overwritten in place, so it must exist already and be a
    // region.
    Gdi::Object* target = Gdi::ObjectOf(region.hRegion());
    if (!target || target->Type != Gdi::OBJ_REGION)
        return Raise();
    // No clipping region is a normal answer: the region is left as it is.
    if (c->Clip)
        target->Region = *c->Clip;
}

// Always returns an object. For an empty region it keeps its default values, and the right and
// bottom sides are exclusive as in GetClipBox.
std::unique_ptr<dwRECT> dwDeviceContext::GetRgnBox(const dwRegion& region) {
    auto box = std::make_unique<dwRECT>();
    if (!NeedHandle())
        return box;
    const QRegion* r = RegionOf(region);
    if (!r) {
        Raise();
        return box;
    }
    const QRect b = r->boundingRect();
    if (!b.isEmpty())
        box->SetRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    return box;
}

qint32 dwDeviceContext::ExcludeUpdateRgn(dwWindow& window) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    if (!window.IsWindow()) {
        Raise();
        return 0;
    }
    // Windows here repaint whole from the image they keep: nothing waits for repainting.
    return RegionType(c->Clip ? *c->Clip : DeviceArea(*c));
}

std::unique_ptr<dwRegion> dwDeviceContext::GetUpdateRegion(dwWindow&, bool) {
    // The context's handle stands where a window's is expected, so the routine always fails.
    if (NeedHandle())
        Raise();
    // The wrapper is returned along with the error, so callers do not get null.
    return std::make_unique<dwRegion>();
}

// Bounds are kept in device units and given back in logical ones; empty bounds leave the result at
// its defaults.
std::unique_ptr<dwRECT> dwDeviceContext::GetBoundsRect(qint32 flags) {
    auto box = std::make_unique<dwRECT>();
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return box;
    if (!c->Bounds.isEmpty()) {
        const QRect b = MappingOf(*c).inverted().mapRect(c->Bounds);
        box->SetRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    }
    // Bit 1 clears the bounds, after they have been read for the result.
    if (flags & 1)
        c->Bounds = QRect();
    return box;
}

qint32 dwDeviceContext::SetBoundsRect(const dwRECT& rect, qint32 flags) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return 0;
    // Describes the state before the call: 1 empty or 2 set, plus 4 on or 8 off. A new context
    // answers 1 + 8 = 9.
    const qint32 previous = (c->Bounds.isEmpty() ? 1 : 2) | (c->BoundsOn ? 4 : 8);
    // Clearing comes before adding, so both bits together (3) replace the bounds by the rectangle.
    if (flags & 1)
        c->Bounds = QRect();
    if (flags & 2)
        c->Bounds = c->Bounds.united(MappingOf(*c).mapRect(rect.ToQRect()));
    if (flags & 4)
        c->BoundsOn = true;
    // Tested last, so switching off wins when both switches are given.
    if (flags & 8)
        c->BoundsOn = false;
    return previous;
}

// Moves a part of the image by an offset given in device pixels; the rectangles are in logical
// units and are mapped and cut to the image.
void dwDeviceContext::ScrollDC(qint32 dx, qint32 dy, const dwRECT& lprcScroll, const dwRECT& lprcClip,
                               const dwRegion* hRgnUpdate, const dwRECT*) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    auto* image = dynamic_cast<QImage*>(c->Device);
    if (!image || !c->Painter)
        return Raise();
    const QTransform mapping = MappingOf(*c);
    const QRect scroll = mapping.mapRect(lprcScroll.ToQRect()).intersected(image->rect());
    const QRect clip = mapping.mapRect(lprcClip.ToQRect()).intersected(image->rect());
    // Copied out before drawing, since the old and the new place usually overlap.
    const QImage moved = image->copy(scroll);
    c->Painter->save();
    // The coordinates are device pixels from here on, so the painter's transform is switched off
    // until restore.
    c->Painter->resetTransform();
    c->Painter->setClipRect(clip);
    // Overwrites the target pixels instead of blending with them.
    c->Painter->setCompositionMode(QPainter::CompositionMode_Source);
    c->Painter->drawImage(scroll.topLeft() + QPoint(dx, dy), moved);
    c->Painter->restore();
    // The uncovered part of the scrolled rectangle is what needs repainting.
    if (hRgnUpdate)
        if (Gdi::Object* update = Gdi::ObjectOf(hRgnUpdate->hRegion()); update && update->Type == Gdi::OBJ_REGION)
            update->Region = QRegion(scroll).subtracted(QRegion(scroll.translated(dx, dy))).intersected(clip);
}

// --- More mapping -----------------------------------------------------------------------------------

dwPoint dwDeviceContext::GetDCOrgEx() {
    // A context's device origin is its device's top left corner.
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    return c ? PointOf(QPoint(0, 0)) : dwPoint();
}

// Multiplies the viewport extent by a fraction for each axis and hands back the old extent,
// whether or not the new one is used.
void dwDeviceContext::ScaleViewportExtEx(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom,
                                         dwPoint& previous) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    if (nXdenom == 0 || nYdenom == 0)
        return Raise();
    previous = PointOf(c->ViewportExt);
    // The product is made in 64 bits so it cannot overflow, and before the division so less is
    // lost: 5 times 1 / 2 gives 2, the rest being cut off.
    const QSize scaled(qint32(qint64(c->ViewportExt.width()) * nXnum / nXdenom),
                       qint32(qint64(c->ViewportExt.height()) * nYnum / nYdenom));
    // An extent scaled down to 0 would break the mapping, so then neither axis changes: a width of
    // 1 halved gives 0 and the old extent stays.
    if ((c->MapMode == 7 || c->MapMode == 8) && scaled.width() != 0 && scaled.height() != 0)
        c->ViewportExt = scaled;
}

// Scales the window extent by the same rules as ScaleViewportExtEx.
void dwDeviceContext::ScaleWindowExtEx(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom, dwPoint& previous) {
    Gdi::Context* c = NeedHandle() ? Gdi::ContextOf(hdc_) : nullptr;
    if (!c)
        return;
    if (nXdenom == 0 || nYdenom == 0)
        return Raise();
    previous = PointOf(c->WindowExt);
    const QSize scaled(qint32(qint64(c->WindowExt.width()) * nXnum / nXdenom),
                       qint32(qint64(c->WindowExt.height()) * nYnum / nYdenom));
    if ((c->MapMode == 7 || c->MapMode == 8) && scaled.width() != 0 && scaled.height() != 0)
        c->WindowExt = scaled;
}

dwPoint dwDeviceContext::ViewportExtent() {
    const dwPoint p = GetViewportExtEx();
    Err::Clear();
    return p;
}

// A zero extent or a mode without free scaling leaves the extent as it was, without any sign to
// the caller.
void dwDeviceContext::SetViewportExtent(const dwPoint& extent) {
    dwPoint previous;
    SetViewportExtEx(extent.X, extent.y, previous);
    Err::Clear();
}

dwPoint dwDeviceContext::WindowExtent() {
    const dwPoint p = GetWindowExtEx();
    Err::Clear();
    return p;
}

void dwDeviceContext::SetWindowExtent(const dwPoint& extent) {
    dwPoint previous;
    SetWindowExtEx(extent.X, extent.y, previous);
    Err::Clear();
}

// Returns the extent from before the scaling, not the new one.
dwPoint dwDeviceContext::ScaleViewportExtent(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom) {
    dwPoint previous;
    ScaleViewportExtEx(nXnum, nXdenom, nYnum, nYdenom, previous);
    Err::Clear();
    return previous;
}

// As with the viewport form, the result is the extent before scaling; on failure it is a default
// point.
dwPoint dwDeviceContext::ScaleWindowExtent(qint32 nXnum, qint32 nXdenom, qint32 nYnum, qint32 nYdenom) {
    dwPoint previous;
    ScaleWindowExtEx(nXnum, nXdenom, nYnum, nYdenom, previous);
    Err::Clear();
    return previous;
}

void dwDeviceContext::DrawRoundedRectangle(const dwRECT& rect, qint32 ElipseWidth, qint32 ElipseHeight) {
    RoundRect(rect, ElipseWidth, ElipseHeight);
    Err::Clear();
}

namespace {

// Gives the rectangle's top left and bottom right as the two box points the arc members take.
void Corners(const dwRECT& rect, dwPoint& p1, dwPoint& p2) {
    p1.X = rect.Left;
    p1.y = rect.Top;
    p2.X = rect.Right;
    p2.y = rect.Bottom;
}

}  // namespace

// Moves the current position to the end of the arc through ArcTo, which DrawArc does not do.
void dwDeviceContext::DrawArcTo(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint) {
    dwPoint p1, p2;
    Corners(rect, p1, p2);
    ArcTo(p1, p2, StartPoint, EndPoint);
    Err::Clear();
}

void dwDeviceContext::DrawChord(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint) {
    dwPoint p1, p2;
    Corners(rect, p1, p2);
    Chord(p1, p2, StartPoint, EndPoint);
    Err::Clear();
}

void dwDeviceContext::DrawPie(const dwRECT& rect, const dwPoint& StartPoint, const dwPoint& EndPoint) {
    dwPoint p1, p2;
    Corners(rect, p1, p2);
    Pie(p1, p2, StartPoint, EndPoint);
    Err::Clear();
}

}  // namespace DvLBL2
