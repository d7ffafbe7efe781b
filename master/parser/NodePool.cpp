#include "master/parser/NodePool.h"

#include "platform/AddressSanitizer.h"

#include <array>
#include <mutex>
#include <vector>

namespace tamrin::nodepool {

namespace {

// Under AddressSanitizer blocks come from the general allocator, so a use
// after free is still caught.
constexpr bool kPooled = !kAddressSanitizer;

constexpr std::size_t kChunk = 64 * 1024; // new blocks are cut from chunks this large

using Lists = std::array<FreeBlock*, kClasses>;

// The uncut end of a chunk. Blocks of every size are cut from it one at a
// time as they are first needed, so a size used rarely holds one block, not
// a chunk, and memory not yet handed out is never touched.
struct Region {
    char* at = nullptr;
    char* end = nullptr;
    std::size_t left() const { return static_cast<std::size_t>(end - at); }
};

// Blocks and uncut regions given back by threads that ended, and lists of
// free blocks handed back by threads still running (taken whole, so a list
// is never walked to join it to another). Never destroyed: a thread may end
// after the program's static objects are gone.
struct Shared {
    std::mutex mutex;
    Lists lists{};
    std::vector<Region> regions;
    std::array<std::vector<FreeBlock*>, kClasses> handedBack;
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
    Region region;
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
        if (region.left() >= kGranule * kClasses) s.regions.push_back(region);
        localState = 2;
    }
};

thread_local Local local;

// The thread's own pool (made on first use); null once the thread's storage
// is being torn down.
Local* localPool()
{
    if (localState == 2) return nullptr;
    return &local;
}

std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }

// Free blocks of class k for a thread: those other threads gave back, else
// one new block cut from the thread's region (a region an ended thread left,
// else a new chunk, once the region is too short; its short end is dropped).
FreeBlock* refill(Local& pool, std::size_t k)
{
    const std::size_t block = (k + 1) * kGranule;
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        if (FreeBlock* blocks = s.lists[k]) {
            s.lists[k] = nullptr;
            return blocks;
        }
        if (!s.handedBack[k].empty()) {
            FreeBlock* blocks = s.handedBack[k].back();
            s.handedBack[k].pop_back();
            return blocks;
        }
        if (pool.region.left() < block && !s.regions.empty()) {
            pool.region = s.regions.back();
            s.regions.pop_back();
        }
    }
    if (pool.region.left() < block) {
        char* chunk = static_cast<char*>(::operator new(kChunk));
        pool.region = Region{chunk, chunk + kChunk};
    }
    auto* b = reinterpret_cast<FreeBlock*>(pool.region.at);
    pool.region.at += block;
    b->next = nullptr;
    return b;
}

} // namespace

void* allocateSlow(std::size_t size)
{
    if (!kPooled || size == 0 || size > kGranule * kClasses) return ::operator new(size);
    const std::size_t k = classOf(size);
    if (Local* pool = localPool()) {
        FreeBlock*& head = pool->lists[k];
        if (!head) head = refill(*pool, k);
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    // The thread is ending: a block another thread gave back, else a new one
    // of the class's full size (blocks are kept, so any may serve the class later).
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        if (FreeBlock* b = s.lists[k]) {
            s.lists[k] = b->next;
            return b;
        }
        if (!s.handedBack[k].empty()) {
            FreeBlock*& list = s.handedBack[k].back();
            FreeBlock* b = list;
            list = b->next;
            if (!list) s.handedBack[k].pop_back();
            return b;
        }
    }
    return ::operator new((k + 1) * kGranule);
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
    if (Local* pool = localPool()) {
        b->next = pool->lists[k];
        pool->lists[k] = b;
        return;
    }
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    b->next = s.lists[k];
    s.lists[k] = b;
}

void handBackFreeBlocks() noexcept
{
    if (!kPooled || localState != 1) return;
    Lists& lists = local.lists;
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    for (std::size_t k = 0; k < kClasses; ++k) {
        if (!lists[k]) continue;
        try {
            s.handedBack[k].push_back(lists[k]);
        } catch (...) {
            return; // no memory to note the list: the thread keeps its blocks
        }
        lists[k] = nullptr;
    }
}

} // namespace tamrin::nodepool
