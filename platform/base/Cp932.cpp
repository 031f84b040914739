#include "platform/base/Cp932.h"

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace Cp932 {
namespace {

constexpr int kLeadCount = 0x9F - 0x81 + 1 + 0xFC - 0xE0 + 1;
constexpr int kTrailCount = 0xFC - 0x40 + 1;

struct EncodeException {
    char16_t codePoint;
    uint16_t code;
};

#include "platform/base/Cp932Table.inc"

// The order of a word's bytes, for the copy of ASCII runs a word at a time.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The character of a lead byte and any byte after it; 0xFFFD when the pair is none.
char16_t PairChar(uint8_t lead, uint8_t trail) {
    if (trail < 0x40 || trail > 0xFC)
        return 0xFFFD;
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return kPairs[row][trail - 0x40];
}

// The UTF-8 of each pair's character as the bytes of a word from its lowest, its length in the
// highest; 0 where the pair is none. Made as the program is built, from the pairs' table.
constexpr uint32_t Utf8Word(char16_t c) {
    if (c == 0xFFFD)
        return 0;
    if (c < 0x80)
        return 1u << 24 | c;
    if (c < 0x800)
        return 2u << 24 | (0x80u | (c & 0x3Fu)) << 8 | (0xC0u | c >> 6);
    return 3u << 24 | (0x80u | (c & 0x3Fu)) << 16 | (0x80u | (c >> 6 & 0x3Fu)) << 8 | (0xE0u | c >> 12);
}
constexpr auto kPairUtf8 = [] {
    std::array<std::array<uint32_t, kTrailCount>, kLeadCount> words{};
    for (int row = 0; row < kLeadCount; ++row)
        for (int trail = 0; trail < kTrailCount; ++trail)
            words[size_t(row)][size_t(trail)] = Utf8Word(kPairs[row][trail]);
    return words;
}();

// Unicode BMP -> bytes, made once from the code page's table: 0 = unmappable; else the byte value
// (1 byte) or lead<<8|trail.
const std::vector<uint16_t>& toCp932() {
    static std::vector<uint16_t> t;
    static std::once_flag once;
    std::call_once(once, [] {
        t.assign(0x10000, 0);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(uint8_t(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t c = PairChar(uint8_t(lead), uint8_t(trail));
                if (c != 0xFFFD)
                    t[c] = uint16_t(lead << 8 | trail);
            }
        }
        for (int b = 1; b < 0x100; ++b) {
            if (kSingleBytes[b] != 0xFFFD)
                t[kSingleBytes[b]] = uint16_t(b);
        }
        for (const EncodeException& e : kEncodeExceptions)
            t[e.codePoint] = e.code;
    });
    return t;
}

}  // namespace

int CharBytes(char32_t cp) {
    if (cp == 0)
        return 1;
    if (cp > 0xFFFF)
        return 0;
    uint16_t v = toCp932()[cp];
    if (v == 0)
        return 0;
    return v > 0xFF ? 2 : 1;
}

quint16 Code(char32_t cp) { return cp == 0 || cp > 0xFFFF ? 0 : toCp932()[cp]; }

bool CanEncode(char32_t cp) { return CharBytes(cp) != 0; }

int ByteLength(const QString& text) {
    // The table looked up once; a character CP932 cannot hold (a lone surrogate among them) counts as
    // its "?", as in CharBytes.
    const std::vector<uint16_t>& toCodes = toCp932();
    int n = 0;
    ForEachCodePoint(text, [&](char32_t cp) {
        const uint16_t code = cp == 0 ? 1 : (cp > 0xFFFF ? 0 : toCodes[cp]);
        n += code > 0xFF ? 2 : 1;
        return true;
    });
    return n;
}

QByteArray Encode(const QString& text, bool* lossless) {
    const std::vector<uint16_t>& toCodes = toCp932();
    // Written in place (at most two bytes a UTF-16 unit), code point by code point as ByteLength
    // reads them: a character outside the table, a lone surrogate included, becomes one "?".
    const qsizetype size = text.size();
    QByteArray out(size * 2, Qt::Uninitialized);
    char* to = out.data();
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    bool ok = true;
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = from[i];
        if (QChar::isHighSurrogate(cp) && i + 1 < size && QChar::isLowSurrogate(from[i + 1]))
            cp = QChar::surrogateToUcs4(char16_t(cp), from[++i]);
        const uint16_t v = cp == 0 ? 0 : (cp <= 0xFFFF ? toCodes[cp] : 0);
        if (cp == 0) {
            *to++ = '\0';
        } else if (v == 0) {
            *to++ = '?';
            ok = false;
        } else if (v > 0xFF) {
            *to++ = char(v >> 8);
            *to++ = char(v & 0xFF);
        } else {
            *to++ = char(v);
        }
    }
    out.truncate(to - out.constData());
    if (lossless)
        *lossless = ok;
    return out;
}

QString Decode(const QByteArray& bytes, bool* lossless) {
    QString out;
    out.reserve(bytes.size());
    bool ok = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        uint8_t b = uint8_t(bytes[i]);
        char16_t c;
        if (IsLeadByte(b) && i + 1 < bytes.size()) {
            c = PairChar(b, uint8_t(bytes[i + 1]));
            ++i;
        } else {
            c = kSingleBytes[b];
        }
        if (c == 0xFFFD && b != 0)
            ok = false;
        out.append(QChar(c));
    }
    if (lossless)
        *lossless = ok;
    return out;
}

Utf8Run DecodeToUtf8(const unsigned char* in, int inSize, unsigned char* out, int outSize) {
    Utf8Run run;
    int r = 0;
    int w = 0;
    while (r < inSize) {
        const uint8_t b = in[r];
        if (b < 0x80) {
            // ASCII stays as it is. Most of a management file's markup is runs of it, a few bytes long
            // between Japanese names and texts: eight bytes are copied at a time, and the copy stops
            // at the first byte that is not ASCII (the bytes after it are written over next).
            while (kLittleEndian && r + 8 <= inSize && w + 8 <= outSize) {
                uint64_t eight;
                std::memcpy(&eight, in + r, 8);
                std::memcpy(out + w, &eight, 8);
                const uint64_t high = eight & 0x8080808080808080ULL;
                if (high) {
                    const int ascii = __builtin_ctzll(high) >> 3;
                    r += ascii;
                    w += ascii;
                    break;
                }
                r += 8;
                w += 8;
            }
            while (r < inSize && in[r] < 0x80) {
                if (w == outSize) {
                    run.end = RunEnd::OutputFull;
                    break;
                }
                out[w++] = in[r++];
            }
            if (run.end != RunEnd::Done)
                break;
            continue;
        }
        if (IsLeadByte(b)) {
            // A pair, most of the rest (kana and kanji): its UTF-8 is looked up whole, and written as
            // one word where the room has a byte to spare.
            if (r + 1 == inSize) {
                run.end = RunEnd::Incomplete;
                break;
            }
            const uint8_t trail = in[r + 1];
            const int row = b <= 0x9F ? b - 0x81 : b - 0xE0 + (0x9F - 0x81 + 1);
            const uint32_t utf8 = trail >= 0x40 && trail <= 0xFC ? kPairUtf8[size_t(row)][size_t(trail - 0x40)] : 0;
            if (!utf8) {
                run.end = RunEnd::Undefined;
                break;
            }
            const int bytes = int(utf8 >> 24);
            if (w + bytes > outSize) {
                run.end = RunEnd::OutputFull;
                break;
            }
            if (kLittleEndian && w + 4 <= outSize) {
                std::memcpy(out + w, &utf8, 4);
            } else {
                for (int k = 0; k < bytes; ++k)
                    out[w + k] = uint8_t(utf8 >> (8 * k));
            }
            w += bytes;
            r += 2;
            continue;
        }
        const char16_t c = kSingleBytes[b];
        if (c == 0xFFFD) {
            run.end = RunEnd::Undefined;
            break;
        }
        const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (w + bytes > outSize) {
            run.end = RunEnd::OutputFull;
            break;
        }
        if (bytes == 3) {
            out[w] = uint8_t(0xE0 | c >> 12);
            out[w + 1] = uint8_t(0x80 | (c >> 6 & 0x3F));
            out[w + 2] = uint8_t(0x80 | (c & 0x3F));
        } else if (bytes == 2) {
            out[w] = uint8_t(0xC0 | c >> 6);
            out[w + 1] = uint8_t(0x80 | (c & 0x3F));
        } else {
            out[w] = uint8_t(c);
        }
        w += bytes;
        ++r;
    }
    run.read = r;
    run.written = w;
    return run;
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
