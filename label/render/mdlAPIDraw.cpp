#include "label/render/mdlAPIDraw.h"

#include "label/gdi/GdiHandles.h"

namespace DvLBL2::mdlAPIDraw {

namespace {
QVector<QVector<qint32>> table;
}  // namespace

void SetLineStyle() { table = {{}, {5, 5}, {1, 1}, {10, 4, 2, 4}, {10, 4, 2, 4, 2, 4}, {10, 4, 2, 4, 2, 4, 2, 4}}; }

QVector<qint32> DashTable(int index) {
    if (table.isEmpty())
        SetLineStyle();
    return index >= 0 && index < table.size() ? table[index] : QVector<qint32>();
}

quint32 CreateUserPen(qint32 style, qint32 width, qint32 colour) {
    const int w = width == 0 ? 1 : std::abs(width);
    QPen pen(Gdi::ColorOf(colour), w, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    QVector<qint32> pattern;
    if (style < 0)
        pattern = {std::abs(style)};
    else
        pattern = DashTable(style);
    if (!pattern.isEmpty()) {
        if (pattern.size() % 2)
            pattern.append(pattern.last());
        QVector<qreal> dashes;
        for (qint32 length : pattern)
            dashes << std::max(1, length) / double(w);
        pen.setDashPattern(dashes);
    }
    Gdi::Object o;
    o.Type = Gdi::OBJ_PEN;
    o.Pen = pen;
    return Gdi::AddObject(o);
}

quint32 CreatePaintBrush(qint32 colour) {
    Gdi::Object o;
    o.Type = Gdi::OBJ_BRUSH;
    o.Brush = QBrush(Gdi::ColorOf(colour));
    return Gdi::AddObject(o);
}

}  // namespace DvLBL2::mdlAPIDraw
