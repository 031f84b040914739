/*
 * Checks for eight ASCII digits, then cuts by position; month and day ranges are not tested, so
 * "20041399" becomes "2004-13-99".
 */
#include "datacheck/engine/mdlChangeDate.h"

namespace DvDCD2::mdlChangeDate {

QString ToHyphenDate(const QString& text) {
    if (text.size() != 8)
        return text;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return text;
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

}  // namespace DvDCD2::mdlChangeDate
