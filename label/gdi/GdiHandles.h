#pragma once
// The device contexts and graphic objects the drawing wrappers hold by handle, over Qt's painting.
// A context is a paint device, the one QPainter open on it, and the state a context keeps (selected
// objects, current position, text colour, background and draw modes, saved states). An image or
// picture context opens its painter when made and closes it when deleted; a printer context gets its
// painter from the print job; a widget gives a context only through the image it keeps. Handles are
// small positive numbers, never 0; stock objects are made once and never deleted.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRegion>

#include <QTransform>

#include <memory>
#include <optional>

class QPaintDevice;
class QWidget;

namespace DvLBL2::Gdi {

// The largest side in pixels of an image the library makes (a bitmap, a preview, a rendered page).
constexpr int kMaxRasterSide = 16384;

// The device kinds of TECHNOLOGY.
enum Technology : int {
    DT_PLOTTER = 0,
    DT_RASDISPLAY = 1,
    DT_RASPRINTER = 2,
    DT_METAFILE = 6
};
// Capability indexes answered.
enum Caps : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113
};
enum ObjectType : int {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8
};
// Draw modes: 9 "source AND destination" for pens and brushes, 13 plain copy.
enum DrawMode : int {
    R2_MASKPEN = 9,
    R2_COPYPEN = 13
};
enum BkMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2
};
// The platform's stock numbers: brushes 0 to 5, pens 6 to 8.
enum Stock : int {
    WHITE_BRUSH = 0,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8
};

struct Object {
    int Type = 0;
    QPen Pen;
    QBrush Brush;
    QImage Image;
    QRegion Region;
    QFont Font;
    bool Stock = false;
};

struct Context {
    QPaintDevice* Device = nullptr;
    QPainter* Painter = nullptr;  // null while a printer has no page open
    std::unique_ptr<QPainter> OwnPainter;
    int TechnologyKind = DT_RASDISPLAY;
    // A printer's paper and printable rectangle in device pixels (0 for other devices).
    QRect Paper;
    QRect Printable;
    quint32 PenHandle = 0;
    quint32 BrushHandle = 0;
    quint32 BitmapHandle = 0;
    quint32 FontHandle = 0;
    QPoint Position;
    QColor TextColor = Qt::black;
    QColor BkColor = Qt::white;
    int BkModeValue = OPAQUE;
    int Rop2 = R2_COPYPEN;
    QWidget* Window = nullptr;
    // Attributes the figures and fills read.
    int PolyFillMode = 1;  // 1 alternate, 2 winding
    int ArcDirection = 2;  // 1 counter-clockwise, 2 clockwise
    float MiterLimit = 10;
    QPoint BrushOrigin;
    std::optional<QRegion> Clip;  // device units; none: no clipping region
    // Coordinate mapping: logical = window origin + (device - viewport origin) * window extent / viewport extent.
    int MapMode = 1;  // 1 text, 2 0.1 mm, 3 0.01 mm, 4 0.01 inch, 5 0.001 inch, 6 twips, 7 isotropic, 8 anisotropic
    QPoint WindowOrg, ViewportOrg;
    QSize WindowExt{1, 1}, ViewportExt{1, 1};
    // The path bracket: figures drawn while it is open are recorded in logical units instead of
    // painted; after it is closed the path waits for one of the members that use it up.
    bool PathOpen = false;
    bool PathReady = false;
    QPainterPath Path;
    // The accumulated bounds of drawing (device units) and whether accumulation is on.
    QRect Bounds;
    bool BoundsOn = false;
};

// The logical-to-device transform of a context's mapping mode, origins and extents.
QTransform MappingOf(const Context& context);

quint32 AddObject(const Object& object);
Object* ObjectOf(quint32 handle);
int ObjectType(quint32 handle);
// False for a stock object, an object selected into a context, or no object.
bool DeleteObject(quint32 handle);
// The stock object of a number (0 to 8); 0 for another number.
quint32 StockObject(int number);

// A context over a device. With painter given the context draws through it (a printer's page);
// else it opens its own painter on the device (an image or a picture).
quint32 CreateDC(QPaintDevice* device, int technology, QPainter* painter = nullptr);
Context* ContextOf(quint32 hdc);
bool DeleteDC(quint32 hdc);
// Opens, or closes with nullptr, the painter a context draws through (a printer's pages).
void SetPainter(quint32 hdc, QPainter* painter);
// The previous handle of the object's kind; 0 on failure.
quint32 SelectObject(quint32 hdc, quint32 object);
int GetDeviceCaps(quint32 hdc, int index);
// Applies the selected pen and brush and the draw mode to the painter; false without a painter.
bool Prepare(Context& context, bool withPen = true, bool withBrush = true);

QColor ColorOf(qint32 colorRef);
qint32 ColorRefOf(const QColor& color);

}  // namespace DvLBL2::Gdi
