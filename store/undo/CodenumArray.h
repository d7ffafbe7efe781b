#pragma once
// The sections touched by one command, as handed to the auto-save operations.
// Entries are 32-bit so callers can sort keyed codes (key << 24 | codenum).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamrin {

class CodenumArray {
public:
    static constexpr std::uint32_t kNone = 0x8000;

    CodenumArray() = default;
    // Room for capacity codes; every entry (and one past them) reads 0x8000.
    explicit CodenumArray(std::size_t capacity) : codes_(capacity + 1, kNone) {}

    void add(std::uint32_t code);
    int highest() const { return highest_; }
    std::size_t size() const { return static_cast<std::size_t>(highest_ + 1); }
    bool empty() const { return highest_ < 0; }
    std::uint32_t operator[](std::size_t i) const { return codes_[i]; }
    // Sets every entry in use to value.
    void fill(std::uint32_t value);
    // Drops the entries drop accepts, keeping the order of the others;
    // returns how many went.
    template <class Drop>
    int removeIf(Drop drop)
    {
        const auto used = codes_.begin() + static_cast<std::ptrdiff_t>(size());
        const auto kept = std::remove_if(codes_.begin(), used, drop);
        const int removed = static_cast<int>(used - kept);
        std::fill(kept, used, kNone);
        highest_ -= removed;
        return removed;
    }
    // Ascending integer order.
    void sort();
    void release();

private:
    std::vector<std::uint32_t> codes_;
    int highest_ = -1;
};

// The codes of first, then those of second: a command's new and replaced
// versions saved in one call go to the file in one commit, so a crash
// between them cannot leave both current.
CodenumArray joined(const CodenumArray& first, const CodenumArray& second);

} // namespace tamrin
