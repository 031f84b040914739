#pragma once
// Byte and word helpers.
#include <QtGlobal>

namespace DvDCD2::basMacroWindef {

inline qint16 MakeWord(quint8 low, quint8 high) { return static_cast<qint16>(low + 256 * high); }
inline qint32 MakeLong(qint16 low, qint16 high) {
    return static_cast<qint32>((static_cast<quint32>(static_cast<quint16>(high)) << 16) | static_cast<quint16>(low));
}
inline qint16 LoWord(qint32 value) { return static_cast<qint16>(static_cast<quint32>(value) & 0xFFFFu); }
inline qint16 HiWord(qint32 value) { return static_cast<qint16>((static_cast<quint32>(value) >> 16) & 0xFFFFu); }
inline quint8 LoByte(qint16 value) { return static_cast<quint8>(static_cast<quint16>(value) & 0xFFu); }
inline quint8 HiByte(qint16 value) { return static_cast<quint8>((static_cast<quint16>(value) >> 8) & 0xFFu); }

}  // namespace DvDCD2::basMacroWindef
