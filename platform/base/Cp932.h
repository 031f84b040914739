#pragma once
// The one CP932 (Windows code page 932, "Shift_JIS" as Windows wrote it) codec of the system.
// Every byte length the delivery guidelines speak of is a CP932 byte length and comes from here.
// Characters CP932 cannot hold become "?" (one byte), as the Windows conversion did.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Cp932 {

// Bytes of one Unicode code point in CP932: 1 or 2; 0 when CP932 has no such character.
int CharBytes(char32_t codePoint);
// The CP932 code of one code point: its byte, or its lead and trail bytes as one number (lead high);
// 0 when CP932 has no such character, and for U+0000.
quint16 Code(char32_t codePoint);
// True when CP932 can hold the code point.
bool CanEncode(char32_t codePoint);
// Byte length of the text once written in CP932 (unmappable characters count 1, as their "?").
int ByteLength(const QString& text);
// Text to CP932 bytes; unmappable characters become '?'. *lossless tells whether all were mapped.
QByteArray Encode(const QString& text, bool* lossless = nullptr);
// CP932 bytes to text; an undefined byte or pair becomes U+FFFD (and *lossless turns false).
QString Decode(const QByteArray& bytes, bool* lossless = nullptr);
// Where a run of CP932 bytes turned into UTF-8 stopped (see DecodeToUtf8).
enum class RunEnd {
    Done,        // every byte was read
    OutputFull,  // the next character did not fit
    Incomplete,  // the last byte is a lead byte without its trail byte
    Undefined    // the next byte or pair is no character
};
struct Utf8Run {
    int read = 0;     // bytes read
    int written = 0;  // UTF-8 bytes written
    RunEnd end = RunEnd::Done;
};
// Turns CP932 bytes into UTF-8 as far as the input and the room of out allow, stopping before a byte
// or pair that is no character. The bytes of out after those written may be written over, within its
// room.
Utf8Run DecodeToUtf8(const unsigned char* in, int inSize, unsigned char* out, int outSize);
// The longest prefix of text whose CP932 length is at most maxBytes, never splitting a character.
QString LeftBytes(const QString& text, int maxBytes);

// Hands visit each code point of text in turn, a surrogate pair as one and a lone surrogate as itself
// (no character CP932 holds), while it returns true; without a copy of the text.
template <class Visit>
void ForEachCodePoint(const QString& text, Visit visit) {
    const qsizetype size = text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        char32_t cp = chars[i];
        if (QChar::isHighSurrogate(cp) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1]))
            cp = QChar::surrogateToUcs4(char16_t(cp), chars[++i]);
        if (!visit(cp))
            return;
    }
}

}  // namespace Cp932
