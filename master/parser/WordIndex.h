#pragma once
// A fixed open-address table keyed on up to 8 bytes read as one word: the
// lookups of element and entity names run for every tag and reference of a
// master, so they neither compare strings nor allocate.
#include "sectiontext/util/ByteScan.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tamrin {

// The key of an 8-byte field.
inline std::uint64_t wordOf(const char* field) { return loadWord(field); }

// The key of the field holding the first n bytes at p (at most 8 of them),
// blank-padded; readable: how many bytes from p may be read. Built in a
// register: a byte copy into a padded field costs a library call per name.
inline std::uint64_t paddedWordOf(const char* p, std::size_t n, std::size_t readable)
{
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    if (n >= 8) return loadWord(p);
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t mask = (std::uint64_t{1} << (8 * n)) - 1;
        if (readable >= 8) return (loadWord(p) & mask) | (kBlanks & ~mask);
        std::uint64_t w = 0;
        for (std::size_t k = n; k-- > 0;) w = w << 8 | static_cast<unsigned char>(p[k]);
        return w | (kBlanks & ~mask);
    } else {
        char field[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        for (std::size_t k = 0; k < n; ++k) field[k] = p[k];
        return wordOf(field);
    }
}

template <class Value, std::size_t Slots>
class WordIndex {
    static_assert(std::has_single_bit(Slots), "the slot count is a power of two");

public:
    // The value stored for key, inserted (value-initialised) when absent.
    Value& at(std::uint64_t key)
    {
        for (std::size_t i = hashOf(key);; i = (i + 1) & kMask) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                return s.value;
            }
            if (s.key == key) return s.value;
        }
    }

    // The value stored for key; null when absent.
    const Value* find(std::uint64_t key) const
    {
        for (std::size_t i = hashOf(key);; i = (i + 1) & kMask) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

private:
    static constexpr std::size_t kMask = Slots - 1;
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    // Fibonacci hashing: the top bits of the product mix every byte of the name.
    static std::size_t hashOf(std::uint64_t key)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(Slots)));
    }

    std::array<Slot, Slots> slots_{};
};

} // namespace tamrin
