#pragma once
// Splitting a text at a delimiter.
#include <QStringList>

namespace basMultiString {

// The pieces between the delimiters, in order (index 0 to the number of delimiters); adjacent
// delimiters give empty pieces, the empty text one empty piece. Letter case counts. An empty
// delimiter gives the whole text as the one piece.
QStringList SplitText(const QString& text, const QString& delimiter);

}  // namespace basMultiString
