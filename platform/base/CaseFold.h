#pragma once
// Texts compared without regard to case, prepared once: two texts are equal without regard to case
// exactly when their folded forms are equal, and QString::compare without regard to case orders
// them as their folded forms order with operator<.
#include <QString>

namespace CaseFold {

QString Folded(const QString& text);

// The same as text.toCaseFolded(); a text of ASCII only (a path, a key) is folded without the
// character tables.
QString ToCaseFolded(const QString& text);

}  // namespace CaseFold
