#pragma once
// Character groups of the delivery guidelines and the width conversions between them, shared by the
// string converter (StringCtrl) and the data check's character rules (basXMLString), so that what
// the one writes the other accepts. Groups are judged on the CP932 code of a character.
#include <QString>

namespace JpChars {

// CP932 code of one code point: 0x00-0xFF for a one-byte character, lead << 8 | trail for a two-byte
// one; '?' (0x3F) when CP932 cannot hold it, as the Windows conversion wrote it.
quint16 CodeOf(char32_t codePoint);
// True when CP932 can hold the code point.
bool IsEncodable(char32_t codePoint);

// Groups, by CP932 code.
bool IsXmlReserved(quint16 code);  // " & ' < >
bool IsTab(quint16 code);
bool IsLineBreak(quint16 code);         // CR or LF
bool IsHalfDigit(quint16 code);         // 0-9
bool IsPrintableAscii(quint16 code);    // 0x20-0x7F
bool IsHalfLower(quint16 code);         // a-z
bool IsHalfUpper(quint16 code);         // A-Z
bool IsHalfKana(quint16 code);          // 0xA1-0xDF, the voiced marks included
bool IsFullDigit(quint16 code);         // ０-９
bool IsFullLatin(quint16 code);         // Ａ-Ｚ, ａ-ｚ
bool IsHalfWidthSymbol(quint16 code);   // the 31 full-width symbols that must be written half-width
bool IsNecSpecial(quint16 code);        // rows 9 to 15 (0x8540-0x889E)
bool IsNecSelectedIbm(quint16 code);    // 0xED40-0xEEFC
bool IsIbmExtension(quint16 code);      // 0xFA40-0xFC4B
bool IsUserDefined(quint16 code);       // 0xF040-0xF9FC
bool IsMachineDependent(quint16 code);  // any of the four groups above
bool IsTecrisForbidden(quint16 code);   // “ ”
bool IsFileNameChar(quint16 code);      // \ / , * ? : ; |

// The half-width spelling of a symbol of the half-width symbol list ("~" for ￣, "\" for ￥); empty
// for “ ” ＜ ＞ ＆ and for every other code.
QString SymbolHalfForm(quint16 code);
// The permitted spelling of an NEC special character (① -> "(1)", ㈱ -> "(株)"); empty when the
// character has none and must be dropped.
QString NecReplacement(quint16 code);

// Full-width form of a half-width katakana (U+FF61-U+FF9F); 0 for any other character.
char32_t WideKana(char32_t codePoint);
// Joins a half-width voiced (ﾞ) or semi-voiced (ﾟ) mark with the last character of result when that
// is a kana that takes it (カ-ト, ハ-ホ; ハ-ホ only for ﾟ; ウ as ヴ when vuAllowed), in half-width or
// full-width form; returns false and leaves result alone when it is not.
bool MergeVoicedMark(QString& result, char32_t mark, bool vuAllowed);

// ASCII form of a full-width ASCII variant (U+FF01-U+FF5E, the ideographic space, ￥ ￣ “ ” ‘ ’ −);
// the character itself when it has none.
char32_t NarrowAscii(char32_t codePoint);
// Full-width form of printable ASCII 0x20-0x7E that CP932 holds outside the machine-dependent rows
// (space -> U+3000, ' -> ’, \ -> ＼); 0 when there is none (the double quote).
char32_t WideAscii(char32_t codePoint);

// Appends one code point (surrogate pairs for code points above U+FFFF).
void AppendCodePoint(QString& text, char32_t codePoint);
// Number of code points of the text.
int CodePointCount(const QString& text);

}  // namespace JpChars
