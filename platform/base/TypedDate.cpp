#include "platform/base/TypedDate.h"

#include "platform/base/JpChars.h"

#include <QRegularExpression>

namespace TypedDate {

namespace {
QString Narrowed(const QString& text) {
    QString narrow;
    narrow.reserve(text.size());
    for (const QChar c : text) {
        const char32_t n = JpChars::NarrowAscii(c.unicode());
        narrow.append(n < 0x10000 ? QChar(static_cast<char16_t>(n)) : c);
    }
    return narrow;
}
}  // namespace

bool IsSeparator(QChar typed) {
    const char32_t c = JpChars::NarrowAscii(typed.unicode());
    return c == U'/' || c == U'-' || c == U'.';
}

QDate Read(const QString& text) {
    // One separator throughout; four year digits, one or two of month and day.
    static const QRegularExpression joined(QStringLiteral("^([0-9]{4})([/.-])([0-9]{1,2})\\2([0-9]{1,2})$"));
    static const QRegularExpression packed(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString t = Narrowed(text.trimmed());
    QRegularExpressionMatch m = joined.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    m = packed.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QString RefusedMessage(const QString& typed, const QDate& kept) {
    QString message = QStringLiteral("「%1」は日付になりません。").arg(typed);
    if (kept.isValid())
        message += QStringLiteral("日付は %1 のままです。").arg(kept.toString(QStringLiteral("yyyy/MM/dd")));
    return message + QStringLiteral("\r\n年、月、日を「2026/04/01」のように入力してください。");
}

}  // namespace TypedDate
