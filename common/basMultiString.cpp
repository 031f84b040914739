/*
 * Splits text with QString::split, but handles an empty delimiter itself, since Qt would cut
 * between the characters.
 */
#include "common/basMultiString.h"

namespace basMultiString {

QStringList SplitText(const QString& text, const QString& delimiter) {
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

}  // namespace basMultiString
