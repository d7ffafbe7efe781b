// rixtool dump FILE.sgm [fr]: the element trees of a master as the parse
// passes dump them, then the line text its sections convert to, one record
// a line ("2|text": the record's level, or "_2|" for an underline record).
// Warnings go to standard error.
#include "master/driver/ParserListing.h"
#include "sectiontext/util/EscapeBytes.h"
#include "tools/MasterConversion.h"

#include <algorithm>
#include <iostream>
#include <string_view>

namespace {

// One line per record of the line text; CR LF ends a record.
std::string readableRecords(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) end = text.size();
        std::string_view record = text.substr(0, end);
        text.remove_prefix(std::min(end + 2, text.size()));
        if (!record.empty()) {
            const auto first = static_cast<unsigned char>(record[0]);
            if (first <= 9) {
                out += static_cast<char>('0' + first);
                record.remove_prefix(1);
            } else if (first >= 0x40 && first <= 0x49) {
                out += "_" + std::string(1, static_cast<char>('0' + first - 0x40));
                record.remove_prefix(1);
            }
        }
        out += "|" + tamrin::printable(record) + "\n";
    }
    return out;
}

// Text of several lines with each line's bytes made printable.
std::string printableLines(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        out += tamrin::printable(text.substr(0, end)) + "\n";
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

int dumpMaster(const rixtool::Args& a)
{
    std::string lines, trees;
    tamrin::ProcessRequest request;
    request.output = &lines;
    request.treeDump = &trees;
    return rixtool::runMasterConversion(a, "dump", request, [&] {
        std::cout << printableLines(trees) << "\n" << readableRecords(lines);
    });
}

} // namespace

static rixtool::Register reg("dump", {"dump FILE.sgm [fr]",
                                      "print the element trees of a master and the line text of its sections",
                                      dumpMaster});
