#pragma once
// The library's form of the string rules: the data check's class correctors, applied only while the
// automatic conversion (Options: AutoConvert) is on; off, a text is only cut to its byte limit. The
// one character the library spells differently is the "K.K." ligature (CP932 0x8783).
#include <QString>

namespace DvMNINF2::basXMLString {

// stringClass 1 to 8 as the data check corrects them (anything else gives ""), maxBytes 0 = no
// limit; with AutoConvert 0 the text unchanged but cut to maxBytes CP932 bytes.
QString CorrectString(const QString& text, int stringClass, qint32 maxBytes);
// The replacement of a machine-dependent character by its signed 16-bit CP932 code.
QString GetReplaceString(qint16 code);

}  // namespace DvMNINF2::basXMLString
