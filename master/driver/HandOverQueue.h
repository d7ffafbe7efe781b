#pragma once
// A bounded queue that hands items from the thread making them to the thread
// using them, in order: the maker waits while it is full (so what is made
// ahead stays a few items), the user while it is empty. The user stops it
// when it gives up: push then refuses, and the maker ends. (tryPush and
// tryPop never wait, for items that merely go back for reuse.)
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace tamrin {

template <class T>
class HandOverQueue {
public:
    explicit HandOverQueue(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // False once stopped: the item is dropped.
    bool push(T item)
    {
        {
            std::unique_lock lock(mutex_);
            notFull_.wait(lock, [this] { return stopped_ || items_.size() < capacity_; });
            if (stopped_) return false;
            items_.push_back(std::move(item));
        }
        notEmpty_.notify_one();
        return true;
    }

    // Adds the item only where there is room; never waits.
    void tryPush(T item)
    {
        {
            std::lock_guard lock(mutex_);
            if (stopped_ || items_.size() >= capacity_) return;
            items_.push_back(std::move(item));
        }
        notEmpty_.notify_one();
    }

    // The next item, waiting for one.
    T pop()
    {
        T item;
        {
            std::unique_lock lock(mutex_);
            notEmpty_.wait(lock, [this] { return !items_.empty(); });
            item = std::move(items_.front());
            items_.pop_front();
        }
        notFull_.notify_one();
        return item;
    }

    // The next item if there is one, else an empty one; never waits.
    T tryPop()
    {
        T item{};
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) return item;
            item = std::move(items_.front());
            items_.pop_front();
        }
        notFull_.notify_one();
        return item;
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        notFull_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable notFull_, notEmpty_;
    std::deque<T> items_;
    std::size_t capacity_;
    bool stopped_ = false;
};

} // namespace tamrin
