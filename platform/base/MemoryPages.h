#pragma once
// Memory that is about to be filled, made at once. On a virtual machine a page fault costs tens of
// microseconds: a table of some megabytes filled from its start costs thousands of them when its
// pages are made one fault at a time, and one system call when they are made together.
#include <cstddef>

namespace MemoryPages {

// The whole pages of [at, at + bytes) are made now. Below a few pages, or where the system cannot,
// nothing happens: the pages then come as they are touched. The memory's contents stay as they are.
// (Huge pages are not asked for: on a busy machine the kernel may first have to gather the memory
// for them, which costs more than the faults saved.)
void MakeNow(void* at, std::size_t bytes);

}  // namespace MemoryPages
