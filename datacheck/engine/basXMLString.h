#pragma once
// The character rules of the delivery guidelines: which characters a text of a StringClass may hold,
// how many Shift_JIS (CP932) bytes it may take, the fixed message of every rule bit, and correctors
// that turn any text into one the class accepts. Characters are judged on their CP932 code; one
// CP932 cannot hold counts as "?".
#include <QString>

namespace DvDCD2::basXMLString {

// StringRuleError: the bits of a character-rule result.
enum StringRuleError : qint32 {
    kNoError = 0,
    kNotEntered = 1,
    kTooLong = 2,
    kWrongLength = 4,
    kForbiddenChar = 8,  // set together with every character bit below
    kInvalidParameter = 16,
    kMustBeBlank = 32,  // set by the checkers
    kWrongData = 64,    // set by the checkers
    kDateOrder = 128,   // set by the checkers
    kNotFullWidth = 256,
    kXmlReserved = 512,
    kTabCode = 1024,
    kLineBreak = 2048,
    kHalfDigit = 0x1000,
    kHalfLower = 0x2000,
    kHalfAscii = 0x4000,
    kHalfKana = 0x8000,
    kFullDigit = 0x10000,
    kFullLatin = 0x20000,
    kFullSymbol = 0x40000,  // a symbol of the half-width symbol list written full-width
    kNecSpecial = 0x80000,
    kNecSelectedIbm = 0x100000,
    kIbmExtension = 0x200000,
    kUserDefined = 0x400000,
    kFileNameChar = 0x800000,
    kTecrisForbidden = 0x1000000,
};

// The rule mask of text under stringClass (1 to 10): 1 for an empty text, 16 for another class.
// maxBytes is a CP932 byte count; exactLength also asks for exactly maxBytes bytes.
qint32 CheckString(const QString& text, int stringClass, qint32 maxBytes, bool exactLength);
// The message of one bit ("エラーはありません。" for 0); empty for any value that is not one bit.
QString GetErrorMessage(qint32 bit);
// 1 for an empty text; else 0, or 8 with the bit of each machine-dependent group and of
// half-width katakana met.
qint32 CheckMachineDependentChar(const QString& text);
// True when every character is a half-width digit, ".", "E", "-" or the first character of a
// non-empty extra1 or extra2 (an empty text is numeric).
bool IsNumericText(const QString& text, const QString& extra1, const QString& extra2);

// text made to pass stringClass (1 to 8; any other class gives ""); maxBytes 0 = no limit.
QString CorrectString(const QString& text, int stringClass, qint32 maxBytes);
// Replacement of one machine-dependent character or full-width symbol, by its signed 16-bit CP932
// code; "" when it has none.
QString GetReplaceString(qint16 code);

// The texts the correctors of classes 5 and 6 put in place of a carriage return and a line feed
// (empty when the library loads).
void SetCrString(const QString& text);
QString GetCrString();
void SetLfString(const QString& text);
QString GetLfString();

// "20040612" -> "2004-06-12"; a text that is not exactly eight characters comes back unchanged.
QString ToHyphenDate(const QString& text);

// The class procedures behind CheckString and CorrectString.
qint32 CheckDecimalString(const QString& text, qint32 maxBytes, bool exactLength);       // 1
qint32 CheckUpperAsciiString(const QString& text, qint32 maxBytes, bool exactLength);    // 2
qint32 CheckAsciiString(const QString& text, qint32 maxBytes, bool exactLength);         // 3
qint32 CheckFullWidthString(const QString& text, qint32 maxBytes, bool exactLength);     // 4
qint32 CheckNoLowerString(const QString& text, qint32 maxBytes, bool exactLength);       // 5
qint32 CheckMixedString(const QString& text, qint32 maxBytes, bool exactLength);         // 6
qint32 CheckFileNameString(const QString& text, qint32 maxBytes, bool exactLength);      // 7
qint32 CheckCodeString(const QString& text, qint32 maxBytes, bool exactLength);          // 8
qint32 CheckHyphenNumberString(const QString& text, qint32 maxBytes, bool exactLength);  // 9
qint32 CheckTecrisString(const QString& text, qint32 maxBytes, bool exactLength);        // 10
QString CorrectDecimalString(const QString& text, qint32 maxBytes);
QString CorrectUpperAsciiString(const QString& text, qint32 maxBytes);
QString CorrectAsciiString(const QString& text, qint32 maxBytes);
QString CorrectFullWidthString(const QString& text, qint32 maxBytes);
QString CorrectNoLowerString(const QString& text, qint32 maxBytes);
QString CorrectMixedString(const QString& text, qint32 maxBytes);
QString CorrectFileNameString(const QString& text, qint32 maxBytes);
QString CorrectCodeString(const QString& text, qint32 maxBytes);

}  // namespace DvDCD2::basXMLString
