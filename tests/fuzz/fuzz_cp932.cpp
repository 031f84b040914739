// The CP932 codec: any bytes decode; what decoded without loss encodes back to text of the same
// byte length, and the byte measures agree with the encoding.
#include "platform/base/Cp932.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = DvFuzz::Bytes(data, size);
    bool lossless = false;
    const QString text = Cp932::Decode(bytes, &lossless);
    const QByteArray encoded = Cp932::Encode(text);
    if (Cp932::ByteLength(text) != encoded.size())
        std::abort();
    if (lossless && encoded.size() != bytes.size())
        std::abort();
    const int half = static_cast<int>(encoded.size() / 2);
    const QString left = Cp932::LeftBytes(text, half);
    if (Cp932::ByteLength(left) > half || !text.startsWith(left))
        std::abort();
    // The same bytes read as UTF-16 text: every code point measured and encoded.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (Cp932::ByteLength(wide) != Cp932::Encode(wide).size())
        std::abort();
    return 0;
}
