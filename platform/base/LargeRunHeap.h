#pragma once
// The heap settings of a command that reads a large medium in one run (the data check): tables of
// some megabytes are made and dropped as it reads; they are taken from the heap, which grows in
// large steps and is not given back to the system while the command runs, instead of a mapping
// made and removed for each (each removal stops every thread of the process to drop the mapping)
// and a heap trimmed and grown again page by page.
#include <QByteArray>

namespace LargeRunHeap {

constexpr int kMmapThresholdBytes = 32 << 20;
constexpr int kTrimThresholdBytes = 256 << 20;
constexpr int kTopPadBytes = 16 << 20;

// Sets them for this process.
void Apply();
// The same settings as a GLIBC_TUNABLES value, for another program measured beside such a run.
QByteArray Tunables();

}  // namespace LargeRunHeap
