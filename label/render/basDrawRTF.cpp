#include "label/render/basDrawRTF.h"

#include "label/gdi/GdiHandles.h"
#include "label/gdi/dwDeviceContext.h"

#include <QFontMetrics>

namespace DvLBL2::basDrawRTF {

QStringList BreakLines(const QString& text, int width, const QFontMetrics& metrics) {
    QStringList lines{QString()};
    QString rest = text;
    while (!rest.isEmpty()) {
        // The longest prefix that fits; widths grow with the prefix, so bisection finds it.
        int low = 0;
        int high = static_cast<int>(rest.size());
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(rest.left(mid)) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        if (low == 0)
            break;
        lines.append(rest.left(low));
        rest = rest.mid(low);
    }
    return lines;
}

int DrawWrapped(qint32 color, int align, quint32 hdc, const QString& text, const dwRECT& box,
                dwDeviceContext& context) {
    Gdi::Context* c = Gdi::ContextOf(hdc);
    if (!c || !c->Painter)
        return 1;
    QFont font = c->Painter->font();
    if (const Gdi::Object* o = Gdi::ObjectOf(c->FontHandle))
        font = o->Font;
    const QFontMetrics metrics(font, c->Device);
    const int W = std::abs(box.Right - box.Left);
    const int H = std::abs(box.Bottom - box.Top);
    const QStringList lines = BreakLines(text, W, metrics);
    const int n = static_cast<int>(lines.size());
    const int h0 = metrics.height();
    if (align < 0 || align > 8)
        align = 0;
    const int column = align % 3;
    const int row = align / 3;
    context.SelectObjectPen(nullptr);
    context.SetTextColor(color);
    int s = 0;
    for (int j = 0; j < n; ++j) {
        const int cx = metrics.horizontalAdvance(lines[j]);
        const int cy = h0;
        if (j > 0)
            s += cy;
        int x = box.Left;
        if (column == 1)
            x = box.Left + (W - cx) / 2;
        if (column == 2)
            x = box.Left + W - cx;
        int y = box.Top + s;
        if (row == 1)
            y = box.Top + (H - h0 * n) / 2 + h0 * j;
        if (row == 2)
            y = box.Top + H - h0 * n + h0 * j;
        dwRECT line;
        line.SetRect(std::max(x, box.Left), std::max(y, box.Top + s), x + cx, std::min(y + cy, box.Bottom));
        if (line.IsRectEmpty() || lines[j].isEmpty())
            continue;
        context.DrawText(lines[j], -1, line, 0);
    }
    return 1;
}

}  // namespace DvLBL2::basDrawRTF
