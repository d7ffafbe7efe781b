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

namespace {

// A warning's kind: its text with every run of digits as one '#'.
std::string kindKey(std::string_view line)
{
    std::string key;
    for (char c : line) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit) key += c;
        else if (key.empty() || key.back() != '#') key += '#';
    }
    return key;
}

} // namespace

ParserLog::Sink WarningSummary::sink()
{
    return [this](std::string_view line) { take(line); };
}

void WarningSummary::take(std::string_view line)
{
    if (!isParserWarning(line)) return;
    const auto [at, added] = kindOf_.emplace(kindKey(line), kinds_.size());
    if (!added) {
        ++kinds_[at->second].repeats;
        return;
    }
    kinds_.push_back({std::string(line), 0});
    out_ << line << '\n';
}

void WarningSummary::summarise()
{
    for (Kind& k : kinds_) {
        if (k.repeats == 0) continue;
        out_ << "(" << k.repeats << " more warning" << (k.repeats == 1 ? "" : "s") << " like: " << k.first << ")\n";
        k.repeats = 0;
    }
}

} // namespace tamrin
