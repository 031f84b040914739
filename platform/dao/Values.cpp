// Column types as declared in SQLite and the one conversion table for values, used by recordset
// fields and SQL alike.
#include "platform/dao/DaoInternal.h"
#include "platform/base/ErrObject.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dao {

// ---- Types -------------------------------------------------------------------------------------

int DefaultSize(int type) {
    // Binary sizes count bytes, but the text size is compared with QString::size() in
    // ConvertForColumn, so it counts UTF-16 units. Types not listed, such as dbMemo and
    // dbLongBinary, give 0, which the length checks treat as no limit.
    switch (type) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    case dbBinary: return 510;
    case dbText: return 50;
    default: return 0;
    }
}

int DefaultAttributes(int type, bool counter) {
    // Tested before the type, so a counter gets the auto-increment flag whatever type is passed
    // with it.
    if (counter)
        return dbFixedField | dbAutoIncrField;
    switch (type) {
    case dbText:
    case dbMemo:
    case dbBinary:
    case dbLongBinary: return dbVariableField;
    default: return dbFixedField;
    }
}

// The counterpart of ParseDeclaredType: each name written here is recognised there with the same
// type, so a new type has to be added to both. A size of 0 or less takes the default length.
QString DeclaredType(int type, int size, bool counter) {
    if (counter)
        return QStringLiteral("COUNTER");
    switch (type) {
    case dbBoolean: return QStringLiteral("BOOLEAN");
    case dbByte: return QStringLiteral("BYTE");
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return QStringLiteral("LONG");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("SINGLE");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbBinary: return QStringLiteral("BINARY(%1)").arg(size > 0 ? size : 510);
    case dbLongBinary: return QStringLiteral("LONGBINARY");
    case dbMemo: return QStringLiteral("LONGTEXT");
    // Also the branch for dbText. A type not listed above is declared as text too.
    default: return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 50);
    }
}

// Splits the declaration into a name and an optional length. "NUMERIC(10,2)" gives NUMERIC and 10;
// the scale is matched but dropped, and since only text and binary types use the length, the
// result is dbDouble with its default size 8.
ColumnType ParseDeclaredType(const QString& declared) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*([A-Za-z_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    ColumnType t;
    const auto m = form.match(declared);
    // A declaration the pattern can't match, such as "INT2" with its digit, is used whole in upper
    // case. It then fails the exact names below and is settled by the fallback.
    const QString name = m.hasMatch() ? m.captured(1).toUpper().simplified() : declared.toUpper();
    const int size = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    t.known = true;
    // A counter is a dbLong with the counter flag set; the flag is what tells it from an ordinary
    // LONG column.
    if (name == QLatin1String("COUNTER") || name == QLatin1String("AUTOINCREMENT")) {
        t.type = dbLong;
        t.counter = true;
    } else if (name == QLatin1String("BOOLEAN") || name == QLatin1String("BIT") || name == QLatin1String("YESNO")) {
        t.type = dbBoolean;
    } else if (name == QLatin1String("BYTE") || name == QLatin1String("TINYINT")) {
        t.type = dbByte;
    } else if (name == QLatin1String("SMALLINT") || name == QLatin1String("SHORT")) {
        t.type = dbInteger;
    } else if (name == QLatin1String("LONG") || name == QLatin1String("INTEGER") || name == QLatin1String("INT") ||
               name == QLatin1String("BIGINT")) {
        t.type = dbLong;
    } else if (name == QLatin1String("CURRENCY") || name == QLatin1String("MONEY")) {
        t.type = dbCurrency;
    } else if (name == QLatin1String("SINGLE")) {
        t.type = dbSingle;
    } else if (name == QLatin1String("DOUBLE") || name == QLatin1String("FLOAT") || name == QLatin1String("REAL") ||
               name == QLatin1String("NUMERIC")) {
        t.type = dbDouble;
    } else if (name == QLatin1String("DATETIME") || name == QLatin1String("DATE") ||
               name == QLatin1String("TIMESTAMP")) {
        t.type = dbDate;
    } else if (name == QLatin1String("BINARY") || name == QLatin1String("VARBINARY")) {
        t.type = dbBinary;
        t.size = size > 0 ? size : 510;
    } else if (name == QLatin1String("LONGBINARY") || name == QLatin1String("BLOB") || name == QLatin1String("IMAGE")) {
        t.type = dbLongBinary;
    } else if (name == QLatin1String("LONGTEXT") || name == QLatin1String("MEMO") || name == QLatin1String("CLOB")) {
        t.type = dbMemo;
    } else if (name.contains(QLatin1String("CHAR")) || name == QLatin1String("TEXT")) {
        t.type = dbText;
        // Text declared without a length gets 255 here, so the default of 50 from DefaultSize
        // never applies to a parsed column.
        t.size = size > 0 ? size : 255;
    } else {
        // Unrecognised names still get a usable type, with known left false so the caller can tell
        // a guess from a match.
        t.known = false;
        t.type = name.contains(QLatin1String("INT")) ? dbLong : dbMemo;
    }
    // Fills in the size for types that set none above. Memo and long binary stay at 0, meaning
    // unlimited.
    if (t.size == 0)
        t.size = DefaultSize(t.type);
    return t;
}

// ---- Values ------------------------------------------------------------------------------------

QString NumberText(double d) {
    // Whole values go through qint64 and so never show an exponent or a decimal point: 3.0 gives
    // "3". Below 1e15 a double holds whole numbers exactly, so the cast loses nothing.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // The shortest digits that read back as the same double, so 0.1 gives "0.1" and not a long
    // tail.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Writes to out only on success; on failure the caller's value stays as it was. No error is raised
// here, so each caller decides what unreadable text means.
bool ParseNumber(const QString& text, double* out) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    double d = t.toDouble(&ok);
    // Basic-style hexadecimal and octal: "&HFF" gives 255 and "&O17" gives 15. The prefix test
    // guarantees two characters, which makes reading t[1] valid.
    if (!ok && (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
                t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))) {
        qint64 n = t.mid(2).toLongLong(&ok, t[1].toUpper() == QLatin1Char('H') ? 16 : 8);
        d = double(n);
    }
    if (!ok) {
        // Full-width digits and signs count as their half-width forms, as Jet read them.
        QString narrow;
        // The full-width block lies 0xFEE0 above ASCII: U+FF15 becomes U+0035, the digit 5. Other
        // characters are kept, and the number is tried again only as a decimal.
        for (QChar c : t)
            narrow += (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) ? QChar(c.unicode() - 0xFEE0) : c;
        d = narrow.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Days since 1899-12-30, with the time of day as the fraction: 1900-01-01 12:00 gives 2.5.
// Milliseconds are not counted.
double OleDate(const QDateTime& dt) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const qint64 secs = epoch.secsTo(QDateTime(dt.date(), dt.time()));
    return double(secs) / 86400.0;
}

QDateTime FromOle(double days) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Rounds to the nearest second, because a time such as one third of a day has no exact double
    // and truncation could land a second early.
    return epoch.addSecs(qint64(std::llround(days * 86400.0)));
}

// A date as the layer stores it ("yyyy-MM-dd hh:mm:ss"), read by hand: QDateTime::fromString with
// that format costs as much as reading a row. Anything else is read by fromString.
QDateTime ParseStoredDate(const QString& text) {
    // The exact length is what makes the fixed indexes below valid, the last being 18.
    if (text.size() == 19) {
        const QChar* c = text.constData();
        int fields[6] = {};
        static const int starts[6] = {0, 5, 8, 11, 14, 17};
        static const int lengths[6] = {4, 2, 2, 2, 2, 2};
        bool digits = c[4] == QLatin1Char('-') && c[7] == QLatin1Char('-') && c[10] == QLatin1Char(' ') &&
                      c[13] == QLatin1Char(':') && c[16] == QLatin1Char(':');
        for (int f = 0; digits && f < 6; ++f) {
            // Builds each number digit by digit, so "2024" goes through 2, 20, 202 and 2024. One
            // character that is not an ASCII digit clears the flag, which also ends the outer
            // loop.
            for (int i = starts[f]; i < starts[f] + lengths[f]; ++i) {
                const char16_t u = c[i].unicode();
                if (u < u'0' || u > u'9') {
                    digits = false;
                    break;
                }
                fields[f] = fields[f] * 10 + (u - u'0');
            }
        }
        if (digits) {
            const QDateTime dt(QDate(fields[0], fields[1], fields[2]), QTime(fields[3], fields[4], fields[5]));
            // Digits in the right places can still name no real day, such as 2023-02-30; those
            // fall through to fromString.
            if (dt.isValid())
                return dt;
        }
    }
    return QDateTime::fromString(text, kDateFormat);
}

QDateTime ParseDate(const QString& text) {
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd hh:mm:ss",
                                          "yyyy-MM-ddThh:mm:ss",
                                          "yyyy/MM/dd hh:mm:ss",
                                          "yyyy/M/d h:mm:ss",
                                          "yyyy-MM-dd hh:mm",
                                          "yyyy/M/d h:mm",
                                          "yyyy-MM-dd",
                                          "yyyy/M/d",
                                          "yyyy/MM/dd",
                                          "yyyy-M-d",
                                          "yyyy.M.d",
                                          "yyyyMMdd"};
    // The first pattern that fits wins, so the order matters when adding one. A date without a
    // time becomes midnight.
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // A bare time is put on 1899-12-30, day zero of OleDate, so as a number it is only the
    // fraction of a day: 6:00 is 0.25.
    for (const char* f : {"h:mm:ss", "h:mm"}) {
        QTime tm = QTime::fromString(t, QLatin1String(f));
        if (tm.isValid())
            return QDateTime(QDate(1899, 12, 30), tm);
    }
    // An invalid result means nothing fitted. ConvertForColumn turns that into errConversion,
    // while ValueFromStorage hands back the stored text.
    return QDateTime();
}

bool IsNumberType(int typeId) {
    return IsWholeNumberType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// Rounds half to even, as the run-time's integer conversion did.
double BankersRound(double d) {
    // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The result depends on the thread's
    // floating-point rounding mode being left at its default.
    double r = std::nearbyint(d);  // default rounding mode is to nearest, ties to even
    return r;
}

}  // namespace

bool IsWholeNumberType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// Puts a value into the form kept in the file: true is -1, and dates and times are text in
// kDateFormat, the layout ParseStoredDate reads fastest. A time alone is given day zero as its
// date.
QVariant ValueForStorage(const QVariant& value) {
    if (IsNull(value))
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool: return QVariant(value.toBool() ? -1 : 0);
    case QMetaType::QDateTime: return QVariant(value.toDateTime().toString(kDateFormat));
    case QMetaType::QDate: return QVariant(QDateTime(value.toDate(), QTime(0, 0)).toString(kDateFormat));
    case QMetaType::QTime: return QVariant(QDateTime(QDate(1899, 12, 30), value.toTime()).toString(kDateFormat));
    default: return value;
    }
}

bool ConvertForColumn(const QVariant& in, int type, int size, QVariant* out, const QString& fieldName) {
    Q_UNUSED(fieldName);
    // Null passes for every column type; whether the field may be null is not checked here. On a
    // false return an error has been raised and out is untouched.
    if (IsNull(in)) {
        *out = QVariant();
        return true;
    }
    const int id = in.typeId();
    switch (type) {
    case dbText:
    case dbMemo: {
        if (id == QMetaType::QString) {
            // The usual case: kept as it is (the variant shares the text).
            if (type == dbText && size > 0 && static_cast<const QString*>(in.constData())->size() > size) {
                // Text that is too long is refused, not cut. With size 5, "abcde" passes and
                // "abcdef" fails; memo fields have no such limit.
                Raise(errFieldTooSmall);
                return false;
            }
            *out = in;
            return true;
        }
        QString text;
        if (id == QMetaType::Bool)
            text = in.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        else if (id == QMetaType::Double || id == QMetaType::Float)
            text = NumberText(in.toDouble());
        else if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime)
            text = ValueForStorage(in).toString();
        else if (id == QMetaType::QByteArray)
            text = QString::fromUtf8(in.toByteArray());
        else
            text = in.toString();
        // The limit applies to the text a value turns into, so 12345.5 needs a field of at least 7
        // characters.
        if (type == dbText && size > 0 && text.size() > size) {
            Raise(errFieldTooSmall);
            return false;
        }
        *out = text;
        return true;
    }
    case dbBoolean: {
        // Anything but zero becomes -1, with no rounding first, so 0.4 counts as true. Text may be
        // one of the six words in any case, or a number.
        double d = 0;
        if (id == QMetaType::Bool)
            d = in.toBool() ? -1 : 0;
        else if (IsNumberType(id))
            d = in.toDouble();
        else {
            const QString t = in.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0)
                d = -1;
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
                     t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ||
                     t.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0)
                d = 0;
            else if (!ParseNumber(t, &d)) {
                Raise(errConversion);
                return false;
            }
        }
        *out = QVariant(d != 0 ? -1 : 0);
        return true;
    }
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
        double d = 0;
        if (id == QMetaType::Bool)
            d = in.toBool() ? -1 : 0;
        else if (IsNumberType(id))
            d = in.toDouble();
        else if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            d = OleDate(in.toDateTime());
        else if (id == QMetaType::QByteArray || !ParseNumber(in.toString(), &d)) {
            Raise(errConversion);
            return false;
        }
        if (type == dbByte || type == dbInteger || type == dbLong) {
            if (IsWholeNumberType(id)) {
                const qint64 n = in.toLongLong();
                d = double(n);
            }
            // Rounding comes before the range check, so for dbByte 255.4 is stored as 255 while
            // 255.5 rounds to 256 and overflows. The check in turn keeps the cast to int within
            // range.
            d = BankersRound(d);
            const double lo = type == dbByte ? 0 : type == dbInteger ? -32768 : -2147483648.0;
            const double hi = type == dbByte ? 255 : type == dbInteger ? 32767 : 2147483647.0;
            if (d < lo || d > hi) {
                Raise(errOverflow);
                return false;
            }
            *out = QVariant(int(d));
            return true;
        }
        // Currency keeps four decimals, with ties going away from zero, unlike the whole-number
        // types: 1.23456 becomes 1.2346.
        if (type == dbCurrency)
            d = std::round(d * 10000.0) / 10000.0;
        if (type == dbSingle) {
            // Checked before the cast, because converting a double outside float's range is
            // undefined in C++.
            if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
                Raise(errOverflow);
                return false;
            }
            // The trip through float drops the digits a single can't hold, so the stored value
            // already has single precision.
            d = double(float(d));
        }
        *out = QVariant(d);
        return true;
    }
    case dbDate: {
        QDateTime dt;
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            dt = in.toDateTime();
        else if (id == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), in.toTime());
        else if (IsNumberType(id))
            dt = FromOle(in.toDouble());
        else
            dt = ParseDate(in.toString());
        if (!dt.isValid()) {
            Raise(errConversion);
            return false;
        }
        *out = QVariant(dt.toString(kDateFormat));
        return true;
    }
    case dbBinary:
    case dbLongBinary: {
        QByteArray bytes = id == QMetaType::QByteArray ? in.toByteArray() : in.toString().toUtf8();
        // Counted in bytes after the UTF-8 conversion, so an accented letter may use two or more
        // of the size.
        if (type == dbBinary && size > 0 && bytes.size() > size) {
            Raise(errFieldTooSmall);
            return false;
        }
        *out = QVariant(bytes);
        return true;
    }
    default: *out = ValueForStorage(in); return true;
    }
}

// The way back from ConvertForColumn's forms to the values fields return. It raises no error
// itself: number or date text it can't read comes back unchanged, so callers may get a string from
// such a column.
QVariant ValueFromStorage(const QVariant& stored, int type) {
    if (IsNull(stored))
        return QVariant();
    switch (type) {
    case dbBoolean: return QVariant(stored.toDouble() != 0);
    case dbByte:
    case dbInteger:
    case dbLong: {
        // Values that are already an int skip the detour through a double.
        if (stored.typeId() == QMetaType::Int)
            return stored;
        if (stored.typeId() == QMetaType::LongLong) {
            // (A whole number in range is itself; the rest are rounded through a double below.)
            const qlonglong n = *static_cast<const qlonglong*>(stored.constData());
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return QVariant(int(n));
        }
        double d = 0;
        // Text in a whole-number column is parsed and rounded, so "2.5" gives 2.
        if (stored.typeId() == QMetaType::QString && !ParseNumber(stored.toString(), &d))
            return stored;
        if (stored.typeId() != QMetaType::QString)
            d = stored.toDouble();
        return QVariant(int(BankersRound(d)));
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        // Text in these columns is returned as it is, without the parsing the whole-number types
        // try.
        if (stored.typeId() == QMetaType::QString)
            return stored;
        return QVariant(stored.toDouble());
    case dbDate: {
        if (stored.typeId() == QMetaType::QString) {
            // The quick reader handles the layer's own layout; the slower list of patterns is
            // tried only when that fails.
            QDateTime dt = ParseStoredDate(stored.toString());
            if (!dt.isValid())
                dt = ParseDate(stored.toString());
            return dt.isValid() ? QVariant(dt) : stored;
        }
        // A number in a date column is taken as days from 1899-12-30, the same reading
        // ConvertForColumn uses.
        return QVariant(FromOle(stored.toDouble()));
    }
    case dbText:
    case dbMemo:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        // Uses NumberText as the writing side does, so a stored 3.0 reads as "3" in both
        // directions.
        if (stored.typeId() == QMetaType::Double)
            return QVariant(NumberText(stored.toDouble()));
        if (stored.typeId() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(stored.toByteArray()));
        return QVariant(stored.toString());
    case dbBinary:
    case dbLongBinary:
        if (stored.typeId() == QMetaType::QByteArray)
            return stored;
        // Text becomes its UTF-8 bytes, matching what ConvertForColumn stores when given a string.
        return QVariant(stored.toString().toUtf8());
    default: return stored;
    }
}

}  // namespace dao
