#include "manageinfo/editorkit/EditorKit.h"

#include "manageinfo/state/basXMLString.h"
#include "manageinfo/state/mdlStringConv.h"
#include "platform/base/Cp932.h"

#include <QRegularExpression>

#include <cmath>

namespace DvMNINF2::EditorKit {

namespace {

// The three-then-two-then-two split of a stored boundary.
Dms SplitPlain(const QString& text) {
    Dms boxes;
    boxes.degrees = text.size() <= 2 ? text : text.left(3);
    if (text.size() > 4)
        boxes.minutes = text.mid(3, 2);
    if (text.size() > 5)
        boxes.seconds = text.mid(5, 2);
    return boxes;
}

qint64 WholeValue(const QString& text) { return qint64(std::trunc(LeadingNumber(text))); }

bool AnyEmpty(std::initializer_list<const QString*> texts) {
    for (const QString* text : texts)
        if (text->trimmed().isEmpty())
            return true;
    return false;
}

QDate& FixedToday() {
    static QDate today;
    return today;
}

}  // namespace

QDate Today() { return FixedToday().isValid() ? FixedToday() : QDate::currentDate(); }

void SetToday(const QDate& date) { FixedToday() = date; }

Dms SplitDms(const QString& stored, bool newer) {
    if (!newer)
        return SplitPlain(stored);
    if (stored == kNoArea || stored == QStringLiteral("9999999"))
        return {kNoAreaDegrees, kNoAreaMinutes, kNoAreaMinutes};
    if (stored.startsWith(QLatin1Char('-'))) {
        Dms boxes;
        boxes.degrees = stored.size() < 4 ? stored : stored.left(4);
        if (stored.size() > 5)
            boxes.minutes = stored.mid(4, 2);
        if (stored.size() > 7)
            boxes.seconds = stored.mid(6, 2);
        return boxes;
    }
    return SplitPlain(stored);
}

QString JoinDms(const Dms& boxes, bool newer) {
    const QString all = boxes.degrees + boxes.minutes + boxes.seconds;
    if (all.isEmpty())
        return QString();
    // Empty boxes count as zeros here: "000" + text, "00" + text, their last characters.
    const auto last = [](const QString& text, int n) { return (QString(n, QLatin1Char('0')) + text).right(n); };
    const QString tail = last(boxes.minutes, 2) + last(boxes.seconds, 2);
    if (newer) {
        if (all == kNoArea)
            return all;
        if (LeadingNumber(all) < 0)
            return QStringLiteral("-") + last(QString::number(std::llabs(WholeValue(boxes.degrees))), 3) + tail;
    }
    return last(boxes.degrees, 3) + tail;
}

QString ZeroPad(const QString& text, int n) {
    if (text.isEmpty())
        return QString();
    return (QString(n, QLatin1Char('0')) + text).right(n);
}

double LeadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

bool IsNumeric(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text.trimmed()).hasMatch();
}

QString FormatDegreeBox(const QString& text) {
    if (text.isEmpty())
        return text;
    const qint64 value = WholeValue(text);
    if (value == 9999)
        return text;
    const QString digits = ZeroPad(QString::number(std::llabs(value)), 3);
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString FormatMinuteBox(const QString& text) { return ZeroPad(text, 2); }

Advance AdvanceCoordinateBox(const QString& text, bool degreeBox, int threshold, int maxLength, int caret,
                             int selectedLength) {
    Advance result{false, text};
    const bool full = caret >= maxLength && text.size() - selectedLength >= maxLength;
    // Without a threshold only a full box moves on, whatever it holds.
    if (threshold <= 0) {
        result.complete = full;
        return result;
    }
    // The no-area values 9999 and 99 are being typed.
    if (degreeBox ? (text == QStringLiteral("99") || text == QStringLiteral("999")) : text == QStringLiteral("9"))
        return result;
    const qint64 value = WholeValue(text);
    result.complete = std::llabs(value) >= threshold || full;
    if (result.complete && std::llabs(value) >= 10 * threshold && value != 9 && value != 99 && value != 999 &&
        value != 9999) {
        result.text = value < 0 ? QStringLiteral("-") + text.mid(2) : text.mid(1);
    }
    return result;
}

QString CoordinateOrderCaution(const Boundary& b) {
    bool westEast = false, southNorth = false;
    if (!AnyEmpty(
            {&b.west.degrees, &b.west.minutes, &b.west.seconds, &b.east.degrees, &b.east.minutes, &b.east.seconds})) {
        const qint64 wd = WholeValue(b.west.degrees), wm = WholeValue(b.west.minutes), ws = WholeValue(b.west.seconds);
        const qint64 ed = WholeValue(b.east.degrees), em = WholeValue(b.east.minutes), es = WholeValue(b.east.seconds);
        westEast = ed < wd || (ed == wd && em < wm) || (ed == wd && em == wm && es < ws);
        if (ed < 0 && wd > 0)
            westEast = false;
    }
    if (!AnyEmpty({&b.north.degrees, &b.north.minutes, &b.north.seconds, &b.south.degrees, &b.south.minutes,
                   &b.south.seconds})) {
        const qint64 nd = WholeValue(b.north.degrees), nm = WholeValue(b.north.minutes),
                     ns = WholeValue(b.north.seconds);
        const qint64 sd = WholeValue(b.south.degrees), sm = WholeValue(b.south.minutes),
                     ss = WholeValue(b.south.seconds);
        southNorth = nd < sd || (nd == sd && nm < sm) || (nd == sd && nm == sm && ns < ss);
    }
    if (westEast && southNorth)
        return QStringLiteral("※西側経度が東側経度より、南側緯度が北側緯度より大きくなっています。");
    if (westEast)
        return QStringLiteral("※西側経度が東側経度より大きくなっています。");
    if (southNorth)
        return QStringLiteral("※南側緯度が北側緯度より大きくなっています。");
    return QString();
}

int IsOverLimit(const QString& text, double limit, double sentinel) {
    if (!IsNumeric(text))
        return 0;
    const double value = text.trimmed().toDouble();
    return value > limit && value != sentinel ? 2 : 1;
}

QString AbsNumberText(const QString& text) {
    if (!IsNumeric(text))
        return QString();
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    return digits;
}

QString CoordinateRangeWarning(const Boundary& b) {
    struct Side {
        const Dms* boxes;
        const char* name;
        int degreeLimit;
    };
    const Side sides[] = {
        {&b.west, "西経", 180}, {&b.east, "東経", 180}, {&b.north, "北緯", 90}, {&b.south, "南緯", 90}};
    QString lines;
    for (const Side& side : sides) {
        const QString name = QString::fromUtf8(side.name);
        if (IsOverLimit(AbsNumberText(side.boxes->degrees), side.degreeLimit, 9999) == 2)
            lines += QStringLiteral("・%1(度)が %2 度を超えています。\r\n").arg(name).arg(side.degreeLimit);
        if (IsOverLimit(side.boxes->minutes, 60, 99) == 2)
            lines += QStringLiteral("・%1(分)が 60 分を超えています。\r\n").arg(name);
        if (IsOverLimit(side.boxes->seconds, 60, 99) == 2)
            lines += QStringLiteral("・%1(秒)が 60 秒を超えています。\r\n").arg(name);
    }
    if (lines.isEmpty())
        return QString();
    return lines + QStringLiteral("\r\nこのまま保存してよろしいですか?\r\n");
}

int IsBeyondLimit(const QString& text, double limit, bool below) {
    if (!IsNumeric(text))
        return 0;
    const double value = text.trimmed().toDouble();
    return (below ? value < limit : value > limit) ? 2 : 1;
}

QString OlderCoordinateRangeWarning(const Boundary& b) {
    struct Side {
        const Dms* boxes;
        const char* name;
        int degreeLimit;
    };
    const Side sides[] = {
        {&b.west, "西経", 180}, {&b.east, "東経", 180}, {&b.north, "北緯", 90}, {&b.south, "南緯", 90}};
    QString lines;
    for (const Side& side : sides) {
        const QString name = QString::fromUtf8(side.name);
        if (IsBeyondLimit(side.boxes->degrees, 0, true) == 2)
            lines += QStringLiteral("・%1(度)が 0 度を下回っています。\r\n").arg(name);
        if (IsBeyondLimit(side.boxes->degrees, side.degreeLimit, false) == 2)
            lines += QStringLiteral("・%1(度)が %2 度を超えています。\r\n").arg(name).arg(side.degreeLimit);
        if (IsBeyondLimit(side.boxes->minutes, 60, false) == 2)
            lines += QStringLiteral("・%1(分)が 60 分を超えています。\r\n").arg(name);
        if (IsBeyondLimit(side.boxes->seconds, 60, false) == 2)
            lines += QStringLiteral("・%1(秒)が 60 秒を超えています。\r\n").arg(name);
    }
    if (lines.isEmpty())
        return QString();
    return lines + QStringLiteral("\r\nこのまま保存してよろしいですか?\r\n");
}

bool AdvanceInputBox(const QString& text, int threshold, int maxLength, int caret, int selectedLength) {
    if (threshold > 0 && WholeValue(text) >= threshold)
        return true;
    return caret >= maxLength && text.size() - selectedLength >= maxLength;
}

bool StartsGridEdit(int keyCode, int shift) {
    if (keyCode == 16 || keyCode == 17 || keyCode == 18)
        return false;
    if (shift & 1)
        return true;
    return !(keyCode == 27 || keyCode == 144 || (keyCode >= 1 && keyCode <= 47) || (keyCode >= 112 && keyCode <= 127));
}

QStringList ReserveLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString JoinReserveLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void AcceptDigitKey(int& keyAscii) {
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 13 || keyAscii == 8)
        return;
    keyAscii = 0;
}

void LimitKeyBytes(const QString& text, int maxBytes, int& keyAscii) {
    if (keyAscii == 8 || keyAscii == 0 || maxBytes <= 0)
        return;
    if (Cp932::ByteLength(text + QChar(keyAscii)) > maxBytes)
        keyAscii = 0;
}

QString ConvertByRules(const QList<ItemRule>& rules, const QString& text, int itemId, bool* changed) {
    if (changed)
        *changed = false;
    for (const ItemRule& rule : rules) {
        if (rule.itemId != itemId)
            continue;
        const QString converted = mdlStringConv::ConvertString(text, rule.charClass, rule.maxBytes, 0, false);
        if (changed)
            *changed = !mdlStringConv::GetLastDescription().isEmpty();
        return converted;
    }
    return text;
}

QString FormatSignedPart(const QString& text, int n) {
    if (text.isEmpty() || n <= 0)
        return text;
    const qint64 value = WholeValue(text);
    const int width = value < 0 ? n - 1 : n;
    const QString digits = basXMLString::CorrectString(QString::number(std::llabs(value)), 1, width);
    const QString padded = (QString(width, QLatin1Char('0')) + digits).right(width);
    return value < 0 ? QStringLiteral("-") + padded : padded;
}

QString StationCellText(const QString& number, const QString& plus, int numberWidth) {
    if (number.isEmpty() && plus.isEmpty())
        return QString();
    // "0000" of a negative number gives "-" and one digit less, as the number format did.
    const auto part = [](const QString& text, int width) {
        const qint64 value = WholeValue(text);
        const QString digits = QString::number(std::llabs(value));
        return value < 0 ? QStringLiteral("-") + digits.rightJustified(width - 1, QLatin1Char('0'))
                         : digits.rightJustified(width, QLatin1Char('0'));
    };
    return part(number, numberWidth) + QLatin1Char('+') + part(plus, 3);
}

bool ParseStationCell(const QString& text, int numberWidth, QString& number, QString& plus) {
    if (text.size() <= numberWidth + 3)
        return false;
    const qsizetype sign = text.indexOf(QLatin1Char('+'));
    const QString before = sign < 0 ? text : text.left(sign);
    number = before.right(numberWidth).trimmed();
    plus = text.right(3).trimmed();
    return true;
}

QString LRCodeName(const QString& code) {
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("01"), QStringLiteral("左岸")},   {QStringLiteral("02"), QStringLiteral("右岸")},
        {QStringLiteral("03"), QStringLiteral("中州")},   {QStringLiteral("10"), QStringLiteral("上り線")},
        {QStringLiteral("20"), QStringLiteral("下り線")}, {QStringLiteral("30"), QStringLiteral("上下線共通")},
        {QStringLiteral("00"), QStringLiteral("不明")},   {QStringLiteral("99"), QStringLiteral("その他")},
    };
    const QString formatted = TwoDigits(code);
    for (const auto& entry : names)
        if (entry.first == formatted)
            return entry.second;
    return QString();
}

QString TwoDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(text).hasMatch())
        return text;
    return text.size() < 2 ? QStringLiteral("0") + text : text;
}

}  // namespace DvMNINF2::EditorKit
