#include "platform/base/VbVal.h"

#include <cmath>
#include <limits>

namespace VbVal {

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        qsizetype i = 2;
        while (i < s.size() && QString(s[i]).toInt(nullptr, base) >= 0 &&
               (base == 16 ? s[i].isDigit() || QStringLiteral("abcdefABCDEF").contains(s[i])
                           : (s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('7'))))
            ++i;
        bool ok = false;
        const qint64 v = s.mid(2, i - 2).toLongLong(&ok, base);
        if (!ok)
            return 0;
        // Hex and octal literals up to 16 bits are signed 16-bit, up to 32 bits signed 32-bit.
        if (v <= 0xFFFF && i - 2 <= 4)
            return double(qint16(v));
        return double(qint32(quint32(v)));
    }
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
        ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
    }
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == QLatin1Char('.')))
        return 0;
    qsizetype end = i;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                         s[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'))
            ++j;
        if (j > expStart)
            end = j;
    }
    QString number = s.left(end);
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return number.toDouble();
}

double ValOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return value.toDouble();
    default: return Val(value.toString());
    }
}

qint32 LongOf(const QVariant& value) {
    const double v = std::nearbyint(ValOf(value));  // default rounding mode: to nearest even
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

}  // namespace VbVal
