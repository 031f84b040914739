#pragma once
// The records of a large collection kept in blocks of their own instead of one heap allocation each.
// A large medium's tens of thousands of records then cost a few mappings, each with its pages made in
// one step, instead of a page fault every few records: on a virtual machine a page fault costs tens
// of microseconds. A freed record's place is taken by the next record of its size,
// so a collection that drops most of its records does not grow. The blocks are given back when the
// last record and the collection are gone. One thread at a time.
#include <cstddef>
#include <memory>
#include <vector>

namespace DvDCD2 {

class RecordBlocks {
public:
    RecordBlocks() = default;
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    void* Allocate(std::size_t size, std::size_t alignment);
    void Free(void* place, std::size_t size);

private:
    struct Block {
        void* base;
        std::size_t size;
    };
    struct Freed {
        Freed* next;
    };
    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    char* m_made = nullptr;  // the current block's pages are made up to here
    // Freed places by size, each list linked through the places themselves.
    std::vector<std::pair<std::size_t, Freed*>> m_freed;
};

// The allocator of std::allocate_shared over a collection's blocks: each copy (the record's control
// block keeps one) keeps the blocks alive.
template <class T>
class RecordAllocator {
public:
    using value_type = T;

    explicit RecordAllocator(std::shared_ptr<RecordBlocks> blocks) : m_blocks(std::move(blocks)) {}
    template <class U>
    RecordAllocator(const RecordAllocator<U>& other) : m_blocks(other.Blocks()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(m_blocks->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { m_blocks->Free(p, n * sizeof(T)); }
    const std::shared_ptr<RecordBlocks>& Blocks() const { return m_blocks; }

    template <class U>
    bool operator==(const RecordAllocator<U>& other) const {
        return m_blocks == other.Blocks();
    }

private:
    std::shared_ptr<RecordBlocks> m_blocks;
};

}  // namespace DvDCD2
