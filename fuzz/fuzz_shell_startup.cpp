// What start-up reads from outside: the window position kept in the profile,
// the recent-project list, and the command line. Lines of the input: the
// first is "WindowPos", the others are both recent entries and parameters.
#include "shell/application/RecentFiles.h"
#include "shell/application/RixCmdLn.h"
#include "shell/frame/WindowPlacement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = text.find('\n');
    tamrin::WindowRect rect{1, 2, 3, 4};
    tamrin::applyWindowPos(text.substr(0, eol), rect);
    // What is read is written back the same way and read again unchanged.
    tamrin::WindowRect again{};
    tamrin::applyWindowPos(tamrin::formatWindowPos(rect), again);
    if (!(again == rect))
        std::abort();

    std::vector<std::string> lines;
    for (std::size_t start = eol == std::string_view::npos ? size : eol + 1; start < size;) {
        const std::size_t end = std::min(text.find('\n', start), size);
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string entry = tamrin::firstProjectEntry(lines);
    if (!entry.empty() && std::find(lines.begin(), lines.end(), entry) == lines.end())
        std::abort();
    const tamrin::RixCmdLn line = tamrin::RixCmdLn::parse(lines);
    // A file is one of the parameters, and never a switch.
    if (!line.fileName.empty() &&
        (std::find(lines.begin(), lines.end(), line.fileName) == lines.end() || line.fileName[0] == '-'))
        std::abort();
    return 0;
}
