#pragma once
// Freed blocks of one class kept by the thread that freed them, for that
// thread's next allocation of the same class: a find makes and drops hits by
// the hundred thousand, and the general allocator costs more than a list.
// Under AddressSanitizer every block goes straight to the allocator, so a use
// after free is still caught.
#include <cstddef>
#include <new>

namespace tamrin {

#if defined(__SANITIZE_ADDRESS__)
#define TAMRIN_PLAIN_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMRIN_PLAIN_NEW 1
#endif
#endif

template <class T>
class ThreadBlockPool {
public:
#ifdef TAMRIN_PLAIN_NEW
    static constexpr bool pooled = false;
#else
    static constexpr bool pooled = true;
#endif
    // At most this many blocks wait on one thread; the rest go back at once.
    static constexpr std::size_t kKeep = 4096;

    // A block for an object of `size` bytes: a kept one when the object is a
    // T itself (a larger derived class gets its own).
    static void* take(std::size_t size)
    {
        if constexpr (pooled) {
            FreeList& list = list_;
            if (size == sizeof(T) && list.head) {
                Block* b = list.head;
                list.head = b->next;
                --list.count;
                return b;
            }
        }
        return ::operator new(size);
    }

    static void give(void* p, std::size_t size) noexcept
    {
        if constexpr (pooled) {
            FreeList& list = list_;
            if (size == sizeof(T) && list.state != Closed && list.count < kKeep) {
                if (list.state == Unwatched) watchExit();
                Block* b = static_cast<Block*>(p);
                b->next = list.head;
                list.head = b;
                ++list.count;
                return;
            }
        }
        ::operator delete(p);
    }

    // Blocks kept on the calling thread.
    static std::size_t kept() noexcept { return list_.count; }

private:
    static_assert(sizeof(T) >= sizeof(void*), "a kept block holds a pointer");
    struct Block {
        Block* next;
    };
    enum State : unsigned char { Unwatched, Open, Closed };
    // Trivially destructible, so a free after the thread's exit handlers ran
    // still reads it safely and finds it closed.
    struct FreeList {
        Block* head;
        std::size_t count;
        State state;
    };
    static inline thread_local FreeList list_{nullptr, 0, Unwatched};

    // Hands the kept blocks back when the thread ends; later frees on it go
    // straight to the allocator.
    struct Drain {
        ~Drain()
        {
            FreeList& list = list_;
            list.state = Closed;
            while (list.head) {
                Block* next = list.head->next;
                ::operator delete(list.head);
                list.head = next;
            }
            list.count = 0;
        }
    };
    static void watchExit() noexcept
    {
        thread_local Drain drain;
        (void)drain;
        list_.state = Open;
    }
};

} // namespace tamrin
