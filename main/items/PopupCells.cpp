#include "main/items/PopupCells.h"

#include "main/items/mdlRuleCommon.h"
#include "platform/base/TypedDate.h"

#include <QDate>
#include <QRegularExpression>

namespace DvD20::PopupCells {

namespace {
QChar fold(QChar c) {
    const ushort u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        c = QChar(u - 0xFEE0);
    return c.toCaseFolded();
}
QString conv(const QString& text, qint32 charClass) { return mdlRuleCommon::Convert(text, charClass); }
QString padLeft(const QString& text, int n) { return mdlRuleCommon::Pad(text, n); }
QString right(const QString& text, int n) { return n <= 0 ? QString() : text.right(n); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

struct StoredAngle {
    QString degrees, minutes, seconds, fraction;
};

// A cell that holds an angle as it is stored, without its units: the degree digits, two of minutes,
// two of seconds and, after a point, the fraction of a second ("0363015", "1354958.2000"). Read by
// position, so that minutes and seconds are not lost to the degrees (the pop-up showed "036 度" only).
bool ReadStoredAngle(const QString& cellText, int degreeDigits, StoredAngle& angle) {
    static const QRegularExpression stored(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = stored.match(cellText.trimmed());
    if (!match.hasMatch())
        return false;
    const QString sign = match.captured(1);
    const QString digits = match.captured(2);
    // The last four digits are minutes and seconds; the degrees before them fit the degree box (a
    // sign takes one of its places), leading zeros beyond it dropped ("0353000" in a two-digit box).
    if (digits.size() < 6)
        return false;
    QString degrees = digits.left(digits.size() - 4);
    const int room = degreeDigits - int(sign.size());
    while (degrees.size() > room && degrees.startsWith(QLatin1Char('0')))
        degrees.remove(0, 1);
    if (room <= 0 || degrees.isEmpty() || degrees.size() > room)
        return false;
    angle.degrees = sign + conv(degrees, 7);
    angle.minutes = conv(digits.mid(digits.size() - 4, 2), 7);
    angle.seconds = conv(digits.right(2), 7);
    angle.fraction = conv(match.captured(3), 7).left(4);
    return true;
}
}  // namespace

int FindMarker(const QString& text, const QString& marker, int from) {
    if (marker.isEmpty())
        return -1;
    for (int i = qMax(0, from); i + marker.size() <= text.size(); ++i) {
        bool same = true;
        for (int k = 0; k < marker.size() && same; ++k)
            same = fold(text.at(i + k)) == fold(marker.at(k));
        if (same)
            return i;
    }
    return -1;
}

QPair<QString, QString> SplitAt(const QString& text, const QString& marker) {
    const int at = FindMarker(text, marker);
    if (at < 0)
        return {text.trimmed(), QString()};
    return {text.left(at).trimmed(), text.mid(at + marker.size()).trimmed()};
}

Settings SettingsFor(qint32 editKind) {
    Settings s;
    const quint32 code = static_cast<quint32>(editKind);
    auto decimal = [&](int l1, int l2, const char* unit, bool sign = false) {
        s.editor = Editor::Decimal;
        s.len1 = l1;
        s.len2 = l2;
        s.unit = QString::fromUtf8(unit);
        s.sign = sign;
    };
    switch (code) {
    case 0x80000001: s.editor = Editor::Calendar; break;
    case 0x80000002: s = {Editor::Sokuten, 4, 3, QString(), false}; break;
    case 0x80000003: s = {Editor::Sokuten, 3, 3, QString(), false}; break;
    case 0x80000004: s = {Editor::Coordinate, 3, 2, QString(), false}; break;
    case 0x8000000C: s = {Editor::Coordinate, 4, 2, QString(), false}; break;
    case 0x80000005: s.editor = Editor::FileName; break;
    case 0x80001001: decimal(4, 2, "m"); break;
    case 0x80001002: decimal(3, 2, "m"); break;
    case 0x80001003: decimal(7, 2, "m"); break;
    case 0x80001004: decimal(3, 3, "mm"); break;
    case 0x80001005: decimal(3, 2, "度"); break;
    case 0x80001006: decimal(2, 2, "度"); break;
    case 0x80001007: decimal(1, 3, "g/cm3"); break;
    case 0x80001008: decimal(3, 1, "%"); break;
    case 0x80001009: decimal(2, 3, ""); break;
    case 0x8000100A: decimal(3, 1, ""); break;
    case 0x8000100B: decimal(4, 1, ""); break;
    // One integer digit and three decimals, so that the value fits the 5 bytes of its rule rows.
    case 0x8000100C: decimal(1, 3, ""); break;
    case 0x8000100D: decimal(4, 1, "kN/㎡"); break;
    case 0x8000100E: decimal(2, 3, "%", true); break;
    case 0x8000100F: s = {Editor::DecimalNP, 4, 1, QStringLiteral("%"), false}; break;
    case 0x80001010: s = {Editor::DecimalNP, 4, 1, QString(), false}; break;
    case 0x80001011: s = {Editor::Integer, 5, 0, QStringLiteral("cm2/d"), false}; break;
    case 0x80001012: s = {Editor::Integer, 2, 0, QStringLiteral("回/層"), false}; break;
    case 0x80001013: s = {Editor::Integer, 2, 0, QStringLiteral("％"), false}; break;
    case 0x80001014: s.editor = Editor::FolderName; break;
    case 0x80001015: s = {Editor::Coordinate2, 3, 2, QString(), false}; break;
    case 0x80001016: s = {Editor::Coordinate2, 2, 2, QString(), false}; break;
    case 0x80001017: s = {Editor::Time, 2, 2, QString(), false}; break;
    default: break;
    }
    return s;
}

QString EditorName(Editor editor) {
    switch (editor) {
    case Editor::Calendar: return QStringLiteral("frmInputCalender");
    case Editor::Time: return QStringLiteral("frmInputTime");
    case Editor::Integer: return QStringLiteral("frmInputInteger");
    case Editor::Decimal: return QStringLiteral("frmInputDecimal");
    case Editor::DecimalNP: return QStringLiteral("frmInputDecimalNP");
    case Editor::Sokuten: return QStringLiteral("frmInputSokuten");
    case Editor::Coordinate: return QStringLiteral("frmInputCoordinate");
    case Editor::Coordinate2: return QStringLiteral("frmInputCoordinate2");
    case Editor::FolderName: return QStringLiteral("frmInputFolderName");
    case Editor::FileName: return QStringLiteral("frmDrawFileName");
    case Editor::None: break;
    }
    return QString();
}

Inputs PrepareInputs(qint32 editKind, const QString& cellText, const QString& fileExt, const QString& number) {
    const Settings s = SettingsFor(editKind);
    Inputs in;
    auto add = [&](const char* name, const QString& value) { in.append({QString::fromLatin1(name), value}); };
    switch (s.editor) {
    case Editor::Calendar: {
        const QDate d = TypedDate::Read(cellText);
        add("Value", (d.isValid() ? d : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")));
        break;
    }
    case Editor::Sokuten: {
        const auto [a, b] = SplitAt(cellText, QStringLiteral("＋"));
        add("Palam1Len", QString::number(s.len1));
        add("Palam2Len", QString::number(s.len2));
        add("Palam1", conv(a, 7).left(s.len1));
        add("Palam2", conv(b, 7).left(s.len2));
        break;
    }
    case Editor::Coordinate:
    case Editor::Coordinate2: {
        StoredAngle stored;
        if (ReadStoredAngle(cellText, s.len1, stored)) {
            add("DegreesLen", QString::number(s.len1));
            add("Degrees", stored.degrees);
            add("Minutes", stored.minutes);
            add("Seconds", stored.seconds);
            if (s.editor == Editor::Coordinate2)
                add("SecondsDec", stored.fraction);
            break;
        }
        const auto [d, rest] = SplitAt(cellText, QStringLiteral("度"));
        const auto [m, afterMinutes] = SplitAt(rest, QStringLiteral("分"));
        add("DegreesLen", QString::number(s.len1));
        add("Degrees", conv(d, 7).left(s.len1));
        add("Minutes", conv(m, 7).left(2));
        if (s.editor == Editor::Coordinate) {
            add("Seconds", conv(afterMinutes, 7).left(2));
        } else {
            const auto [sec, dec] = SplitAt(afterMinutes, QStringLiteral("."));
            add("Seconds", conv(sec, 7).left(2));
            add("SecondsDec", conv(dec, 7).left(4));
        }
        break;
    }
    case Editor::FileName:
        add("FileExt", fileExt);
        add("Number", number);
        add("FileName", cellText);
        add("FolderType", QStringLiteral("0"));
        break;
    case Editor::Decimal: {
        const QString t = mdlRuleCommon::RemoveUnit(cellText);
        QString a, b;
        // A text without a point opens both boxes empty.
        if (FindMarker(t, QStringLiteral(".")) >= 0) {
            a = SplitAt(t, QStringLiteral(".")).first;
            b = SplitAt(t, QStringLiteral(".")).second;
        }
        add("Palam1Len", QString::number(s.len1));
        add("Palam2Len", QString::number(s.len2));
        add("Unit", s.unit);
        add("Sign", flag(s.sign));
        add("Palam1", conv(a, s.sign ? 16 : 7).left(s.len1));
        add("Palam2", conv(b, 7).left(s.len2));
        break;
    }
    case Editor::DecimalNP: {
        const QString t = mdlRuleCommon::RemoveUnit(cellText);
        if (t.trimmed() == QLatin1String("-1")) {
            add("Palam1", QString());
            add("Palam2", QString());
            add("NP", flag(true));
        } else {
            QString a, b;
            if (FindMarker(t, QStringLiteral(".")) >= 0) {
                a = SplitAt(t, QStringLiteral(".")).first;
                b = SplitAt(t, QStringLiteral(".")).second;
            }
            add("Palam1", conv(a, 7).left(4));
            add("Palam2", conv(b, 7).left(1));
            add("NP", flag(false));
        }
        add("Palam1Len", QString::number(s.len1));
        add("Palam2Len", QString::number(s.len2));
        add("Unit", s.unit);
        break;
    }
    case Editor::Integer: {
        const QString t = mdlRuleCommon::RemoveUnit(cellText);
        add("PalamLen", QString::number(s.len1));
        add("Palam", conv(t.trimmed(), 7).left(s.len1));
        add("Unit", s.unit);
        break;
    }
    case Editor::Time: {
        const auto [h, m] = SplitAt(cellText, QStringLiteral(":"));
        add("Palam1Len", QStringLiteral("2"));
        add("Palam2Len", QStringLiteral("2"));
        add("Palam1", conv(h, 7).left(2));
        add("Palam2", conv(m, 7).left(2));
        break;
    }
    case Editor::FolderName:
    case Editor::None: break;
    }
    return in;
}

QString JoinParts(qint32 editKind, const QStringList& parts) {
    const Settings s = SettingsFor(editKind);
    auto part = [&](int i) { return parts.value(i); };
    auto allEmpty = [&] {
        for (const QString& p : parts)
            if (!p.isEmpty())
                return false;
        return true;
    };
    switch (s.editor) {
    case Editor::Calendar: return part(0);
    case Editor::Sokuten: return allEmpty() ? QString() : padLeft(part(0), s.len1) + padLeft(part(1), s.len2);
    case Editor::Coordinate: return allEmpty() ? QString() : part(0) + part(1) + part(2);
    case Editor::Coordinate2:
        return allEmpty() ? QString()
                          : padLeft(part(0), s.len1) + padLeft(part(1), 2) + padLeft(part(2), 2) + QLatin1Char('.') +
                                padLeft(part(3), 4);
    case Editor::Decimal:
        return allEmpty() ? QString() : right(part(0), s.len1) + QLatin1Char('.') + right(part(1), s.len2);
    case Editor::DecimalNP:
        if (part(0) == QLatin1String("-1") && part(1).isEmpty())
            return QStringLiteral("-1");
        return allEmpty() ? QString() : right(part(0), s.len1) + QLatin1Char('.') + right(part(1), s.len2);
    case Editor::Integer: return part(0).isEmpty() ? QString() : right(part(0), s.len1);
    case Editor::Time: return allEmpty() ? QString() : padLeft(part(0), 2) + QLatin1Char(':') + padLeft(part(1), 2);
    case Editor::FolderName: return part(0);
    case Editor::FileName: return part(0);
    case Editor::None: break;
    }
    return QString();
}

bool IsListDialogKind(qint32 editKind) {
    const quint32 code = static_cast<quint32>(editKind);
    return code >= 0x80000009u && code <= 0x8000000Bu;
}

bool IsDateKind(qint32 editKind) { return SettingsFor(editKind).editor == Editor::Calendar; }

bool ReadTypedDate(const QString& text, QString* cellText) {
    if (text.trimmed().isEmpty()) {
        *cellText = QString();
        return true;
    }
    const QDate date = TypedDate::Read(text);
    if (!date.isValid())
        return false;
    *cellText = date.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

bool IsAngleKind(qint32 editKind) {
    const Editor editor = SettingsFor(editKind).editor;
    return editor == Editor::Coordinate || editor == Editor::Coordinate2;
}

namespace {
bool allDigits(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
}  // namespace

bool ReadTypedAngle(qint32 editKind, const QString& text, QStringList* parts) {
    const Settings s = SettingsFor(editKind);
    if (!IsAngleKind(editKind))
        return false;
    const bool withFraction = s.editor == Editor::Coordinate2;
    // Room for a sign: the kind whose degrees take four characters.
    const bool signAllowed = s.editor == Editor::Coordinate && s.len1 == 4;
    const int degreeDigits = signAllowed ? 3 : s.len1;

    // Full-width digits and signs count as their half-width forms; the markers of the shown form
    // separate like blanks.
    QString t;
    for (QChar c : text) {
        const QChar f = fold(c);
        if (f == QChar(0x5EA6) || f == QChar(0x5206) || f == QChar(0x79D2) || f == QChar(0x00B0) ||
            f == QLatin1Char('\'') || f == QLatin1Char('"') || f == QChar(0x2032) || f == QChar(0x2033) ||
            f == QChar(0x2212) || f.isSpace())  // 度 分 秒 ° ' " ′ ″
            t += f == QChar(0x2212) ? QLatin1Char('-') : QLatin1Char(' ');
        else
            t += f;
    }
    const QStringList tokens = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    if (tokens.isEmpty()) {
        *parts = withFraction ? QStringList{QString(), QString(), QString(), QString()}
                              : QStringList{QString(), QString(), QString()};
        return true;
    }

    QString degrees, minutes, seconds, fraction;
    bool negative = false;
    if (tokens.size() == 1) {
        // The packed form: degrees, two minute and two second digits, then the fraction.
        QString packed = tokens[0];
        if (packed.startsWith(QLatin1Char('-'))) {
            negative = true;
            packed = packed.mid(1);
        }
        const int point = packed.indexOf(QLatin1Char('.'));
        const QString whole = point < 0 ? packed : packed.left(point);
        fraction = point < 0 ? QString() : packed.mid(point + 1);
        if (whole.size() != degreeDigits + 4 || !allDigits(whole))
            return false;
        if (point >= 0 && (!withFraction || fraction.isEmpty()))
            return false;
        degrees = whole.left(degreeDigits);
        minutes = whole.mid(degreeDigits, 2);
        seconds = whole.mid(degreeDigits + 2, 2);
    } else if (tokens.size() <= 3) {
        degrees = tokens[0];
        if (degrees.startsWith(QLatin1Char('-'))) {
            negative = true;
            degrees = degrees.mid(1);
        }
        minutes = tokens[1];
        seconds = tokens.value(2, QStringLiteral("0"));
        const int point = seconds.indexOf(QLatin1Char('.'));
        if (point >= 0) {
            if (!withFraction)
                return false;
            fraction = seconds.mid(point + 1);
            seconds = seconds.left(point);
            if (fraction.isEmpty())
                return false;
        }
        if (degrees.isEmpty() || degrees.size() > degreeDigits || minutes.size() > 2 || seconds.isEmpty() ||
            seconds.size() > 2)
            return false;
    } else {
        return false;
    }
    if (!allDigits(degrees) || !allDigits(minutes) || !allDigits(seconds) || !allDigits(fraction) ||
        fraction.size() > 4 || (negative && !signAllowed))
        return false;
    out << (negative ? QStringLiteral("-") : QString()) + padLeft(degrees, degreeDigits) << padLeft(minutes, 2)
        << padLeft(seconds, 2);
    if (withFraction)
        out << (fraction.isEmpty() ? QString() : (fraction + QStringLiteral("0000")).left(4));
    *parts = out;
    return true;
}

QString TypedAngleMessage(qint32 editKind) {
    const Settings s = SettingsFor(editKind);
    QString packed;
    if (s.editor == Editor::Coordinate2)
        packed = s.len1 == 2 ? QStringLiteral("362015.2000") : QStringLiteral("0362015.2000");
    else
        packed = s.len1 == 4 ? QStringLiteral("0362015 (南緯・西経は -0362015)") : QStringLiteral("0362015");
    const QString example = s.editor == Editor::Coordinate2 ? QStringLiteral("36 20 15.2") : QStringLiteral("36 20 15");
    return QStringLiteral("入力された値を度分秒として読み取れません。") + QLatin1Char('\n') +
           QStringLiteral("度、分、秒を空白で区切るか (例: ") + example + QStringLiteral(")、") + packed +
           QStringLiteral(" の形で入力して下さい。");
}

}  // namespace DvD20::PopupCells
