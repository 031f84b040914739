/*
 * Turns one caption, with its font and colour, into RTF text. TextRTF writes the font and colour
 * tables and the style words, and sends both the font name and the caption through RtfEscape, so
 * that neither can open or close an RTF group.
 */
#include "xmltools/photoimport/RichTextBox.h"

#include "platform/base/Cp932.h"

#include <cmath>

namespace DvXMLD2 {

QString RtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            out += QLatin1String("\\par ");
            ++i;
        } else if (u < 0x80) {
            out += c;
        } else if (!c.isSurrogate() && Cp932::CanEncode(u)) {
            // CP932 gives one or two bytes, each written as two hex digits: U+3042 has the bytes
            // 82 A0 and becomes \'82\'a0.
            for (char b : Cp932::Encode(QString(c)))
                out += QStringLiteral("\\'%1").arg(uint(static_cast<unsigned char>(b)), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(static_cast<qint16>(u)));
        }
    }
    return out;
}

QString RichTextBox::TextRTF() const {
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ");
    rtf += RtfEscape(m_font.name);
    rtf += QStringLiteral(";}}{\\colortbl ;\\red%1\\green%2\\blue%3;}\\pard\\f0\\fs%4")
               .arg(m_colour & 0xff)
               .arg((m_colour >> 8) & 0xff)
               .arg((m_colour >> 16) & 0xff)
               .arg(qint64(std::llround(m_font.size * 2)));
    if (m_font.bold)
        rtf += QStringLiteral("\\b");
    if (m_font.italic)
        rtf += QStringLiteral("\\i");
    if (m_font.underline)
        rtf += QStringLiteral("\\ul");
    // The closing space ends the control word, so the caption's first letters cannot join it.
    rtf += QStringLiteral("\\cf1 ");
    rtf += RtfEscape(m_text);
    rtf += QLatin1Char('}');
    return rtf;
}

}  // namespace DvXMLD2
