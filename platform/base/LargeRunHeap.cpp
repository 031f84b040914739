#include "platform/base/LargeRunHeap.h"

#include <malloc.h>

namespace LargeRunHeap {

void Apply() {
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_TOP_PAD, kTopPadBytes);
}

QByteArray Tunables() {
    return "glibc.malloc.mmap_threshold=" + QByteArray::number(kMmapThresholdBytes) +
           ":glibc.malloc.trim_threshold=" + QByteArray::number(kTrimThresholdBytes) +
           ":glibc.malloc.top_pad=" + QByteArray::number(kTopPadBytes);
}

}  // namespace LargeRunHeap
