#include "platform/ui/DatePicker.h"

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
}

QDate DatePicker::ParseStored(const QString& stored) {
    if (stored.size() != 8)
        return QDate();
    for (const QChar ch : stored)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QDate();
    return QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
}

void DatePicker::SetStoredValue(const QString& stored) {
    const QDate value = ParseStored(stored);
    setDate(value.isValid() ? value : QDate::currentDate());
}
