#include "xmltools/export/mdlKanriGrid.h"

#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "common/mdlRegConst.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QRegularExpression>

#include <cmath>

namespace DvXMLD2::mdlKanriGrid {

namespace {

// A number is blanks, a sign, digits and at most one point.
bool ParseNumber(const QString& text, bool& negative, QString& whole, QString& fraction) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = number.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    negative = m.captured(1) == QLatin1String("-");
    whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    fraction = m.captured(3);
    return true;
}

// The number with exactly places decimals, rounded half away from zero.
QString FormatNumber(const QString& text, int places) {
    bool negative = false;
    QString whole, fraction;
    if (!ParseNumber(text, negative, whole, fraction))
        return text;
    QString digits = whole + fraction.leftJustified(places, QLatin1Char('0'), true);
    if (fraction.size() > places && fraction.at(places) >= QLatin1Char('5')) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    QString integer = digits.left(digits.size() - places);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString result = places > 0 ? integer + QLatin1Char('.') + digits.right(places) : integer;
    bool zero = true;
    for (const QChar c : result)
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    return (negative && !zero ? QStringLiteral("-") : QString()) + result;
}

QString Pad(const QString& text, int bytes, bool right) {
    const int missing = bytes - Cp932::ByteLength(text);
    if (missing <= 0)
        return text;
    return right ? QString(missing, QLatin1Char(' ')) + text : text + QString(missing, QLatin1Char(' '));
}

bool AllBlanks(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

qint32 Option(const char* name, qint32 fallback) {
    const QVariant v = mdlRegConst::GetConstValue(QStringLiteral("Options"), QLatin1String(name), fallback);
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint32>(d) : 0;
}

}  // namespace

void Grid::Clear() {
    for (int r = 1; r < 50; ++r)
        for (int c = 1; c < 10; ++c)
            Cells[r][c].clear();
}

bool IsBlankValueText(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            return false;
    return true;
}

qint32 CountDecimalPlaces(const QString& text) {
    bool negative = false;
    QString whole, fraction;
    if (!ParseNumber(text, negative, whole, fraction))
        return -1;
    const double x = std::fabs((whole + QLatin1Char('.') + fraction).toDouble());
    qint32 count = 0;
    for (int i = 1; i <= 9; ++i) {
        const double scaled = x * std::pow(10.0, i);
        if (scaled > 2147483647.0)
            break;
        const double rounded = std::nearbyint(scaled);
        if (std::fmod(rounded, 10.0) != 0.0)
            count = i;
    }
    return count;
}

QString GetTableText(dao::Database& db, qint32 tableId, Grid& grid) {
    const qint32 style = Option("KanriValueStyle", 2);
    grid.Clear();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfoTableRow WHERE kanriid = ? ORDER BY id"),
                                         {tableId}, dao::dbOpenSnapshot);
    Err::Clear();  // a photo database without the table has no management values: the text is empty
    for (int row = 1; rs && !rs.Eof() && row < 50; rs.MoveNext(), ++row) {
        const QString item = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Komoku")));
        const QString design = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Sekkei")));
        const QString measured = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Jissoku")));
        grid.Cells[row][1] = item;
        const bool measuredFirst = style == 2 || style == 3;
        grid.Cells[row][2] = measuredFirst ? measured : design;
        grid.Cells[row][3] = measuredFirst ? design : measured;
    }
    Err::Clear();  // a value that cannot be read is empty, as a Null is
    return FormatTableText(&grid);
}

QString FormatTableText(const Grid* grid) {
    if (!grid)
        return QString();
    const qint32 style = Option("KanriValueStyle", 2);
    const qint32 placesOption = Option("KanriValuePlace", -3);
    const bool title = Option("KanriColTitle", 0) != 0;
    const bool noParentheses = Option("KanriNoParentheses", 0) != 0;
    const int first = title ? 0 : 1;
    QString separator = title ? (noParentheses ? QStringLiteral("   ") : QStringLiteral("=()"))
                              : (noParentheses ? QStringLiteral("     ") : QStringLiteral(" = ()"));
    const QString open = separator.mid(separator.size() - 2, 1), close = separator.right(1);
    const QString lead = separator.left(separator.size() - 2);

    int places = 0;
    if (placesOption == 2147483647) {
        for (int r = 1; r < 50; ++r)
            for (int c = 2; c <= 3; ++c)
                places = qMax(places, CountDecimalPlaces(grid->Cells[r][c]));
    } else if (placesOption < 0) {
        for (int r = 1; r < 50 && places == 0; ++r)
            if (CountDecimalPlaces(grid->Cells[r][2]) > 0 || CountDecimalPlaces(grid->Cells[r][3]) > 0)
                places = -placesOption;
    } else {
        places = placesOption;
    }
    places = places < 1 ? 0 : qMin(places, 9);

    QString values[50][4];
    int wi = 0, w2 = 0, w3 = 0;
    for (int r = first; r < 50; ++r) {
        values[r][1] = grid->Cells[r][1];
        for (int c = 2; c <= 3; ++c)
            values[r][c] = FormatNumber(grid->Cells[r][c], places);
        wi = qMax(wi, Cp932::ByteLength(values[r][1]));
        w2 = qMax(w2, Cp932::ByteLength(values[r][2]));
        w3 = qMax(w3, Cp932::ByteLength(values[r][3]));
    }
    QStringList lines;
    for (int r = first; r < 50; ++r) {
        const QString t2 = values[r][2].isEmpty() ? QString(w2, QLatin1Char(' ')) : Pad(values[r][2], w2, true);
        const QString t3 = values[r][3].isEmpty() ? QString() : Pad(values[r][3], w3, true);
        if (values[r][1].isEmpty() && AllBlanks(t2) && AllBlanks(t3))
            continue;
        const QString item = Pad(values[r][1], wi, false);
        QString line;
        if (style == 0 || style == 2) {
            line = t3.isEmpty() ? item + lead + t2 : item + lead + t2 + open + t3 + close;
        } else {
            if (t2.isEmpty())
                line = item + lead;
            else if (AllBlanks(t2))
                line = item + lead + QLatin1Char(' ') + t2 + QLatin1Char(' ');
            else
                line = item + lead + open + t2 + close;
            line += t3;
        }
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString ManagedValue(dao::Database& db, const QString& value, qint32 tableId, Grid& grid) {
    if (tableId == 0 || !IsBlankValueText(value) || Option("KanriTableUseXML", 1) == 0)
        return value;
    return GetTableText(db, tableId, grid);
}

}  // namespace DvXMLD2::mdlKanriGrid
