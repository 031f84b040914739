#pragma once
// Sorting a range of a 32-bit integer array in place, ascending.
#include <QList>

namespace basSortArrayLong {

// Sorts array[first..last]. An index outside the array means its own bound (so -1, -1 sorts all);
// an empty array is left alone. Every flag value sorts ascending.
void SortLongArray(QList<qint32>& array, int first, int last, int flag = 0);

}  // namespace basSortArrayLong
