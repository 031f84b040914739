#include "label/gdi/GdiHandles.h"

#include <cmath>

#include <QHash>
#include <QPaintDevice>

namespace DvLBL2::Gdi {

namespace {

QHash<quint32, Object>& Objects() {
    static QHash<quint32, Object> objects;
    return objects;
}

QHash<quint32, std::shared_ptr<Context>>& Contexts() {
    static QHash<quint32, std::shared_ptr<Context>> contexts;
    return contexts;
}

quint32 NextHandle() {
    static quint32 next = 0x100;
    return ++next;
}

quint32 StockHandle(int number) {
    static quint32 handles[9] = {};
    if (number < 0 || number > 8)
        return 0;
    if (handles[number])
        return handles[number];
    Object o;
    o.Stock = true;
    if (number <= 5) {
        o.Type = OBJ_BRUSH;
        static const Qt::GlobalColor kBrushColors[] = {Qt::white, Qt::lightGray, Qt::gray, Qt::darkGray, Qt::black};
        o.Brush = number == NULL_BRUSH ? QBrush(Qt::NoBrush) : QBrush(kBrushColors[number]);
    } else {
        o.Type = OBJ_PEN;
        o.Pen = number == NULL_PEN ? QPen(Qt::NoPen) : QPen(number == WHITE_PEN ? Qt::white : Qt::black, 0);
    }
    handles[number] = AddObject(o);
    return handles[number];
}

bool IsSelected(quint32 handle) {
    for (const auto& context : Contexts()) {
        if (context->PenHandle == handle || context->BrushHandle == handle || context->BitmapHandle == handle ||
            context->FontHandle == handle)
            return true;
    }
    return false;
}

}  // namespace

quint32 AddObject(const Object& object) {
    const quint32 handle = NextHandle();
    Objects().insert(handle, object);
    return handle;
}

Object* ObjectOf(quint32 handle) {
    auto it = Objects().find(handle);
    return it == Objects().end() ? nullptr : &it.value();
}

int ObjectType(quint32 handle) {
    if (Contexts().contains(handle))
        return OBJ_DC;
    const Object* o = ObjectOf(handle);
    return o ? o->Type : 0;
}

bool DeleteObject(quint32 handle) {
    const Object* o = ObjectOf(handle);
    if (!o || o->Stock || IsSelected(handle))
        return false;
    Objects().remove(handle);
    return true;
}

quint32 StockObject(int number) { return StockHandle(number); }

quint32 CreateDC(QPaintDevice* device, int technology, QPainter* painter) {
    if (!device)
        return 0;
    auto context = std::make_shared<Context>();
    context->Device = device;
    context->TechnologyKind = technology;
    if (painter) {
        context->Painter = painter;
    } else if (technology != DT_RASPRINTER) {
        context->OwnPainter = std::make_unique<QPainter>();
        if (!context->OwnPainter->begin(device))
            return 0;
        context->Painter = context->OwnPainter.get();
    }
    context->PenHandle = StockHandle(BLACK_PEN);
    context->BrushHandle = StockHandle(WHITE_BRUSH);
    const quint32 handle = NextHandle();
    Contexts().insert(handle, context);
    return handle;
}

Context* ContextOf(quint32 hdc) {
    auto it = Contexts().find(hdc);
    return it == Contexts().end() ? nullptr : it.value().get();
}

bool DeleteDC(quint32 hdc) {
    auto it = Contexts().find(hdc);
    if (it == Contexts().end())
        return false;
    if (it.value()->OwnPainter && it.value()->OwnPainter->isActive())
        it.value()->OwnPainter->end();
    Contexts().erase(it);
    return true;
}

void SetPainter(quint32 hdc, QPainter* painter) {
    if (Context* c = ContextOf(hdc))
        c->Painter = painter;
}

quint32 SelectObject(quint32 hdc, quint32 object) {
    Context* c = ContextOf(hdc);
    const Object* o = ObjectOf(object);
    if (!c || !o)
        return 0;
    quint32* slot = nullptr;
    switch (o->Type) {
    case OBJ_PEN: slot = &c->PenHandle; break;
    case OBJ_BRUSH: slot = &c->BrushHandle; break;
    case OBJ_BITMAP: slot = &c->BitmapHandle; break;
    case OBJ_FONT: slot = &c->FontHandle; break;
    default: return 0;
    }
    const quint32 previous = *slot ? *slot : object;
    *slot = object;
    if (o->Type == OBJ_FONT && c->Painter)
        c->Painter->setFont(o->Font);
    return previous;
}

int GetDeviceCaps(quint32 hdc, int index) {
    const Context* c = ContextOf(hdc);
    if (!c || !c->Device)
        return 0;
    const QPaintDevice* d = c->Device;
    switch (index) {
    case TECHNOLOGY: return c->TechnologyKind;
    case LOGPIXELSX: return d->logicalDpiX();
    case LOGPIXELSY: return d->logicalDpiY();
    case HORZRES: return c->Printable.isValid() ? c->Printable.width() : d->width();
    case VERTRES: return c->Printable.isValid() ? c->Printable.height() : d->height();
    case HORZSIZE: return d->widthMM();
    case VERTSIZE: return d->heightMM();
    case BITSPIXEL: return d->depth();
    case PLANES: return 1;
    case PHYSICALWIDTH: return c->Paper.isValid() ? c->Paper.width() : 0;
    case PHYSICALHEIGHT: return c->Paper.isValid() ? c->Paper.height() : 0;
    case PHYSICALOFFSETX: return c->Printable.isValid() ? c->Printable.left() - c->Paper.left() : 0;
    case PHYSICALOFFSETY: return c->Printable.isValid() ? c->Printable.top() - c->Paper.top() : 0;
    default: return 0;
    }
}

bool Prepare(Context& c, bool withPen, bool withBrush) {
    if (!c.Painter || !c.Painter->isActive())
        return false;
    QPainter& p = *c.Painter;
    const Object* pen = ObjectOf(c.PenHandle);
    const Object* brush = ObjectOf(c.BrushHandle);
    p.setPen(withPen && pen ? pen->Pen : QPen(Qt::NoPen));
    p.setBrush(withBrush && brush ? brush->Brush : QBrush(Qt::NoBrush));
    p.setWorldTransform(MappingOf(c));
    if (c.Clip)
        p.setClipRegion(MappingOf(c).inverted().map(*c.Clip));
    else
        p.setClipping(false);
    p.setBrushOrigin(c.BrushOrigin);
    p.setBackgroundMode(c.BkModeValue == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    p.setBackground(c.BkColor);
    if (c.Rop2 == R2_MASKPEN && p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

QTransform MappingOf(const Context& c) {
    double sx = 1, sy = 1;
    const double dpiX = c.Device ? c.Device->logicalDpiX() : 96;
    const double dpiY = c.Device ? c.Device->logicalDpiY() : 96;
    // Logical units per inch of the fixed modes; y grows upwards in all of them.
    static const double kPerInch[] = {0, 0, 254, 2540, 100, 1000, 1440};
    if (c.MapMode >= 2 && c.MapMode <= 6) {
        sx = dpiX / kPerInch[c.MapMode];
        sy = -dpiY / kPerInch[c.MapMode];
    } else if (c.MapMode == 7 || c.MapMode == 8) {
        sx = c.WindowExt.width() ? double(c.ViewportExt.width()) / c.WindowExt.width() : 1;
        sy = c.WindowExt.height() ? double(c.ViewportExt.height()) / c.WindowExt.height() : 1;
        if (c.MapMode == 7) {
            // Isotropic: the smaller scale in both directions, each keeping its sign.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    QTransform t;
    t.translate(c.ViewportOrg.x(), c.ViewportOrg.y());
    t.scale(sx, sy);
    t.translate(-c.WindowOrg.x(), -c.WindowOrg.y());
    return t;
}

QColor ColorOf(qint32 colorRef) {
    const quint32 v = static_cast<quint32>(colorRef);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

qint32 ColorRefOf(const QColor& color) {
    return static_cast<qint32>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace DvLBL2::Gdi
