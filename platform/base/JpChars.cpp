#include "platform/base/JpChars.h"

#include "platform/base/Cp932.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace JpChars {
namespace {

// Full-width forms of the half-width katakana U+FF61-U+FF9F, in code order.
constexpr char16_t kWideKana[63] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3,  // ｡｢｣､･ｦｧｨ
    0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC,  // ｩｪｫｬｭｮｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,  // ｱｲｳｴｵｶｷｸ
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF,  // ｹｺｻｼｽｾｿﾀ
    0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,          // ﾙﾚﾛﾜﾝﾞﾟ
};

constexpr char32_t kHalfKanaFirst = 0xFF61;
constexpr char32_t kHalfKanaLast = 0xFF9F;
constexpr char32_t kHalfVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kHalfSemiVoiced = 0xFF9F;  // ﾟ
constexpr char32_t kHalfU = 0xFF73;           // ｳ
constexpr char32_t kFullU = 0x30A6;           // ウ
constexpr char32_t kFullVu = 0x30F4;          // ヴ

struct Symbol {
    quint16 code;
    const char* half;  // "" = no half-width spelling
};

// The half-width symbol list with the ASCII each one stands for.
constexpr Symbol kHalfWidthSymbols[31] = {
    {0x8143, ","}, {0x8144, "."}, {0x8146, ":"}, {0x8147, ";"},  {0x8148, "?"}, {0x8149, "!"}, {0x814D, "`"},
    {0x814F, "^"}, {0x8150, "~"}, {0x8151, "_"}, {0x815E, "/"},  {0x8162, "|"}, {0x8167, ""},  {0x8168, ""},
    {0x8169, "("}, {0x816A, ")"}, {0x816D, "["}, {0x816E, "]"},  {0x816F, "{"}, {0x8170, "}"}, {0x817B, "+"},
    {0x8181, "="}, {0x8183, ""},  {0x8184, ""},  {0x818F, "\\"}, {0x8190, "$"}, {0x8193, "%"}, {0x8194, "#"},
    {0x8195, ""},  {0x8196, "*"}, {0x8197, "@"},
};

// The least and the greatest code of the list: most characters asked about lie outside them.
constexpr std::pair<quint16, quint16> kSymbolCodes = [] {
    std::pair<quint16, quint16> bounds{0xFFFF, 0};
    for (const Symbol& s : kHalfWidthSymbols)
        bounds = {std::min(bounds.first, s.code), std::max(bounds.second, s.code)};
    return bounds;
}();

const Symbol* FindSymbol(quint16 code) {
    if (code < kSymbolCodes.first || code > kSymbolCodes.second)
        return nullptr;
    for (const Symbol& s : kHalfWidthSymbols)
        if (s.code == code)
            return &s;
    return nullptr;
}

// The half-width kana that take a voiced mark: ｶ-ﾄ and ﾊ-ﾎ; only ﾊ-ﾎ take the semi-voiced one.
bool TakesVoiced(char32_t half) { return (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E); }
bool TakesSemiVoiced(char32_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

// The half-width kana whose full-width form is the given character (0 when none).
char32_t HalfKanaOf(char32_t full) {
    for (int i = 0; i < 63; ++i)
        if (kWideKana[i] == full)
            return kHalfKanaFirst + char32_t(i);
    return 0;
}

}  // namespace

quint16 CodeOf(char32_t codePoint) {
    if (codePoint < 0x80)
        return quint16(codePoint);
    const quint16 code = Cp932::Code(codePoint);
    return code == 0 ? quint16('?') : code;
}

bool IsEncodable(char32_t codePoint) { return codePoint < 0x80 || Cp932::CanEncode(codePoint); }

bool IsXmlReserved(quint16 c) { return c == 0x22 || c == 0x26 || c == 0x27 || c == 0x3C || c == 0x3E; }
bool IsTab(quint16 c) { return c == 0x09; }
bool IsLineBreak(quint16 c) { return c == 0x0D || c == 0x0A; }
bool IsHalfDigit(quint16 c) { return c >= 0x30 && c <= 0x39; }
bool IsPrintableAscii(quint16 c) { return c >= 0x20 && c <= 0x7F; }
bool IsHalfLower(quint16 c) { return c >= 0x61 && c <= 0x7A; }
bool IsHalfUpper(quint16 c) { return c >= 0x41 && c <= 0x5A; }
bool IsHalfKana(quint16 c) { return c >= 0xA1 && c <= 0xDF; }
bool IsFullDigit(quint16 c) { return c >= 0x824F && c <= 0x8258; }
bool IsFullLatin(quint16 c) { return (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A); }
bool IsHalfWidthSymbol(quint16 c) { return FindSymbol(c) != nullptr; }
bool IsNecSpecial(quint16 c) { return c >= 0x8540 && c <= 0x889E; }
bool IsNecSelectedIbm(quint16 c) { return c >= 0xED40 && c <= 0xEEFC; }
bool IsIbmExtension(quint16 c) { return c >= 0xFA40 && c <= 0xFC4B; }
bool IsUserDefined(quint16 c) { return c >= 0xF040 && c <= 0xF9FC; }
bool IsMachineDependent(quint16 c) {
    return IsNecSpecial(c) || IsNecSelectedIbm(c) || IsIbmExtension(c) || IsUserDefined(c);
}
bool IsTecrisForbidden(quint16 c) { return c == 0x8167 || c == 0x8168; }
bool IsFileNameChar(quint16 c) {
    return c == '\\' || c == '/' || c == ',' || c == '*' || c == '?' || c == ':' || c == ';' || c == '|';
}

QString SymbolHalfForm(quint16 code) {
    const Symbol* s = FindSymbol(code);
    return s ? QString::fromLatin1(s->half) : QString();
}

QString NecReplacement(quint16 code) {
    if (code >= 0x8740 && code <= 0x8753)  // ①-⑳
        return QStringLiteral("(%1)").arg(code - 0x8740 + 1);
    static const char* const kRoman[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (code >= 0x8754 && code <= 0x875D)  // Ⅰ-Ⅹ
        return QString::fromLatin1(kRoman[code - 0x8754]);
    static const char16_t* const kUnits[16] = {
        u"ミリ",     u"キロ",   u"センチ",   u"メートル", u"グラム", u"トン",       u"アール",     u"ヘクタール",
        u"リットル", u"ワット", u"カロリー", u"ドル",     u"セント", u"パーセント", u"ミリバール", u"ページ"};
    if (code >= 0x875F && code <= 0x876E)  // ㍉-㌻
        return QString::fromUtf16(kUnits[code - 0x875F]);
    static const char* const kSymbols[7] = {"mm", "cm", "km", "mg", "kg", "cc", "m2"};
    if (code >= 0x876F && code <= 0x8775)  // ㎜-㎡
        return QString::fromLatin1(kSymbols[code - 0x876F]);
    static const char16_t* const kMarks[11] = {u"(上)", u"(中)", u"(下)", u"(左)", u"(右)", u"(株)",
                                               u"(有)", u"(代)", u"明治", u"大正", u"昭和"};
    switch (code) {
    case 0x877E: return QStringLiteral("平成");
    case 0x8780: return QStringLiteral("“");
    case 0x8781: return QStringLiteral("”");
    case 0x8782: return QStringLiteral("No.");
    case 0x8783: return QStringLiteral("KK");
    case 0x8784: return QStringLiteral("TEL");
    default: break;
    }
    if (code >= 0x8785 && code <= 0x878F)  // ㊤-㍼
        return QString::fromUtf16(kMarks[code - 0x8785]);
    return QString();
}

char32_t WideKana(char32_t cp) {
    if (cp < kHalfKanaFirst || cp > kHalfKanaLast)
        return 0;
    return kWideKana[cp - kHalfKanaFirst];
}

bool MergeVoicedMark(QString& result, char32_t mark, bool vuAllowed) {
    if (result.isEmpty() || (mark != kHalfVoiced && mark != kHalfSemiVoiced))
        return false;
    int lastLength = 1;
    char32_t last = result.back().unicode();
    if (result.size() >= 2 && result.back().isLowSurrogate()) {
        lastLength = 2;
        last = QChar::surrogateToUcs4(result[result.size() - 2], result.back());
    }
    char32_t merged = 0;
    if (mark == kHalfVoiced && vuAllowed && (last == kFullU || last == kHalfU)) {
        merged = kFullVu;
    } else {
        const char32_t half = (last >= kHalfKanaFirst && last <= kHalfKanaLast) ? last : HalfKanaOf(last);
        if (half == 0)
            return false;
        if (mark == kHalfVoiced && TakesVoiced(half))
            merged = WideKana(half) + 1;
        else if (mark == kHalfSemiVoiced && TakesSemiVoiced(half))
            merged = WideKana(half) + 2;
    }
    if (merged == 0)
        return false;
    result.chop(lastLength);
    AppendCodePoint(result, merged);
    return true;
}

char32_t NarrowAscii(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5E)
        return cp - 0xFEE0;
    switch (cp) {
    case 0x3000: return ' ';
    case 0xFFE5: return '\\';
    case 0xFFE3: return '~';
    case 0x201C:
    case 0x201D: return '"';
    case 0x2018:
    case 0x2019: return '\'';
    case 0x2212: return '-';
    default: return cp;
    }
}

char32_t WideAscii(char32_t cp) {
    if (cp == ' ')
        return 0x3000;
    if (cp == '\'')
        return 0x2019;  // ’: the full-width apostrophe lies among the IBM extensions
    if (cp < 0x21 || cp > 0x7E)
        return 0;
    const char32_t wide = cp + 0xFEE0;
    if (!Cp932::CanEncode(wide) || IsMachineDependent(CodeOf(wide)))
        return 0;
    return wide;
}

void AppendCodePoint(QString& text, char32_t cp) {
    if (cp > 0xFFFF) {
        text.append(QChar(QChar::highSurrogate(cp)));
        text.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        text.append(QChar(char16_t(cp)));
    }
}

int CodePointCount(const QString& text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

}  // namespace JpChars
