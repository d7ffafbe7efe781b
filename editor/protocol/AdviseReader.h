#pragma once
// Turns the editor's advise (its item and data) into the report the program
// acts on: the section, the advise code and three numbers.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamrin {

struct AdviseReport {
    std::uint16_t codenum = 0;
    int code = 0;
    int count = 0;
    int value = 0;
    int extra = 0;
    bool operator==(const AdviseReport&) const = default;
};

inline constexpr std::size_t kMaxAdviseData = 72;
// Counts travel in one byte of the report; larger ones are held at this.
inline constexpr int kMaxAdviseCount = 254;

// "/DOSAVE" 1, "/DOSAVEEXIT" 2, "/DODISCARD" 3, "/DOSAVEAS" 4,
// "/READYTOPRINT" 6, "/GETPRINTEDPAGECNT" 7, anything else 0.
int adviseCodeOf(std::string_view item);

// The section a session topic names ("%8.8X" of its codenum), or nothing.
std::optional<std::uint16_t> codenumOfTopic(std::string_view topic);

// Nothing when the topic is not a section's or the data is longer than 72
// characters (such an advise is refused, not cut).
std::optional<AdviseReport> readAdvise(std::string_view topic, std::string_view item, std::string_view data);

} // namespace tamrin
