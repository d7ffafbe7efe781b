#include "master/tree/NodePool.h"

#include "platform/AddressSanitizer.h"

#include <array>
#include <mutex>

namespace tamrin::nodepool {

namespace {

// Under AddressSanitizer blocks come from the general allocator, so a use
// after free is still caught.
constexpr bool kPooled = !kAddressSanitizer;

constexpr std::size_t kChunk = 64 * 1024; // blocks of one size are carved from chunks this large

using Lists = std::array<FreeBlock*, kClasses>;

// A new chunk's blocks of class k, linked.
FreeBlock* carve(std::size_t k)
{
    const std::size_t block = (k + 1) * kGranule;
    char* chunk = static_cast<char*>(::operator new(kChunk));
    FreeBlock* head = nullptr;
    for (std::size_t at = 0; at + block <= kChunk; at += block) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + at);
        b->next = head;
        head = b;
    }
    return head;
}

// Blocks given back by threads that ended. Never destroyed: a thread may
// end after the program's static objects are gone.
struct Shared {
    std::mutex mutex;
    Lists lists{};
};

Shared& shared()
{
    static Shared* s = new Shared;
    return *s;
}

// 0: the thread's lists are not made yet, 1: in use, 2: the thread is ending.
thread_local int localState = 0;

struct Local {
    Lists lists{};
    Local()
    {
        localState = 1;
        if (kPooled) liveLists = lists.data();
    }
    ~Local()
    {
        liveLists = nullptr;
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        for (std::size_t k = 0; k < kClasses; ++k) {
            FreeBlock* head = lists[k];
            if (!head) continue;
            FreeBlock* tail = head;
            while (tail->next) tail = tail->next;
            tail->next = s.lists[k];
            s.lists[k] = head;
        }
        localState = 2;
    }
};

thread_local Local local;

// The thread's own lists; null once the thread's storage is being torn down.
Lists* localLists()
{
    if (localState == 2) return nullptr;
    return &local.lists; // made on first use
}

std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }

// Free blocks of class k for a thread: those other threads gave back, else a new chunk's.
FreeBlock* refill(std::size_t k)
{
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        if (FreeBlock* blocks = s.lists[k]) {
            s.lists[k] = nullptr;
            return blocks;
        }
    }
    return carve(k);
}

} // namespace

void* allocateSlow(std::size_t size)
{
    if (!kPooled || size == 0 || size > kGranule * kClasses) return ::operator new(size);
    const std::size_t k = classOf(size);
    if (Lists* lists = localLists()) {
        FreeBlock*& head = (*lists)[k];
        if (!head) head = refill(k);
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    if (!s.lists[k]) s.lists[k] = carve(k);
    FreeBlock* b = s.lists[k];
    s.lists[k] = b->next;
    return b;
}

void releaseSlow(void* p, std::size_t size) noexcept
{
    if (!p) return;
    if (!kPooled || size == 0 || size > kGranule * kClasses) {
        ::operator delete(p, size);
        return;
    }
    const std::size_t k = classOf(size);
    auto* b = static_cast<FreeBlock*>(p);
    if (Lists* lists = localLists()) {
        b->next = (*lists)[k];
        (*lists)[k] = b;
        return;
    }
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    b->next = s.lists[k];
    s.lists[k] = b;
}

} // namespace tamrin::nodepool
