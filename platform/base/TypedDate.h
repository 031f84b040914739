#pragma once
// A date as a user types it into a date field, in the forms the fields show: year, month and day
// joined by "/", "-" or "." with or without leading zeros ("2026/04/01", "2026/4/1", "2026-04-01"),
// or eight digits ("20260401"). Full-width digits and separators count as half-width ones.
#include <QChar>
#include <QDate>
#include <QString>

namespace TypedDate {

// The date the text names; invalid for any other text and for a day the calendar lacks (2026/02/30).
QDate Read(const QString& text);
// True for a character that separates the year, month and day of a typed date.
bool IsSeparator(QChar typed);
// The message for a typed text that is no date; with the date the field keeps instead, when it keeps one.
QString RefusedMessage(const QString& typed, const QDate& kept = QDate());

}  // namespace TypedDate
