#pragma once
// A stored date and time: "yyyy/mm/dd" and its NUL in bytes 0-10, "hh:mm:ss"
// and its NUL in bytes 11-19; all zero means empty. Bytes are kept as found.
#include "sectiontext/util/ByteCodec.h"

#include <array>
#include <ctime>
#include <string_view>

namespace tamrin {

struct DateStamp {
    static constexpr std::size_t kSize = 20;

    std::array<char, kSize> bytes{};

    bool empty() const;
    void clear() { bytes.fill(0); }
    void set(int year, int month, int day, int hours, int minutes, int seconds);
    // The local date and time of t; false (nothing changed) when it has none.
    bool setLocalTime(std::time_t t);
    std::string_view dateText() const;
    std::string_view timeText() const;

    void read(ByteReader& in) { in.chars(bytes); }
    void write(ByteWriter& out) const { out.chars(bytes); }
    bool operator==(const DateStamp&) const = default;
};

} // namespace tamrin
