#pragma once
// Conversion of an eight-digit date into the hyphenated form of the delivery XML files.
#include <QString>

namespace DvDCD2::mdlChangeDate {

// "20040612" -> "2004-06-12"; any text that is not exactly eight digits comes back unchanged.
QString ToHyphenDate(const QString& text);

}  // namespace DvDCD2::mdlChangeDate
