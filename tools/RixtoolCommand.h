#pragma once
// Subcommands of the developer tool register themselves here, one file each.
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rixtool {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Command {
    std::string usage;   // e.g. "meta FILE.mas"
    std::string summary; // one line for --help
    Handler run;
};

std::map<std::string, Command>& commands();

// Masters are the largest inputs; a section file is far smaller.
inline constexpr std::uint64_t kMaxMasterBytes = std::uint64_t(1) << 30;
inline constexpr std::uint64_t kMaxSectionBytes = std::uint64_t(64) << 20;

// Reads a whole input file (a regular, non-empty file of at most maxBytes);
// false (and a message naming the path on standard error) when it cannot.
bool readInputFile(const std::string& path, std::string& contents, std::uint64_t maxBytes = kMaxMasterBytes);
// The same test for a reader that opens the file itself, before it does.
bool checkInputFile(const std::string& path, std::uint64_t maxBytes = kMaxMasterBytes);

// A whole argument read as a decimal number; false for anything else.
inline bool parseNumber(const std::string& s, unsigned long& value)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

struct Register {
    Register(const std::string& name, Command command) { commands()[name] = std::move(command); }
};

} // namespace rixtool
