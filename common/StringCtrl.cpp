#include "common/StringCtrl.h"

#include "common/ComponentFactory.h"
#include "platform/base/Cp932.h"
#include "platform/base/JpChars.h"

#include <QStringList>
#include <array>
#include <bit>

using namespace JpChars;

namespace {

using Shape = StringCtrl::Shape;

// One entry per class code: what it converts and which StringClass of the data check its output
// passes. The data check runs the same items through that StringClass, so the two must agree
// (tests/strconv holds the agreement test).
const QList<StringCtrl::ClassRule> kRules = {
    // File names and values an editor or a list supplies: left as they are, only cut to the limit.
    {StringCtrl::kNone, Shape::Unchanged, 0, "", 0, "no conversion"},
    // Numbers (depths, heights, coordinates written with their units): digits, "." and a sign.
    // A sign is kept because heights may be negative; unsigned values also pass StringClass 1.
    {StringCtrl::kDigits, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kLeadingSign, ".", 3,
     "half-width digits"},
    // Codes and folder paths: printable ASCII in upper case.
    {StringCtrl::kUpperAscii, Shape::HalfWidth, StringCtrl::kKeepPrintable | StringCtrl::kUpcase, "", 2,
     "half-width upper-case letters and digits"},
    // Scales, plane coordinates, numbers of advice: printable ASCII.
    {StringCtrl::kAscii, Shape::HalfWidth, StringCtrl::kKeepPrintable, "", 3, "half-width letters and digits"},
    // Full-width only: kana widened, blank and a few symbols widened, digits and letters dropped.
    {StringCtrl::kFullWidth, Shape::FullWidth, 0, "", 4, "full-width characters"},
    // Ordinary text: Japanese in full width, letters, digits and symbols in half width.
    {StringCtrl::kText, Shape::Text, 0, "", 6, "full-width characters and half-width letters and digits"},
    // Stations, distance marks and digit boxes: letters and digits only (the editors split by position).
    {StringCtrl::kAlnum, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kKeepUpper | StringCtrl::kKeepLower,
     "", 3, "half-width digits and letters"},
    // Drawing type abbreviation.
    {StringCtrl::kDrawingType, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kKeepUpper | StringCtrl::kUpcase,
     "", 8, "drawing type"},
    // Reference number and revision of a drawing file name.
    {StringCtrl::kReferenceNumber, Shape::HalfWidth,
     StringCtrl::kKeepDigits | StringCtrl::kKeepUpper | StringCtrl::kUpcase, "", 8, "reference number and revision"},
    // Sub-folder names, layer name parts, added drawing type marks.
    {StringCtrl::kFolderName, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kKeepUpper | StringCtrl::kUpcase,
     "", 8, "folder and layer names"},
    // Delivery file name of a drawing: upper-case letters, digits, "." and "_".
    {StringCtrl::kDeliveryFileName, Shape::HalfWidth,
     StringCtrl::kKeepDigits | StringCtrl::kKeepUpper | StringCtrl::kUpcase, "._", 8, "delivery file name"},
    // Dates yyyy-mm-dd: digits and "-", "/" and "." taken as "-".
    {StringCtrl::kDate, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kDateSeparator, "-", 9, "dates"},
    // Work names in the registration-system form: all full width, no curly double quotes.
    {StringCtrl::kTecrisText, Shape::Tecris, 0, "", 10, "full-width text for the registration systems"},
    // Degrees and signed whole numbers: digits and a leading "-".
    {StringCtrl::kSignedInteger, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kLeadingSign, "", 9,
     "signed whole numbers"},
    // Plane coordinates: digits, "." and a leading "-".
    {StringCtrl::kSignedDecimal, Shape::HalfWidth, StringCtrl::kKeepDigits | StringCtrl::kLeadingSign, ".", 3,
     "signed decimal numbers"},
};

constexpr int kKindCount = 8;
constexpr std::array<const char16_t*, kKindCount> kKindText = {
    u"半角カタカナを全角カタカナに変換しました",
    u"全角の英数字・記号を半角に変換しました",
    u"半角の文字を全角に変換しました",
    u"英小文字を英大文字に変換しました",
    u"機種依存文字を置き換えました",
    u"使用できない記号を置き換えました",
    u"使用できない文字を削除しました",
    u"",  // the cut has a text of its own
};

// Spelling of the small roman numerals (IBM extensions), which have no NEC twin.
QString SmallRoman(char32_t cp) {
    static const char* const kSmall[10] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
    if (cp >= 0x2170 && cp <= 0x2179)
        return QString::fromLatin1(kSmall[cp - 0x2170]);
    return QString();
}

// How a character is shown in the description.
QString Shown(char32_t cp) {
    switch (cp) {
    case '\t': return QStringLiteral("[TAB]");
    case '\r': return QStringLiteral("[CR]");
    case '\n': return QStringLiteral("[LF]");
    case ' ': return QStringLiteral("[空白]");
    case 0x3000: return QStringLiteral("[全角空白]");
    default: break;
    }
    if (cp < 0x20 || cp == 0x7F)
        return QStringLiteral("[制御文字]");
    QString s;
    AppendCodePoint(s, cp);
    return s;
}

// One conversion run: the rule, the result so far and what changed.
class Converter {
public:
    explicit Converter(const StringCtrl::ClassRule& rule) : m_rule(rule) {}

    void Feed(char32_t cp) {
        const char32_t original = cp;
        const bool oneByteLookAlike =
            m_rule.shape != Shape::Unchanged && cp >= 0x80 && IsEncodable(cp) && CodeOf(cp) < 0x80;
        // ¥ and ‾ are the one-byte 0x5C and 0x7E in CP932: judge them as what they will be written as,
        // but name the character the user typed in the description.
        if (oneByteLookAlike)
            cp = CodeOf(cp);
        const qsizetype before = m_result.size();
        switch (m_rule.shape) {
        case Shape::Unchanged: AppendCodePoint(m_result, cp); break;
        case Shape::HalfWidth: FeedHalfWidth(cp, original); break;
        case Shape::Text:
        case Shape::FullWidth:
        case Shape::Tecris: FeedWide(cp, original); break;
        }
        if (oneByteLookAlike && m_result.size() == before + 1 && m_result.back() == QChar(char16_t(cp)))
            Note(StringCtrl::kNarrowed, original);  // kept as its one-byte form
    }

    QString& Result() { return m_result; }
    void Note(int kindBit, char32_t original) {
        QString& seen = m_seen[size_t(std::countr_zero(unsigned(kindBit)))];
        const QString shown = Shown(original);
        if (!seen.contains(shown) && seen.size() < 60)
            seen += shown;
        m_kinds |= kindBit;
    }
    qint32 Kinds() const { return m_kinds; }
    QString Describe(int maxLength) const {
        QStringList lines;
        for (int i = 0; i < kKindCount; ++i) {
            if (!(m_kinds & (1 << i)))
                continue;
            if ((1 << i) == StringCtrl::kCut)
                lines << QStringLiteral("%1 バイトを超える部分を切り捨てました").arg(maxLength);
            else
                lines << QString::fromUtf16(kKindText[size_t(i)]) + QStringLiteral(": ") + m_seen[size_t(i)];
        }
        return lines.join(QStringLiteral("\r\n"));
    }

private:
    bool Keeps(char32_t c) const {
        const unsigned keep = m_rule.keep;
        if ((keep & StringCtrl::kKeepDigits) && c >= '0' && c <= '9')
            return true;
        if ((keep & StringCtrl::kKeepUpper) && c >= 'A' && c <= 'Z')
            return true;
        if ((keep & StringCtrl::kKeepLower) && c >= 'a' && c <= 'z')
            return true;
        if ((keep & StringCtrl::kKeepPrintable) && c >= 0x20 && c <= 0x7E && !IsXmlReserved(quint16(c)))
            return true;
        if (c < 0x80 && c != 0 && QByteArray(m_rule.extra).contains(char(c)))
            return true;
        return (keep & StringCtrl::kLeadingSign) && c == '-' && m_result.isEmpty();
    }

    // original: the character the user typed, for the description (differs from cp in replacements).
    void FeedHalfWidth(char32_t cp, char32_t original) {
        if (cp >= 0x80) {
            const quint16 code = CodeOf(cp);
            QString spelt = IsNecSpecial(code) ? NecReplacement(code) : SmallRoman(cp);
            if (!spelt.isEmpty()) {
                Note(StringCtrl::kMachineReplaced, original);
                for (QChar ch : spelt)
                    FeedHalfWidth(ch.unicode(), original);
                return;
            }
            QString half = IsHalfWidthSymbol(code) ? SymbolHalfForm(code) : QString();
            char32_t narrow = half.size() == 1 ? char32_t(half[0].unicode()) : NarrowAscii(cp);
            if (narrow != cp) {
                const int before = m_result.size();
                FeedHalfWidth(narrow, original);
                if (m_result.size() != before)
                    Note(StringCtrl::kNarrowed, original);
                return;
            }
            Note(StringCtrl::kDropped, original);
            return;
        }
        char32_t c = cp;
        if ((m_rule.keep & StringCtrl::kUpcase) && c >= 'a' && c <= 'z') {
            c -= 0x20;
            Note(StringCtrl::kUpperCased, original);
        }
        if ((m_rule.keep & StringCtrl::kDateSeparator) && (c == '/' || c == '.')) {
            c = '-';
            Note(StringCtrl::kSymbolReplaced, original);
        }
        if (Keeps(c))
            AppendCodePoint(m_result, c);
        else
            Note(StringCtrl::kDropped, original);
    }

    // The wide shapes (ordinary text, full width, registration-system text).
    void FeedWide(char32_t cp, char32_t original) {
        const Shape shape = m_rule.shape;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && !IsEncodable(cp))) {
            Note(StringCtrl::kDropped, original);  // tabs, line breaks, control characters, no CP932 form
            return;
        }
        const quint16 code = CodeOf(cp);
        if (cp < 0x80) {
            if (shape == Shape::Text) {
                if (cp == '\'') {
                    AppendCodePoint(m_result, 0x2019);
                    Note(StringCtrl::kSymbolReplaced, original);
                } else if (IsXmlReserved(code)) {
                    Note(StringCtrl::kDropped, original);
                } else {
                    AppendCodePoint(m_result, cp);
                }
                return;
            }
            const char32_t wide = WideAscii(cp);
            const quint16 wideCode = wide ? CodeOf(wide) : 0;
            const bool allowed =
                wide != 0 && (shape == Shape::Tecris ||
                              !(IsFullDigit(wideCode) || IsFullLatin(wideCode) || IsHalfWidthSymbol(wideCode)));
            if (allowed) {
                AppendCodePoint(m_result, wide);
                Note(cp == '\'' ? StringCtrl::kSymbolReplaced : StringCtrl::kWidened, original);
            } else {
                Note(StringCtrl::kDropped, original);
            }
            return;
        }
        if (IsHalfKana(code)) {
            if (!MergeVoicedMark(m_result, cp, true))
                AppendCodePoint(m_result, WideKana(cp));
            Note(StringCtrl::kKanaWidened, original);
            return;
        }
        const QString spelt = IsNecSpecial(code) ? NecReplacement(code) : SmallRoman(cp);
        if (!spelt.isEmpty()) {
            const int before = m_result.size();
            for (QChar ch : spelt)
                FeedWide(ch.unicode(), original);
            if (m_result.size() != before)
                Note(StringCtrl::kMachineReplaced, original);
            return;
        }
        if (IsMachineDependent(code)) {
            const char32_t narrow = NarrowAscii(cp);  // ＂ and ＇ lie among the IBM extensions
            if (narrow != cp)
                FeedWide(narrow, original);
            else
                Note(StringCtrl::kDropped, original);
            return;
        }
        if (shape == Shape::Tecris) {
            if (IsTecrisForbidden(code))
                Note(StringCtrl::kDropped, original);
            else
                AppendCodePoint(m_result, cp);
            return;
        }
        if (IsFullDigit(code) || IsFullLatin(code) || IsHalfWidthSymbol(code)) {
            if (shape == Shape::FullWidth) {
                Note(StringCtrl::kDropped, original);
                return;
            }
            const QString half =
                IsHalfWidthSymbol(code) ? SymbolHalfForm(code) : QString(QChar(char16_t(NarrowAscii(cp))));
            if (half.isEmpty()) {
                Note(StringCtrl::kDropped, original);
            } else {
                m_result += half;
                Note(StringCtrl::kNarrowed, original);
            }
            return;
        }
        AppendCodePoint(m_result, cp);
    }

    const StringCtrl::ClassRule& m_rule;
    QString m_result;
    qint32 m_kinds = 0;
    std::array<QString, kKindCount> m_seen;
};

// The converter's library is linked into every program: its class is registered at start.
struct Registrar {
    Registrar() {
        ComponentFactory::RegisterLibrary(
            QString::fromLatin1(StringCtrl::kLibraryFile),
            {{QString::fromLatin1(StringCtrl::kClassId), [] { return static_cast<QObject*>(new StringCtrl); }}});
    }
};
const Registrar registrar;

}  // namespace

const QList<StringCtrl::ClassRule>& StringCtrl::Rules() { return kRules; }

const StringCtrl::ClassRule* StringCtrl::RuleOf(qint32 code) {
    for (const ClassRule& rule : kRules)
        if (rule.code == code)
            return &rule;
    return nullptr;
}

void StringCtrl::ConvertString(QString& result, QString& text, qint32& charClass, qint32& maxLength, qint32& mode) {
    Q_UNUSED(mode);
    const ClassRule* rule = RuleOf(charClass);
    if (text.isEmpty()) {
        // Nothing to convert (most fields of a row are empty): the result of a conversion of nothing.
        result = text;
        m_lastResult = rule ? 0 : kUnknownClass;
        m_lastDescription.clear();
        return;
    }
    Converter converter(rule ? *rule : kRules.front());
    for (char32_t cp : text.toUcs4())
        converter.Feed(cp);
    QString& converted = converter.Result();
    if (maxLength > 0 && Cp932::ByteLength(converted) > maxLength) {
        converted = Cp932::LeftBytes(converted, maxLength);
        converter.Note(kCut, 0);
    }
    result = converted;
    if (result == text) {
        m_lastResult = rule ? 0 : kUnknownClass;
        m_lastDescription.clear();
        return;
    }
    m_lastResult = rule ? converter.Kinds() : kUnknownClass;
    m_lastDescription = converter.Describe(maxLength);
    if (m_lastDescription.isEmpty())
        m_lastDescription = QStringLiteral("文字を変換しました");
}
