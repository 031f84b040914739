#pragma once
// What the two registration-file readers share. A registration file comes from outside: it is decoded
// as CP932 (an undefined byte becomes U+FFFD), its lines end at CR LF only (a lone CR or LF stays in
// the value, so later lines and fields keep their places), and a file above kMaxBytes is refused
// before it is read. Dates are "yyyymmdd".
#include <QString>
#include <QStringList>

namespace DvMNINF2::RegistrationFile {

inline constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// The file's lines. False with the error pending (53 missing, 7 too large, 75 unreadable).
bool ReadLines(const QString& path, QStringList& lines);
// The text between the (n-1)-th and the n-th comma (n from 1), taken only when it is not empty and a
// comma follows it; else "".
QString Field(const QStringList& fields, int n);
// "yyyymmdd" as "yyyy/MM/dd". False with error 13 pending when a part is not all digits; "" when the
// parts are numbers that make no calendar date.
bool DateText(const QString& text, QString& result);

}  // namespace DvMNINF2::RegistrationFile
