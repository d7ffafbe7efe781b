// The list file of external sections: bytes in any encoding, cut into lines
// and each line into number, title and pages. No line may keep a line end,
// and no field may start or end with a blank or hold its line's separator.
#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/SectionListFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool trimmed(const std::string& field)
{
    return field.empty() || (field.front() != ' ' && field.front() != '\t' && field.back() != ' ' &&
                             field.back() != '\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = tamrin::splitSectionListText(bytes);
    for (const std::string& line : lines) {
        check(line.find_first_of("\r\n") == std::string::npos);
        const tamrin::SectionListLine l = tamrin::parseSectionListLine(line);
        check(trimmed(l.number) && trimmed(l.title) && trimmed(l.pages));
        if (l.status != tamrin::SectionListLine::ThreeFields)
            check(l.title.empty() && l.pages.empty());
        if (line.find('\t') != std::string::npos)
            check(l.number.find('\t') == std::string::npos && l.pages.find('\t') == std::string::npos);
        tamrin::validateSectionNumber(l.number, false);
        tamrin::validateByteValue(l.pages, false);
    }
    return 0;
}
