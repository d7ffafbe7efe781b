#include "master/parser/ParserWarnings.h"

#include <algorithm>
#include <array>

namespace tamrin {

bool isParserWarning(std::string_view line)
{
    // Progress and notes are told by their openings; every other line is a
    // warning, so a message added later is shown rather than hidden.
    static constexpr std::array<std::string_view, 8> kProgress = {
        "Process section ", "Process division ", "Process minispec ", "Processing pfront", "Processing pback",
        "Found entity instance ", "Table number ", "NOTE:"};
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if (line.empty() || line.starts_with("Note - ")) return false;
    for (std::string_view p : kProgress)
        if (line.starts_with(p)) return false;
    return true;
}

ParserLog::Sink warningSink(std::ostream& out)
{
    return [&out](std::string_view line) {
        if (isParserWarning(line)) out << line << '\n';
    };
}

} // namespace tamrin
