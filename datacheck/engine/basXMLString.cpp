#include "datacheck/engine/basXMLString.h"

#include "platform/base/Cp932.h"
#include "platform/base/JpChars.h"

#include <QList>

namespace DvDCD2 {

using namespace JpChars;

namespace basXMLString {
namespace {

QString g_crString;
QString g_lfString;

constexpr char32_t kFullVoicedMark = 0x309B;      // ゛
constexpr char32_t kFullSemiVoicedMark = 0x309C;  // ゜

// Bits 2 and 4, which every class procedure starts with, for a text of that many CP932 bytes.
qint32 LengthBits(int bytes, qint32 maxBytes, bool exactLength) {
    qint32 mask = 0;
    if (bytes > maxBytes)
        mask |= kTooLong;
    if (exactLength && bytes != maxBytes)
        mask |= kWrongLength;
    return mask;
}

// Hands visit the CP932 code of each character of text while it returns true, as the code points
// QString::toUcs4 gives (a lone surrogate, its U+FFFD there, reads as "?" either way).
template <class Visit>
void ForEachCode(const QString& text, Visit visit) {
    Cp932::ForEachCodePoint(text, [&visit](char32_t cp) { return visit(CodeOf(cp)); });
}

// Simple classes stop at the first character outside the class and set bit 8 only.
template <class Allowed>
qint32 CheckSimple(const QString& text, qint32 maxBytes, bool exactLength, Allowed allowed) {
    qint32 mask = LengthBits(Cp932::ByteLength(text), maxBytes, exactLength);
    ForEachCode(text, [&](quint16 code) {
        if (allowed(code))
            return true;
        mask |= kForbiddenChar;
        return false;
    });
    return mask;
}

// The bit of the first test a character meets in a full class, 0 when it meets none.
qint32 ClassifyFull(quint16 code, int stringClass) {
    const bool fullWidthOnly = stringClass == 4 || stringClass == 10;
    const bool widthRules = stringClass >= 4 && stringClass <= 7;
    if (IsXmlReserved(code))
        return kXmlReserved;
    if (IsTab(code))
        return kTabCode;
    if (IsLineBreak(code))
        return kLineBreak;
    if (stringClass == 5 && IsHalfLower(code))
        return kHalfLower;
    if (fullWidthOnly && IsHalfDigit(code))
        return kHalfDigit;
    if (fullWidthOnly && IsPrintableAscii(code))
        return kHalfAscii;
    if (IsHalfKana(code))
        return kHalfKana;
    if (widthRules && IsFullDigit(code))
        return kFullDigit;
    if (widthRules && IsFullLatin(code))
        return kFullLatin;
    if (widthRules && IsHalfWidthSymbol(code))
        return kFullSymbol;
    if (stringClass == 10 && IsTecrisForbidden(code))
        return kTecrisForbidden;
    if (IsNecSpecial(code))
        return kNecSpecial;
    if (IsNecSelectedIbm(code))
        return kNecSelectedIbm;
    if (IsIbmExtension(code))
        return kIbmExtension;
    if (IsUserDefined(code))
        return kUserDefined;
    if (stringClass == 7 && IsFileNameChar(code))
        return kFileNameChar;
    return 0;
}

qint32 CheckFull(const QString& text, int stringClass, qint32 maxBytes, bool exactLength) {
    const int bytes = Cp932::ByteLength(text);
    qint32 mask = LengthBits(bytes, maxBytes, exactLength);
    ForEachCode(text, [&](quint16 code) {
        if (const qint32 bit = ClassifyFull(code, stringClass))
            mask |= bit | kForbiddenChar;
        return true;
    });
    if ((stringClass == 4 || stringClass == 7 || stringClass == 10) && bytes != 2 * CodePointCount(text))
        mask |= kNotFullWidth;
    return mask;
}

bool AllowedDecimal(quint16 c) { return IsHalfDigit(c) || c == '.'; }
bool AllowedUpperAscii(quint16 c) { return IsPrintableAscii(c) && !IsHalfLower(c) && !IsXmlReserved(c); }
bool AllowedAscii(quint16 c) { return IsPrintableAscii(c) && !IsXmlReserved(c); }
bool AllowedCode(quint16 c) { return IsHalfDigit(c) || IsHalfUpper(c) || c == '.' || c == '_'; }
bool AllowedHyphenNumber(quint16 c) { return IsHalfDigit(c) || c == '-'; }

// Correctors of classes 1, 2, 3 and 8: narrow, upper-case where the class asks, keep what it allows,
// stop once maxBytes characters were taken.
QString CorrectSimple(const QString& text, qint32 maxBytes, bool upperCase, bool (*allowed)(quint16)) {
    QString result;
    int taken = 0;
    for (char32_t cp : text.toUcs4()) {
        if (maxBytes > 0 && taken >= maxBytes)
            break;
        char32_t c = !IsEncodable(cp) ? U'?' : CodeOf(cp) < 0x80 ? CodeOf(cp) : NarrowAscii(cp);
        if (upperCase && c >= 'a' && c <= 'z')
            c -= 0x20;
        if (c < 0x80 && allowed(quint16(c))) {
            AppendCodePoint(result, c);
            ++taken;
        }
    }
    return result;
}

// Correctors of classes 4 to 7, one character at a time.
class WideCorrector {
public:
    explicit WideCorrector(int stringClass) : m_class(stringClass) {}

    // Returns the number of characters appended (a joined voiced mark appends none).
    int Feed(char32_t cp) {
        const int before = m_appended;
        FeedOne(cp);
        return m_appended - before;
    }
    QString& Result() { return m_result; }

private:
    void Append(char32_t cp) {
        AppendCodePoint(m_result, cp);
        ++m_appended;
    }
    void AppendText(const QString& text) {
        m_result += text;
        m_appended += CodePointCount(text);
    }

    // A half-width ASCII character other than the XML reserved ones, tab and line breaks.
    void FeedAscii(char32_t c) {
        switch (m_class) {
        case 4: return;  // one-byte characters have no place in full-width text
        case 5: Append(c >= 'a' && c <= 'z' ? c - 0x20 : c); return;
        case 7:
            if (!IsFileNameChar(quint16(c)))
                Append(c);
            return;
        default: Append(c); return;
        }
    }

    void FeedOne(char32_t cp) {
        if (!IsEncodable(cp))
            cp = '?';  // what CP932 makes of it, so the rules judge what will be written
        const quint16 code = CodeOf(cp);
        if (cp >= 0x80 && code < 0x80)
            cp = code;  // ¥ and ‾ are written as the one-byte \ and ~
        if (cp == '\'') {
            Append(0x2019);  // ’
            return;
        }
        if (IsXmlReserved(code) || IsTab(code))
            return;
        if (IsLineBreak(code)) {
            if (m_class == 5 || m_class == 6)
                AppendText(cp == '\r' ? g_crString : g_lfString);
            return;
        }
        if (cp < 0x80 && IsPrintableAscii(code)) {
            FeedAscii(cp);
            return;
        }
        if (IsHalfKana(code)) {
            if (code == 0xDE || code == 0xDF) {
                if (!MergeVoicedMark(m_result, cp, false))
                    Append(code == 0xDE ? kFullVoicedMark : kFullSemiVoicedMark);
            } else {
                Append(WideKana(cp));
            }
            return;
        }
        if (IsFullDigit(code) || IsFullLatin(code)) {
            if (m_class != 4)
                FeedAscii(NarrowAscii(cp));
            return;
        }
        if (IsHalfWidthSymbol(code)) {
            // Its half-width form then obeys the class's own rule for ASCII.
            const QString half = SymbolHalfForm(code);
            if (m_class != 4 && !half.isEmpty())
                FeedAscii(half[0].unicode());
            return;
        }
        if (IsNecSpecial(code)) {
            // The spelt-out form passes the same rules, so that no forbidden character comes back in.
            if (m_class == 5 || m_class == 6)
                for (char32_t r : NecReplacement(code).toUcs4())
                    FeedOne(r);
            return;
        }
        if (IsMachineDependent(code))
            return;
        Append(cp);
    }

    int m_class;
    QString m_result;
    int m_appended = 0;
};

QString CorrectWide(const QString& text, int stringClass, qint32 maxBytes) {
    WideCorrector corrector(stringClass);
    QString& result = corrector.Result();
    if (stringClass == 7) {
        int appended = 0;
        for (char32_t cp : text.toUcs4()) {
            if (maxBytes > 0 && appended >= maxBytes)
                break;
            appended += corrector.Feed(cp);
        }
        int begin = 0;
        int end = result.size();
        while (begin < end && result[begin] == u' ')
            ++begin;
        while (end > begin && result[end - 1] == u' ')
            --end;
        return result.mid(begin, end - begin);
    }
    for (char32_t cp : text.toUcs4()) {
        corrector.Feed(cp);
        if (maxBytes > 0 && Cp932::ByteLength(result) >= maxBytes)
            break;
    }
    if (maxBytes > 0)
        result = Cp932::LeftBytes(result, maxBytes);
    return result;
}

}  // namespace

qint32 CheckString(const QString& text, int stringClass, qint32 maxBytes, bool exactLength) {
    if (text.isEmpty())
        return kNotEntered;
    switch (stringClass) {
    case 1: return CheckDecimalString(text, maxBytes, exactLength);
    case 2: return CheckUpperAsciiString(text, maxBytes, exactLength);
    case 3: return CheckAsciiString(text, maxBytes, exactLength);
    case 4: return CheckFullWidthString(text, maxBytes, exactLength);
    case 5: return CheckNoLowerString(text, maxBytes, exactLength);
    case 6: return CheckMixedString(text, maxBytes, exactLength);
    case 7: return CheckFileNameString(text, maxBytes, exactLength);
    case 8: return CheckCodeString(text, maxBytes, exactLength);
    case 9: return CheckHyphenNumberString(text, maxBytes, exactLength);
    case 10: return CheckTecrisString(text, maxBytes, exactLength);
    default: return kInvalidParameter;
    }
}

qint32 CheckDecimalString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckSimple(text, maxBytes, exactLength, AllowedDecimal);
}
qint32 CheckUpperAsciiString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckSimple(text, maxBytes, exactLength, AllowedUpperAscii);
}
qint32 CheckAsciiString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckSimple(text, maxBytes, exactLength, AllowedAscii);
}
qint32 CheckFullWidthString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckFull(text, 4, maxBytes, exactLength);
}
qint32 CheckNoLowerString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckFull(text, 5, maxBytes, exactLength);
}
qint32 CheckMixedString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckFull(text, 6, maxBytes, exactLength);
}
qint32 CheckFileNameString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckFull(text, 7, maxBytes, exactLength);
}
qint32 CheckCodeString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckSimple(text, maxBytes, exactLength, AllowedCode);
}
qint32 CheckHyphenNumberString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckSimple(text, maxBytes, exactLength, AllowedHyphenNumber);
}
qint32 CheckTecrisString(const QString& text, qint32 maxBytes, bool exactLength) {
    return CheckFull(text, 10, maxBytes, exactLength);
}

QString GetErrorMessage(qint32 bit) {
    switch (bit) {
    case kNoError: return QStringLiteral("エラーはありません。");
    case kNotEntered: return QStringLiteral("入力されていません。");
    case kTooLong: return QStringLiteral("入力文字数が最大値を超えています。");
    case kWrongLength: return QStringLiteral("文字数が正しくありません。");
    case kForbiddenChar: return QStringLiteral("使ってはいけない文字が使用されています。");
    case kInvalidParameter: return QStringLiteral("無効なパラメータが渡されました。");
    case kMustBeBlank: return QStringLiteral("誤って文字が入力されています。空白にしてください。");
    case kWrongData: return QStringLiteral("誤ったデータが設定されています。");
    case kDateOrder: return QStringLiteral("日付の順番が正しくありません。");
    case kNotFullWidth: return QStringLiteral("全角(2 バイト)文字になっていません。");
    case kXmlReserved: return QStringLiteral("XML 予約文字([\"] [&] ['] [<] [>])が使用されています。");
    case kTabCode: return QStringLiteral("タブコードが使用されています。");
    case kLineBreak: return QStringLiteral("改行コードが使用されています。");
    case kHalfDigit: return QStringLiteral("半角数字が使用されています。");
    case kHalfLower: return QStringLiteral("半角英小文字が使用されています。");
    case kHalfAscii: return QStringLiteral("半角英字(半角記号含む)が使用されています。");
    case kHalfKana: return QStringLiteral("半角カタカナが使用されています。");
    case kFullDigit: return QStringLiteral("全角数字が使用されています。");
    case kFullLatin: return QStringLiteral("全角英字が使用されています。");
    case kFullSymbol: return QStringLiteral("半角で使用しなければいけないのに全角で使用している文字があります。");
    case kNecSpecial:
        return QStringLiteral("Microsoft 標準キャラクタセットで規定された NEC 特殊文字 が使用されています。");
    case kNecSelectedIbm:
        return QStringLiteral(
            "Microsoft 標準キャラクタセットで規定された NEC 選定の IBM 拡張文字 が使用されています。");
    case kIbmExtension:
        return QStringLiteral("Microsoft 標準キャラクタセットで規定された IBM 拡張文字 が使用されています。");
    case kUserDefined: return QStringLiteral("外字が使用されています。");
    case kFileNameChar:
        return QStringLiteral(
            "Windows ファイル名の禁止文字([\\] [/] [:] [,] [;] [*] [?] [\"] [<] [>] [|]))が使用されています。");
    case kTecrisForbidden: return QStringLiteral("TECRIS 使用禁止文字が使用されています。");
    default: return QString();
    }
}

qint32 CheckMachineDependentChar(const QString& text) {
    if (text.isEmpty())
        return kNotEntered;
    qint32 mask = 0;
    for (char32_t cp : text.toUcs4()) {
        const quint16 code = CodeOf(cp);
        qint32 bit = 0;
        if (IsHalfKana(code))
            bit = kHalfKana;
        else if (IsNecSpecial(code))
            bit = kNecSpecial;
        else if (IsNecSelectedIbm(code))
            bit = kNecSelectedIbm;
        else if (IsIbmExtension(code))
            bit = kIbmExtension;
        else if (IsUserDefined(code))
            bit = kUserDefined;
        if (bit)
            mask |= bit | kForbiddenChar;
    }
    return mask;
}

bool IsNumericText(const QString& text, const QString& extra1, const QString& extra2) {
    for (const QChar ch : text) {
        if ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'E' || ch == u'-')
            continue;
        if (!extra1.isEmpty() && ch == extra1[0])
            continue;
        if (!extra2.isEmpty() && ch == extra2[0])
            continue;
        return false;
    }
    return true;
}

QString CorrectString(const QString& text, int stringClass, qint32 maxBytes) {
    switch (stringClass) {
    case 1: return CorrectDecimalString(text, maxBytes);
    case 2: return CorrectUpperAsciiString(text, maxBytes);
    case 3: return CorrectAsciiString(text, maxBytes);
    case 4: return CorrectFullWidthString(text, maxBytes);
    case 5: return CorrectNoLowerString(text, maxBytes);
    case 6: return CorrectMixedString(text, maxBytes);
    case 7: return CorrectFileNameString(text, maxBytes);
    case 8: return CorrectCodeString(text, maxBytes);
    default: return QString();
    }
}

QString CorrectDecimalString(const QString& text, qint32 maxBytes) {
    return CorrectSimple(text, maxBytes, false, AllowedDecimal);
}
QString CorrectUpperAsciiString(const QString& text, qint32 maxBytes) {
    return CorrectSimple(text, maxBytes, true, AllowedUpperAscii);
}
QString CorrectAsciiString(const QString& text, qint32 maxBytes) {
    return CorrectSimple(text, maxBytes, false, AllowedAscii);
}
QString CorrectCodeString(const QString& text, qint32 maxBytes) {
    return CorrectSimple(text, maxBytes, true, AllowedCode);
}
QString CorrectFullWidthString(const QString& text, qint32 maxBytes) { return CorrectWide(text, 4, maxBytes); }
QString CorrectNoLowerString(const QString& text, qint32 maxBytes) { return CorrectWide(text, 5, maxBytes); }
QString CorrectMixedString(const QString& text, qint32 maxBytes) { return CorrectWide(text, 6, maxBytes); }
QString CorrectFileNameString(const QString& text, qint32 maxBytes) { return CorrectWide(text, 7, maxBytes); }

QString GetReplaceString(qint16 code) {
    const quint16 c = quint16(code);
    if (IsHalfWidthSymbol(c))
        return SymbolHalfForm(c);
    return NecReplacement(c);
}

void SetCrString(const QString& text) { g_crString = text; }
QString GetCrString() { return g_crString; }
void SetLfString(const QString& text) { g_lfString = text; }
QString GetLfString() { return g_lfString; }

QString ToHyphenDate(const QString& text) {
    if (text.size() != 8)
        return text;
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.right(2);
}

}  // namespace basXMLString

}  // namespace DvDCD2
