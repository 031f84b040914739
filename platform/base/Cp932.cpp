#include "platform/base/Cp932.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <vector>

namespace Cp932 {
namespace {

// Tables built once from the C library's CP932 converter: Unicode BMP -> bytes, bytes -> Unicode.
struct Tables {
    std::vector<uint16_t> toCp932;    // 0 = unmappable; else the byte value (1 byte) or lead<<8|trail
    std::vector<char16_t> fromCp932;  // index lead<<8|trail (or byte); 0xFFFD = undefined
    std::array<bool, 256> isLead{};
};

const Tables& tables() {
    static Tables t;
    static std::once_flag once;
    std::call_once(once, [] {
        t.toCp932.assign(0x10000, 0);
        t.fromCp932.assign(0x10000, 0xFFFD);
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        if (enc == (iconv_t)-1 || dec == (iconv_t)-1)
            return;
        for (uint32_t cp = 1; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            char in[2] = {char(cp & 0xFF), char(cp >> 8)};
            char out[8];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
            if (iconv(enc, &ip, &il, &op, &ol) == (size_t)-1)
                continue;
            size_t n = sizeof out - ol;
            if (n == 1)
                t.toCp932[cp] = uint8_t(out[0]);
            else if (n == 2)
                t.toCp932[cp] = uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
        }
        t.fromCp932[0] = 0;
        for (uint32_t b = 1; b < 0x100; ++b) {
            char in[1] = {char(b)};
            char out[8];
            char* ip = in;
            char* op = out;
            size_t il = 1, ol = sizeof out;
            iconv(dec, nullptr, nullptr, nullptr, nullptr);
            if (iconv(dec, &ip, &il, &op, &ol) != (size_t)-1 && sizeof out - ol == 2)
                t.fromCp932[b] = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
            else
                t.isLead[b] = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        }
        for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
            if (!t.isLead[lead])
                continue;
            for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
                char in[2] = {char(lead), char(trail)};
                char out[8];
                char* ip = in;
                char* op = out;
                size_t il = 2, ol = sizeof out;
                iconv(dec, nullptr, nullptr, nullptr, nullptr);
                if (iconv(dec, &ip, &il, &op, &ol) != (size_t)-1 && sizeof out - ol == 2)
                    t.fromCp932[lead << 8 | trail] = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
            }
        }
        iconv_close(enc);
        iconv_close(dec);
    });
    return t;
}

}  // namespace

int CharBytes(char32_t cp) {
    if (cp == 0)
        return 1;
    if (cp > 0xFFFF)
        return 0;
    uint16_t v = tables().toCp932[cp];
    if (v == 0)
        return 0;
    return v > 0xFF ? 2 : 1;
}

quint16 Code(char32_t cp) { return cp == 0 || cp > 0xFFFF ? 0 : tables().toCp932[cp]; }

bool CanEncode(char32_t cp) { return CharBytes(cp) != 0; }

int ByteLength(const QString& text) {
    // Code point by code point, without a copy of the text; a lone surrogate, which CP932 cannot hold
    // either, counts as its "?".
    int n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(char16_t(cp), text.at(++i).unicode());
        const int b = CharBytes(cp);
        n += b == 0 ? 1 : b;
    }
    return n;
}

QByteArray Encode(const QString& text, bool* lossless) {
    const Tables& t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    bool ok = true;
    for (char32_t cp : text.toUcs4()) {
        uint16_t v = cp == 0 ? 0 : (cp <= 0xFFFF ? t.toCp932[cp] : 0);
        if (cp == 0) {
            out.append('\0');
        } else if (v == 0) {
            out.append('?');
            ok = false;
        } else if (v > 0xFF) {
            out.append(char(v >> 8));
            out.append(char(v & 0xFF));
        } else {
            out.append(char(v));
        }
    }
    if (lossless)
        *lossless = ok;
    return out;
}

QString Decode(const QByteArray& bytes, bool* lossless) {
    const Tables& t = tables();
    QString out;
    out.reserve(bytes.size());
    bool ok = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        uint8_t b = uint8_t(bytes[i]);
        char16_t c;
        if (t.isLead[b] && i + 1 < bytes.size()) {
            c = t.fromCp932[b << 8 | uint8_t(bytes[i + 1])];
            ++i;
        } else {
            c = t.fromCp932[b];
        }
        if (c == 0xFFFD && b != 0)
            ok = false;
        out.append(QChar(c));
    }
    if (lossless)
        *lossless = ok;
    return out;
}

QString LeftBytes(const QString& text, int maxBytes) {
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t cp = text[i].unicode();
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        int b = CharBytes(cp);
        if (b == 0)
            b = 1;
        if (used + b > maxBytes)
            break;
        used += b;
        i += len;
    }
    return text.left(i);
}

}  // namespace Cp932
