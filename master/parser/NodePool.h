#pragma once
// Memory for the nodes of element trees: elements, their runs of text (and
// the text itself) and their child lists. A section's tree holds tens of thousands of small nodes
// that are made together and freed together; recycling their blocks by size
// spares the general allocator most of that work. Every thread keeps its own
// free blocks and hands them to a shared store when it ends; blocks are kept
// for reuse, never given back, so the pool holds at most what the largest
// trees needed at once. Sanitizer builds use the general allocator, so that
// a use after free is still caught. (The standard synchronized pool resource
// made the whole master conversion about a third slower, hence this one.)
#include <cstddef>
#include <new>
#include <vector>

namespace tamrin {

namespace nodepool {

inline constexpr std::size_t kGranule = 16; // block sizes are multiples of this (and aligned to it)
inline constexpr std::size_t kClasses = 64; // blocks up to 1 KB; larger ones go to the general allocator

struct FreeBlock {
    FreeBlock* next;
};

// The calling thread's free lists by size class while it uses the pool, else
// null (before its first block, after it began to end, and in sanitizer
// builds). Visible here, with a constant initial value, so the common case
// of a block taken from or put back on a list is inlined at every node's new
// and delete without a check of the thread's storage.
inline constinit thread_local FreeBlock** liveLists = nullptr;

// Every other case: the lists are not made yet or are gone, a list is empty,
// a block too large or of size 0, or no pooling.
void* allocateSlow(std::size_t size);
void releaseSlow(void* p, std::size_t size) noexcept;

// Hands the calling thread's free blocks to the shared store, where a thread
// short of blocks of a size takes them. A thread that frees the trees
// another thread builds calls it after each tree, so the blocks go back to
// the builder instead of piling up unused where they were freed.
void handBackFreeBlocks() noexcept;

inline void* allocate(std::size_t size)
{
    if (FreeBlock** lists = liveLists; lists && size - 1 < kGranule * kClasses) {
        FreeBlock*& head = lists[(size - 1) / kGranule];
        if (FreeBlock* b = head) {
            head = b->next;
            // Blocks another thread freed are cold here: fetching the next
            // one now, while this one is used, keeps a chain of misses short.
            __builtin_prefetch(head, 1);
            return b;
        }
    }
    return allocateSlow(size);
}

inline void release(void* p, std::size_t size) noexcept
{
    if (FreeBlock** lists = liveLists; p && lists && size - 1 < kGranule * kClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        FreeBlock*& head = lists[(size - 1) / kGranule];
        b->next = head;
        head = b;
        return;
    }
    releaseSlow(p, size);
}

} // namespace nodepool

// The pool as a standard allocator, for the child lists.
template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(nodepool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { nodepool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept { return true; }
};

// A vector whose buffer comes from the pool (lists a node keeps).
template <class T>
using PooledVector = std::vector<T, NodeAllocator<T>>;

// Class-level operators for a node type (its derived classes inherit them).
#define TAMRIN_POOLED_NODE                                                                                     \
    static void* operator new(std::size_t size) { return ::tamrin::nodepool::allocate(size); }              \
    static void operator delete(void* p, std::size_t size) noexcept { ::tamrin::nodepool::release(p, size); }

} // namespace tamrin
