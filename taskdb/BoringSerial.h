#pragma once
// A boring's ボーリング連番, which the task keeps twice: in the boring's own record, where it names the
// boring's exchange file in BORING.XML, and in the boring's title, which the exchange file carries.
#include <QString>

namespace DvD20::BoringSerial {

// Two texts of the number as the same number: the same text, or the same whole number ("02", "2").
inline bool Same(const QString& a, const QString& b) {
    if (a == b)
        return true;
    bool isA = false, isB = false;
    const qint64 x = a.toLongLong(&isA), y = b.toLongLong(&isB);
    return isA && isB && x == y;
}

}  // namespace DvD20::BoringSerial
