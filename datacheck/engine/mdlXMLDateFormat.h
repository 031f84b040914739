#pragma once
// Form tests of the dates in delivery XML files (only the form is tested, not the calendar).
#include <QString>

namespace DvDCD2::mdlXMLDateFormat {

bool IsYear(const QString& text);         // [12]###
bool IsCompactDate(const QString& text);  // [12]###[01]#[0123]#
bool IsHyphenDate(const QString& text);   // [12]###-[01]#-[0123]#

}  // namespace DvDCD2::mdlXMLDateFormat
