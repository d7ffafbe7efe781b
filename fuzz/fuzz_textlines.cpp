// Text files read as lines, then written back: every byte other than the line
// ends must come back, in order.
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/util/LineList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = tamrin::splitTextLines(text);
    std::string joined;
    for (const auto& l : lines) {
        if (l.find('\n') != std::string::npos)
            std::abort();
        joined += l;
    }
    std::string expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineEnd = text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if (!lineEnd)
            expected += text[i];
    }
    if (joined != expected)
        std::abort();
    std::string written;
    tamrin::writeStringListLines(written, lines, 0xB8);
    if (tamrin::splitTextLines(written).size() != lines.size())
        std::abort();
    // The export's line list, which looks for the escape once in its whole
    // buffer, writes what the lines one by one give; a line replaced leaves
    // its old bytes behind in that buffer.
    tamrin::LineList list;
    for (const auto& l : lines)
        list.push_back(l);
    std::vector<std::string> plain = lines;
    if (!plain.empty()) {
        plain.front().resize(plain.front().size() / 2);
        list.replace(0, plain.front());
    }
    if (plain.size() > 1) {
        plain[1] += plain[1];
        list.replace(1, plain[1]);
    }
    std::string fromList;
    std::string fromLines;
    tamrin::writeStringListLines(fromList, list, 0xB8);
    tamrin::writeStringListLines(fromLines, plain, 0xB8);
    if (fromList != fromLines)
        std::abort();
    return 0;
}
