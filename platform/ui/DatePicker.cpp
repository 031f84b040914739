#include "platform/ui/DatePicker.h"

#include <QKeyEvent>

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

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool digit = text.size() == 1 && text[0].isDigit() && !(event->modifiers() & ~Qt::KeypadModifier);
    if (!digit) {
        typing_ = NoSection;
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The first digit into a part replaces the whole part; the spin box alone would refuse a digit
    // after a full year or insert it beside the old one.
    const Section section = currentSection();
    if (typing_ != section)
        setSelectedSection(section);
    QDateEdit::keyPressEvent(event);
    // A full part moves on by itself (and the last one starts afresh): the next digit starts a part.
    const int width = section == YearSection ? 4 : 2;
    typing_ = currentSection() == section && sectionText(section).size() < width ? section : NoSection;
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    typing_ = NoSection;
    QDateEdit::focusInEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
    typing_ = NoSection;
    QDateEdit::mousePressEvent(event);
}
