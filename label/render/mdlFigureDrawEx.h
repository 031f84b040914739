#pragma once
// The drawing toolkit's pens and figures on a device context (in its device units): pens of the five
// line styles with dash lengths scaled by the caller's style scale, lines, open and closed
// polylines, filled ellipses, and elliptic arcs sampled into points. A routine that draws returns 1
// when it drew, else 0; what it makes it selects only for the call and deletes afterwards.
#include <QVector>

namespace DvLBL2::mdlFigureDrawEx {

// A geometric pen (the caller owns the handle); none (0) when it cannot be made. Styles above 4 are
// solid; a negative style is the system dotted pen.
quint32 TLCreatePen(qint32 colour, qint32 style, qint32 width, double styleScale);
// The dash lengths of a style at a scale, each at least 1 (empty for solid).
QVector<qint32> DashPattern(qint32 style, double styleScale);
int FigureDrawLineEx(quint32 hdc, double x1, double y1, double x2, double y2, qint32 colour, qint32 style, qint32 width,
                     double styleScale);
int FigureDrawPolyLineEx(quint32 hdc, const QVector<double>& x, const QVector<double>& y, int count);
int FigureDrawPolygonEx(quint32 hdc, const QVector<double>& x, const QVector<double>& y, int count, int fill,
                        qint32 colour);
// Pattern 0 solid, 1 hollow, 2 to 7 the hatches; another pattern draws nothing and gives 0.
int FigureDrawEllipseEx(quint32 hdc, double left, double top, double right, double bottom, qint32 style, qint32 width,
                        qint32 pattern, qint32 colour, double styleScale);
int FigureDrawEllipse(quint32 hdc, double cx, double cy, double rx, double ry, double rotation, double start,
                      double end, int direction, qint32 colour, qint32 style, qint32 width, double styleScale);
// The sampled points of an arc (angles in degrees; growing angles turn towards the device's bottom).
// Screens are sampled every 5 degrees; printers so that each step advances about 1/16 mm, at most
// kMaxArcPoints points.
void GetCurvePointEllipse(quint32 hdc, QVector<double>& x, QVector<double>& y, int& count, double cx, double cy,
                          double rx, double ry, double rotation, double start, double end, int direction);
constexpr int kMaxArcPoints = 100000;

}  // namespace DvLBL2::mdlFigureDrawEx
