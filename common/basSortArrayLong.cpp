#include "common/basSortArrayLong.h"

#include <algorithm>

namespace basSortArrayLong {

void SortLongArray(QList<qint32>& array, int first, int last, int flag) {
    Q_UNUSED(flag);
    const int upper = static_cast<int>(array.size()) - 1;
    if (upper < 0)
        return;
    if (first < 0 || first > upper)
        first = 0;
    if (last < 0 || last > upper)
        last = upper;
    if (first >= last)
        return;
    std::sort(array.begin() + first, array.begin() + last + 1);
}

}  // namespace basSortArrayLong
