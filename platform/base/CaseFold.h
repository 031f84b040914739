#pragma once
// Texts compared without regard to case, prepared once: two texts are equal without regard to case
// exactly when their folded forms are equal, and QString::compare without regard to case orders
// them as their folded forms order with operator<.
#include <QString>

namespace CaseFold {

QString Folded(const QString& text);

}  // namespace CaseFold
