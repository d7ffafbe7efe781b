// The List of Contents over outside text: a top or bottom file split into
// lines, and its lines as section titles and numbers of any length. Every
// stored record stays within the width.
#include "projectview/reports/LocText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamrin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = splitLocFile(text);
    LocInput in;
    in.width = size > 0 ? 20 + data[0] % 140 : 72;
    in.numberWidth = size > 1 ? 9 + data[1] % 10 : 12;
    in.flags = size > 2 ? data[2] : 0x1F;
    in.number = "00 01 11";
    in.topFile = lines;
    in.bottomFile = lines;
    in.divisionTitle = [&](const std::string& d) { return lines.empty() ? d : lines.front(); };
    for (std::size_t i = 0; i < lines.size() && i < 200; ++i)
        in.sections.push_back({lines[i].substr(0, 12), lines[i], static_cast<int>(i % 300)});
    const std::optional<LocBuild> build = buildLocLines(in);
    if (!build)
        return 0;
    const std::string stored = locStoredText(build->lines, in.width);
    std::size_t start = 0;
    for (std::size_t at = stored.find("\r\n"); at != std::string::npos; at = stored.find("\r\n", start)) {
        // A kind byte and at most the width: lines hold no line feed, and a
        // carriage return of their own only lengthens the record it ends.
        if (at - start > static_cast<std::size_t>(in.width) + 1)
            std::abort();
        start = at + 2;
    }
    if (build->topTaken > kLocTopLines || build->bottomTaken > kLocBottomLines)
        std::abort();
    return 0;
}
