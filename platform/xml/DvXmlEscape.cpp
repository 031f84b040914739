// The escapes of the texts a document holds: the reversible escape of comment text, and the entity
// references of text content and attribute values.
#include "platform/xml/DvXml.h"

#include "platform/base/Cp932.h"

#include <QStringDecoder>

namespace DvXml {

QString EscapeComment(const QString& text) {
    QString out;
    out.reserve(text.size());
    auto percent = [&out](const QByteArray& bytes) {
        for (unsigned char b : bytes)
            out += QStringLiteral("%%1").arg(b, 2, 16, QChar(u'0')).toUpper();
    };
    for (qsizetype i = 0; i < text.size();) {
        char32_t cp = text[i].unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        const bool last = i + len >= text.size();
        if (cp == U'%') {
            out += QStringLiteral("%25");
        } else if (cp == U'-' && (last || text[i + 1] == u'-')) {
            out += QStringLiteral("%2D");
        } else if ((cp < 0x20 && cp != U'\t' && cp != U'\n') || !Cp932::CanEncode(cp)) {
            percent(text.mid(i, len).toUtf8());
        } else {
            out += text.mid(i, len);
        }
        i += len;
    }
    return out;
}

QString UnescapeComment(const QString& text) {
    if (!text.contains(u'%'))
        return text;
    auto hex = [](QChar c) -> int {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        return -1;
    };
    auto isEscape = [&](qsizetype at) {
        return at + 2 < text.size() && text[at] == u'%' && hex(text[at + 1]) >= 0 && hex(text[at + 2]) >= 0;
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isEscape(i)) {
            out += text[i];
            ++i;
            continue;
        }
        // A run of %XX escapes is one UTF-8 byte sequence.
        qsizetype start = i;
        QByteArray bytes;
        while (isEscape(i)) {
            bytes += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 3;
        }
        auto dec = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString decoded = dec(bytes);
        if (dec.hasError())
            out += text.mid(start, i - start);
        else
            out += decoded;
    }
    return out;
}

QString EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString EscapeAttribute(const QString& text) {
    QString out = EscapeText(text);
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

}  // namespace DvXml
