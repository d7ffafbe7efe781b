#pragma once
// A bounded queue that hands items from the thread making them to the thread
// using them, in order: the maker waits while it is full (so what is made
// ahead stays a few items), the user while it is empty. A side that has to
// wait sleeps until the other has made room for, or made, `batch` items (or
// the maker has finished), so the two do not wake each other item by item.
// The user stops it when it gives up: push then refuses, and the maker ends.
// (tryPush and tryPop never wait, for items that merely go back for reuse.)
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace tamrin {

template <class T>
class HandOverQueue {
public:
    explicit HandOverQueue(std::size_t capacity, std::size_t batch = 1)
        : capacity_(std::max<std::size_t>(capacity, 1)), batch_(std::clamp<std::size_t>(batch, 1, capacity_))
    {
    }

    // False once stopped: the item is dropped.
    bool push(T item)
    {
        bool wake = false;
        {
            std::unique_lock lock(mutex_);
            if (items_.size() >= capacity_) {
                ++waitingMakers_;
                notFull_.wait(lock, [this] { return stopped_ || items_.size() + batch_ <= capacity_; });
                --waitingMakers_;
            }
            if (stopped_) return false;
            items_.push_back(std::move(item));
            wake = waitingUsers_ > 0 && items_.size() >= batch_;
        }
        if (wake) notEmpty_.notify_one();
        return true;
    }

    // The maker made its last item: a waiting user takes what is left.
    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        notEmpty_.notify_all();
    }

    // Adds the item only where there is room; never waits.
    void tryPush(T item)
    {
        std::lock_guard lock(mutex_);
        if (!stopped_ && items_.size() < capacity_) items_.push_back(std::move(item));
    }

    // The next item, waiting for one (an empty item once the maker finished
    // and none is left).
    T pop()
    {
        T item{};
        bool wake = false;
        {
            std::unique_lock lock(mutex_);
            if (items_.empty()) {
                ++waitingUsers_;
                notEmpty_.wait(lock, [this] { return finished_ || items_.size() >= batch_; });
                --waitingUsers_;
                if (items_.empty()) return item;
            }
            item = std::move(items_.front());
            items_.pop_front();
            wake = waitingMakers_ > 0 && items_.size() + batch_ <= capacity_;
        }
        if (wake) notFull_.notify_one();
        return item;
    }

    // The next item if there is one, else an empty one; never waits.
    T tryPop()
    {
        std::lock_guard lock(mutex_);
        T item{};
        if (items_.empty()) return item;
        item = std::move(items_.front());
        items_.pop_front();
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
    std::size_t batch_;
    int waitingMakers_ = 0, waitingUsers_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
};

} // namespace tamrin
