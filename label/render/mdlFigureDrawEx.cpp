#include "label/render/mdlFigureDrawEx.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwGeometry.h"
#include "label/gdi/basGet1WidthPixel.h"

#include <cmath>

namespace DvLBL2::mdlFigureDrawEx {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kStep = 0.08726646259971639;

// Selects a pen and a brush for one call and puts the previous ones back at the end.
class Selection {
public:
    Selection(quint32 hdc, quint32 pen, quint32 brush) : hdc_(hdc), pen_(pen), brush_(brush) {
        if (pen_)
            oldPen_ = Gdi::SelectObject(hdc_, pen_);
        if (brush_)
            oldBrush_ = Gdi::SelectObject(hdc_, brush_);
    }
    ~Selection() {
        if (oldPen_)
            Gdi::SelectObject(hdc_, oldPen_);
        if (oldBrush_)
            Gdi::SelectObject(hdc_, oldBrush_);
        if (pen_)
            Gdi::DeleteObject(pen_);
        if (brush_)
            Gdi::DeleteObject(brush_);
    }

private:
    quint32 hdc_, pen_, brush_, oldPen_ = 0, oldBrush_ = 0;
};

double Normalise(double v) {
    while (v < -1e-12)
        v += 360;
    while (v >= 359.999999999999)
        v -= 360;
    if (std::fabs(v) < 1e-12 || std::fabs(v - 360) < 1e-12)
        v = 0;
    return v;
}

QPolygon PolygonOf(const QVector<double>& x, const QVector<double>& y, int count) {
    QPolygon polygon;
    for (int i = 0; i < count && i < x.size() && i < y.size(); ++i)
        polygon << QPoint(RoundToUnit(x[i]), RoundToUnit(y[i]));
    return polygon;
}

quint32 BrushFor(qint32 pattern, qint32 colour) {
    Gdi::Object o;
    o.Type = Gdi::OBJ_BRUSH;
    static const Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                             Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    o.Brush = QBrush(Gdi::ColorOf(colour), kStyles[pattern]);
    return Gdi::AddObject(o);
}

}  // namespace

QVector<qint32> DashPattern(qint32 style, double scale) {
    QVector<double> units;
    switch (style) {
    case 1: units = {25, 8}; break;
    case 2: units = {4, 4}; break;
    case 3: units = {15, 8, 4, 8}; break;
    case 4: units = {15, 6, 6, 6, 6, 6}; break;
    default: return {};
    }
    QVector<qint32> pattern;
    for (double u : units)
        pattern << std::max(1, RoundToUnit(u * 2 * scale));
    return pattern;
}

quint32 TLCreatePen(qint32 colour, qint32 style, qint32 width, double styleScale) {
    Gdi::Object o;
    o.Type = Gdi::OBJ_PEN;
    const int w = std::abs(width);
    QPen pen(Gdi::ColorOf(colour), w, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    if (style < 0) {
        pen = QPen(Gdi::ColorOf(colour), 1, Qt::DotLine);
    } else if (style >= 1 && style <= 4) {
        const double unit = std::max(1, w);
        QVector<qreal> dashes;
        for (qint32 length : DashPattern(style, styleScale))
            dashes << length / unit;
        pen.setDashPattern(dashes);
    } else {
        pen.setJoinStyle(Qt::RoundJoin);
    }
    o.Pen = pen;
    return Gdi::AddObject(o);
}

int FigureDrawLineEx(quint32 hdc, double x1, double y1, double x2, double y2, qint32 colour, qint32 style, qint32 width,
                     double styleScale) {
    Gdi::Context* c = Gdi::ContextOf(hdc);
    if (!c)
        return 0;
    const quint32 pen = TLCreatePen(colour, style, width, styleScale);
    if (!pen)
        return 0;
    Selection selection(hdc, pen, 0);
    if (!Gdi::Prepare(*c, true, false))
        return 0;
    c->Painter->drawLine(QPoint(RoundToUnit(x1), RoundToUnit(y1)), QPoint(RoundToUnit(x2), RoundToUnit(y2)));
    c->Position = QPoint(RoundToUnit(x2), RoundToUnit(y2));
    return 1;
}

int FigureDrawPolyLineEx(quint32 hdc, const QVector<double>& x, const QVector<double>& y, int count) {
    Gdi::Context* c = Gdi::ContextOf(hdc);
    if (!c || count < 2 || !Gdi::Prepare(*c, true, false))
        return 0;
    c->Painter->drawPolyline(PolygonOf(x, y, count));
    return 1;
}

int FigureDrawPolygonEx(quint32 hdc, const QVector<double>& x, const QVector<double>& y, int count, int fill,
                        qint32 colour) {
    Gdi::Context* c = Gdi::ContextOf(hdc);
    if (!c || count < 2)
        return 0;
    const quint32 brush = fill ? BrushFor(0, colour) : 0;
    Selection selection(hdc, 0, brush);
    if (!Gdi::Prepare(*c, true, fill != 0))
        return 0;
    c->Painter->drawPolygon(PolygonOf(x, y, count));
    return 1;
}

int FigureDrawEllipseEx(quint32 hdc, double left, double top, double right, double bottom, qint32 style, qint32 width,
                        qint32 pattern, qint32 colour, double styleScale) {
    Gdi::Context* c = Gdi::ContextOf(hdc);
    if (!c || pattern < 0 || pattern > 7)
        return 0;
    const quint32 pen = TLCreatePen(colour, style, width, styleScale);
    if (!pen)
        return 0;
    Selection selection(hdc, pen, BrushFor(pattern, colour));
    if (!Gdi::Prepare(*c))
        return 0;
    const QRect box(QPoint(RoundToUnit(left), RoundToUnit(top)),
                    QPoint(RoundToUnit(right) - 1, RoundToUnit(bottom) - 1));
    c->Painter->drawEllipse(box);
    return 1;
}

void GetCurvePointEllipse(quint32 hdc, QVector<double>& x, QVector<double>& y, int& count, double cx, double cy,
                          double rx, double ry, double rotation, double start, double end, int direction) {
    const double R = Normalise(-rotation);
    double S = Normalise(-start);
    double E = Normalise(-end);
    if (direction == 0)
        std::swap(S, E);
    if (std::fabs(E - S) < 1e-12)
        E += 360;
    const double T = (S > E ? E + 360 : E) * kPi / 180.0;
    const double U = S * kPi / 180.0;
    QVector<double> angles;
    const int technology = Gdi::GetDeviceCaps(hdc, Gdi::TECHNOLOGY);
    if (technology != Gdi::DT_RASPRINTER && technology != Gdi::DT_PLOTTER) {
        const qint64 k0 = static_cast<qint64>(std::nearbyint(U * 1e8)) / 8726646;
        const qint64 k1 = static_cast<qint64>(std::nearbyint(T * 1e8)) / 8726646;
        const qint64 last = std::fabs(T - k1 * kStep) < 1e-12 ? k1 - 1 : k1;
        angles << U;
        for (qint64 k = k0 + 1; k <= last && angles.size() < kMaxArcPoints - 1; ++k)
            angles << k * kStep;
        angles << T;
    } else {
        const double v = basGet1WidthPixel::Get_1WidthPixel(hdc, 1.0);
        const double radius = std::max(std::fabs(rx), std::fabs(ry));
        const double w = v > 0 ? std::atan(0.5 / (radius / v)) : 0;
        double steps = w > 0 ? (T - U) / w + 2 : 2;
        if (!std::isfinite(steps))
            steps = 2;
        const int n = static_cast<int>(std::clamp(std::nearbyint(steps), 2.0, double(kMaxArcPoints)));
        angles << U;
        for (int i = 1; i <= n - 2; ++i) {
            if (U + i * w > T) {
                angles << T;
                break;
            }
            angles << U + i * w;
        }
        if (angles.size() < n || angles.last() != T)
            angles << T;
    }
    const double rho = -R * kPi / 180.0;
    x.clear();
    y.clear();
    for (double theta : angles) {
        const double px = rx * std::cos(-theta);
        const double py = ry * std::sin(-theta);
        x << px * std::cos(rho) - py * std::sin(rho) + cx;
        y << px * std::sin(rho) + py * std::cos(rho) + cy;
    }
    count = static_cast<int>(x.size());
}

int FigureDrawEllipse(quint32 hdc, double cx, double cy, double rx, double ry, double rotation, double start,
                      double end, int direction, qint32 colour, qint32 style, qint32 width, double styleScale) {
    if (!Gdi::ContextOf(hdc))
        return 0;
    const quint32 pen = TLCreatePen(colour, style, width, styleScale);
    if (!pen)
        return 0;
    Selection selection(hdc, pen, 0);
    QVector<double> x;
    QVector<double> y;
    int count = 0;
    GetCurvePointEllipse(hdc, x, y, count, cx, cy, rx, ry, rotation, start, end, direction);
    if (start == 0 && end == 360)
        return FigureDrawPolygonEx(hdc, x, y, count, 0, colour);
    return FigureDrawPolyLineEx(hdc, x, y, count);
}

}  // namespace DvLBL2::mdlFigureDrawEx
