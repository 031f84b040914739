#pragma once
// Text wrapped inside a box: broken between any two characters at the longest prefix that fits (found
// by bisection), aligned by the item's alignment code, cut at the box bottom.
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace DvLBL2 {
class dwDeviceContext;
class dwRECT;
}  // namespace DvLBL2

namespace DvLBL2::basDrawRTF {

// The lines of text in a box width; text that not even one character of fits ends the list. The
// list starts with one empty line, so an empty text gives one empty line.
QStringList BreakLines(const QString& text, int width, const QFontMetrics& metrics);
// Draws the text with the selected font in the colour and alignment of the item; always 1.
template <typename Item>
int DrawTxtWrap(const Item& item, quint32 hdc, const QString& text, const dwRECT& box, dwDeviceContext& context,
                int outputMode);
int DrawWrapped(qint32 color, int align, quint32 hdc, const QString& text, const dwRECT& box, dwDeviceContext& context);

template <typename Item>
int DrawTxtWrap(const Item& item, quint32 hdc, const QString& text, const dwRECT& box, dwDeviceContext& context, int) {
    return DrawWrapped(item.Font->Color, item.Align, hdc, text, box, context);
}

}  // namespace DvLBL2::basDrawRTF
