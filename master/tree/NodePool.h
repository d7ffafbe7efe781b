#pragma once
// Memory for the nodes of element trees: elements, their runs of text and
// their child lists. A section's tree holds tens of thousands of small nodes
// that are made together and freed together; recycling their blocks by size
// spares the general allocator most of that work. Every thread keeps its own
// free blocks and hands them to a shared store when it ends; blocks are kept
// for reuse, never given back, so the pool holds at most what the largest
// trees needed at once. Sanitizer builds use the general allocator, so that
// a use after free is still caught. (The standard synchronized pool resource
// made the whole master conversion about a third slower, hence this one.)
#include <cstddef>
#include <new>

namespace tamrin {

namespace nodepool {
void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;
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

// Class-level operators for a node type (its derived classes inherit them).
#define TAMRIN_POOLED_NODE                                                                                     \
    static void* operator new(std::size_t size) { return ::tamrin::nodepool::allocate(size); }              \
    static void operator delete(void* p, std::size_t size) noexcept { ::tamrin::nodepool::release(p, size); }

} // namespace tamrin
