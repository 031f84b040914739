#include "platform/base/MemoryPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace MemoryPages {

namespace {

// Below this a range is left to its faults: the calls would cost about as much.
constexpr std::size_t kLeastBytes = std::size_t(64) << 10;

}  // namespace

void MakeNow(void* at, std::size_t bytes) {
    if (!at || bytes < kLeastBytes)
        return;
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(at) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(at) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    void* first = reinterpret_cast<void*>(begin);
    const std::size_t size = end - begin;
#ifdef MADV_POPULATE_WRITE
    ::madvise(first, size, MADV_POPULATE_WRITE);
#endif
}

}  // namespace MemoryPages
