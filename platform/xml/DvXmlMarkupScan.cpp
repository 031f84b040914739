// The limits of a load checked on its text: the rule by size, the bounds of the machine, the markup
// scan and the refusal that names the limit a file breaks.
#include "platform/xml/DvXmlMarkupScan.h"
#include "platform/xml/DvXmlLimits.h"
#include "platform/xml/DvXmlTree.h"

#include <QStringDecoder>

#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>

namespace DvXml {

namespace {

// The limits against hostile files (see SetMaxMarkup). They are checked before libxml2 sees the
// bytes, so no file can hold a check before its first cancel point (libxml2 looks for duplicate
// attributes in time that grows with the square of their number).
qint64 fixedMaxMarkup = 0;  // set by tests; 0: the rule by size

// What the scan looks at in a byte: most bytes are none of these, and are passed over by one look
// at this table instead of a comparison with each.
enum ScanClass : unsigned char {
    kScanLine = 1,   // '\n'
    kScanOpen = 2,   // '<'
    kScanRef = 4,    // '&'
    kScanQuote = 8,  // '"' '\''
    kScanEq = 16,    // '='
    kScanClose = 32  // '>'
};
constexpr std::array<unsigned char, 256> kScanClasses = [] {
    std::array<unsigned char, 256> classes{};
    classes[size_t('\n')] = kScanLine;
    classes[size_t('<')] = kScanOpen;
    classes[size_t('&')] = kScanRef;
    classes[size_t('"')] = kScanQuote;
    classes[size_t('\'')] = kScanQuote;
    classes[size_t('=')] = kScanEq;
    classes[size_t('>')] = kScanClose;
    return classes;
}();
inline bool scanClassOf(char c, unsigned char classes) { return kScanClasses[static_cast<unsigned char>(c)] & classes; }

// The first place from i on where p holds one of the Stops, or n. Names, texts and values, most of
// a file, are passed over sixteen bytes at a time where the processor compares them so.
template <char... Stops>
qsizetype skipToStop(const char* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = (_mm_cmpeq_epi8(block, _mm_set1_epi8(Stops)) | ...);
        const int mask = _mm_movemask_epi8(hits);
        if (mask)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    while (i < n && ((p[i] != Stops) && ...))
        ++i;
    return i;
}

// One scan of a piece of text, in steps: the text between markup, a reference, and each kind of markup
// item. It stands where the scan stood at the end of the last piece, and tells where it stands at its
// end.
class PieceScan {
public:
    PieceScan(const char* p, qsizetype n, qint64 limit, MarkupScan& scan, bool last)
        : p_(p), n_(n), limit_(limit), last_(last), scan_(scan), line_(scan.line), depth_(scan.depth),
          inText_(scan.inText) {}

    qsizetype run() {
        qsizetype i = 0;
        while (i < n_ && scan_.items <= limit_ && !scan_.Refused()) {
            const char c = p_[i];
            if (!scanClassOf(c, kScanLine | kScanOpen | kScanRef)) {
                i = text(i);
                continue;
            }
            if (c == '&' && i + 1 == n_ && !last_)
                break;  // what follows tells a reference from a character reference
            if (c == '\n')
                ++line_;
            if (c == '&' && i + 1 < n_ && p_[i + 1] != '#') {
                entityReference();
                ++i;
                continue;
            }
            if (c != '<') {
                inText_ = inText_ || !isXmlSpace(c);
                ++i;
                continue;
            }
            const qsizetype after = markup(i);
            if (after < 0)
                break;
            i = after;
        }
        if (last_)
            endText();
        scan_.line = line_;
        scan_.depth = depth_;
        scan_.inText = inText_;
        return i;
    }

private:
    // Text: once it holds more than white space, the rest of its run up to the next line, markup or
    // reference changes nothing.
    qsizetype text(qsizetype i) {
        inText_ = inText_ || !isXmlSpace(p_[i]);
        ++i;
        if (inText_)
            i = skipToStop<'\n', '<', '&'>(p_, i, n_);
        return i;
    }

    void endText() {
        scan_.records += inText_;
        inText_ = false;
    }

    // An entity reference is a node of its own, with its text below it; a character reference joins
    // its text.
    void entityReference() {
        endText();
        ++scan_.items;
        scan_.records += 2;
    }

    // The markup item at i ('<'), counted and checked; the place after it, or -1 when the piece does
    // not hold it whole and the scan gives it back (standing where it stood before it).
    qsizetype markup(qsizetype i) {
        const MarkupScan before = scan_;
        const int lineBefore = line_;
        const int depthBefore = depth_;
        const bool inTextBefore = inText_;
        endText();
        if (i + 1 < n_ && p_[i + 1] == '/') {
            depth_ = std::max(0, depth_ - 1);
            return i + 2;
        }
        ++scan_.items;
        ++scan_.records;
        const qsizetype after = item(i);
        if (incomplete_ && !last_ && !scan_.Refused()) {
            scan_ = before;
            line_ = lineBefore;
            depth_ = depthBefore;
            inText_ = inTextBefore;
            return -1;
        }
        incomplete_ = false;
        return after;
    }

    qsizetype item(qsizetype i) {
        if (i + 4 <= n_ && std::memcmp(p_ + i, "<!--", 4) == 0)
            return skipTo(i + 4, "-->");
        if (i + 9 <= n_ && std::memcmp(p_ + i, "<![CDATA[", 9) == 0)
            return skipTo(i + 9, "]]>");
        if (i + 2 <= n_ && p_[i + 1] == '?')
            return skipTo(i + 2, "?>");
        if (i + 2 <= n_ && p_[i + 1] == '!')
            return documentType(i);
        return startTag(i);
    }

    // The place after the first end from i on, counting lines.
    qsizetype skipTo(qsizetype i, const char* end) {
        const qsizetype len = qsizetype(std::strlen(end));
        for (; i + len <= n_; ++i) {
            if (p_[i] == '\n')
                ++line_;
            if (std::memcmp(p_ + i, end, size_t(len)) == 0)
                return i + len;
        }
        incomplete_ = true;
        return n_;
    }

    // Counts the line of c and follows the quotes of a markup; true when c stands outside them.
    bool unquoted(char c, char& quote) {
        if (c == '\n')
            ++line_;
        if (quote) {
            if (c == quote)
                quote = 0;
            return false;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            return false;
        }
        return true;
    }

    // A document type: its internal subset may hold '<' and '>' of its own.
    qsizetype documentType(qsizetype i) {
        int brackets = 0;
        char quote = 0;
        incomplete_ = true;
        for (++i; i < n_; ++i) {
            const char d = p_[i];
            if (!unquoted(d, quote))
                continue;
            if (d == '[') {
                ++brackets;
            } else if (d == ']') {
                --brackets;
            } else if (d == '>' && brackets <= 0) {
                ++i;
                incomplete_ = false;
                break;
            }
        }
        return i;
    }

    // An element's start tag: its attributes counted, their number and values checked, and its depth
    // when it is no empty element.
    qsizetype startTag(qsizetype i) {
        const int startLine = line_;
        int attributes = 0;
        char quote = 0;
        qsizetype valueStart = 0;
        bool closed = false;
        incomplete_ = true;
        // A byte that is no line, quote, '=' or '>' changes nothing here.
        const auto nextStop = [this](qsizetype from) { return skipToStop<'\n', '"', '\'', '=', '>'>(p_, from, n_); };
        for (i = nextStop(i + 1); i < n_; i = nextStop(i + 1)) {
            const char d = p_[i];
            const bool inValue = quote != 0;
            if (!unquoted(d, quote)) {
                if (!inValue)
                    valueStart = i + 1;
                else if (!quote && i - valueStart > kMaxAttributeBytes && !scan_.longAttributeLine)
                    scan_.longAttributeLine = startLine;
                continue;
            }
            if (d == '=') {
                ++scan_.items;
                ++scan_.records;
                if (++attributes > kMaxAttributesPerElement && !scan_.overfullLine)
                    scan_.overfullLine = startLine;
            } else if (d == '>') {
                closed = p_[i - 1] == '/';
                ++i;
                incomplete_ = false;
                break;
            }
        }
        // A value the text ends in counts as far as it goes.
        if (quote && n_ - valueStart > kMaxAttributeBytes && !scan_.longAttributeLine)
            scan_.longAttributeLine = startLine;
        if (!incomplete_ && !closed && ++depth_ > kMaxDepth && !scan_.deepLine)
            scan_.deepLine = startLine;
        return i;
    }

    const char* const p_;
    const qsizetype n_;
    const qint64 limit_;
    const bool last_;
    MarkupScan& scan_;
    int line_;
    int depth_;
    bool inText_;
    bool incomplete_ = false;  // the item at the piece's end is not whole
};

}  // namespace

void SetMaxMarkup(qint64 count) { fixedMaxMarkup = std::max<qint64>(count, 0); }

qint64 MaxMarkupOf(qint64 bytes) {
    return fixedMaxMarkup > 0 ? fixedMaxMarkup : kLeastMarkup + bytes / kLeastBytesPerItem;
}

qint64 MachineMemory() {
    static const qint64 bytes = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long size = ::sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0 ? qint64(pages) * size : qint64(4) << 30;
    }();
    return bytes;
}

qint64 MaxDocumentBytes() { return MachineMemory() / 8; }

qsizetype scanMarkup(const char* p, qsizetype n, qint64 limit, MarkupScan& scan, bool last) {
    return PieceScan(p, n, limit, scan, last).run();
}

bool Refuse(const MarkupScan& scan, qint64 maxMarkup, qint64 bytes, const QString& url, ParseError* error) {
    if (scan.items > maxMarkup) {
        const QString reason = fixedMaxMarkup > 0
                                   ? QStringLiteral("要素が多すぎます (%1 を超えています)。").arg(maxMarkup)
                                   : QStringLiteral("要素が多すぎます (%1 バイトのファイルに %2 を超えています)。")
                                         .arg(bytes)
                                         .arg(maxMarkup);
        *error = {kErrParse, reason, 0, 0, url};
        return true;
    }
    if (scan.overfullLine) {
        *error = {kErrParse,
                  QStringLiteral("要素の属性が多すぎます (%1 を超えています)。").arg(kMaxAttributesPerElement),
                  scan.overfullLine, 0, url};
        return true;
    }
    if (scan.deepLine) {
        *error = {kErrParse, QStringLiteral("要素の入れ子が深すぎます (%1 段を超えています)。").arg(kMaxDepth),
                  scan.deepLine, 0, url};
        return true;
    }
    if (scan.longAttributeLine) {
        *error = {kErrParse, QStringLiteral("属性の値が長すぎます (%1 バイトを超えています)。").arg(kMaxAttributeBytes),
                  scan.longAttributeLine, 0, url};
        return true;
    }
    return false;
}

bool IsUtf16(const QByteArray& bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

QByteArray ScannableOf(const QByteArray& bytes) {
    if (!IsUtf16(bytes))
        return bytes;
    auto utf16 = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QString(utf16(bytes.mid(2))).toUtf8();
}

}  // namespace DvXml
