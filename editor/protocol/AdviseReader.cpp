/*
 * Reads one report from the editor into plain numbers, keeping no state between calls. readAdvise
 * refuses over-long data first, then takes the section from the topic and the code from the item,
 * and that code helps decide which character columns are read.
 */
#include "editor/protocol/AdviseReader.h"

#include <algorithm>
#include <charconv>

namespace tamrin {
namespace {

// The decimal number at the start of text, 0 when none.
int leadingNumber(std::string_view text)
{
    int n = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // An overflowing number leaves n at 0 and "-5" is turned into 0, so callers get 0 or more.
    return ec == std::errc() && p != text.data() && n >= 0 ? n : 0;
}

std::string_view part(std::string_view data, std::size_t from, std::size_t length)
{
    return from < data.size() ? data.substr(from, length) : std::string_view{};
}

} // namespace

int adviseCodeOf(std::string_view item)
{
    if (item == "/DOSAVE") return 1;
    if (item == "/DOSAVEAS") return 4;
    if (item == "/DOSAVEEXIT") return 2;
    if (item == "/DODISCARD") return 3;
    if (item == "/READYTOPRINT") return 6;
    if (item == "/GETPRINTEDPAGECNT") return 7;
    return 0;
}

std::optional<std::uint16_t> codenumOfTopic(std::string_view topic)
{
    unsigned value = 0;
    const auto [p, ec] = std::from_chars(topic.data(), topic.data() + topic.size(), value, 16);
    if (ec != std::errc() || p != topic.data() + topic.size() || topic.empty() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<AdviseReport> readAdvise(std::string_view topic, std::string_view item, std::string_view data)
{
    if (data.size() > kMaxAdviseData) return std::nullopt;
    const std::optional<std::uint16_t> code = codenumOfTopic(topic);
    if (!code) return std::nullopt;
    AdviseReport r;
    r.codenum = *code;
    r.code = adviseCodeOf(item);
    if (data.size() == 4) {
        r.count = leadingNumber(data);
    } else {
        // Fixed columns: "0012034005" with code 2 gives count 12, value 34 and extra 5; with code
        // 1 the count stays 0. Columns past the end of short data read as 0.
        r.count = (r.code == 2 || r.code == 7) ? leadingNumber(part(data, 0, 4)) : 0;
        r.value = leadingNumber(part(data, 4, 3));
        r.extra = leadingNumber(part(data, 7, 3));
    }
    r.count = std::min(r.count, kMaxAdviseCount);
    return r;
}

} // namespace tamrin
