// RTF export over hostile section text: the first byte picks the options
// (layout, outline numbering, upper case, formatted header), the second, when
// odd, takes a header layout with item columns from the next eight bytes; the
// rest is the section text. Every output must keep its groups balanced, and
// the fast paths must write what the plain ones write: runs of text read once
// against read twice, the file text written as it goes against the kept lines,
// blank lines copied from the first of their kind against built anew, lines
// built in the file text against built apart with the starts put together
// anew, runs of plain bytes found sixteen a step against a byte at a time.
#include "RtfBraces.h"
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/headers/HdrTexts.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/export/WordExport.h"
#include "sectiontext/util/ByteRun.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool bracesBalanced(const tamrin::LineList& lines)
{
    std::string text;
    for (std::string_view line : lines)
        text.append(line).push_back('\n');
    return tamrin::fuzzing::bracesBalanced(text);
}

// Finds each run's stop before it writes the run.
struct TwoPasses : tamrin::WordExport {
    using WordExport::WordExport;
    std::size_t appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops) override
    {
        return DocExport::appendCharsUntil(out, text, stops);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned pick = data[0];
    std::size_t skip = 2;
    tamrin::HdrLayout layout = tamrin::HdrLayout::makeDefault();
    tamrin::SectionExportOptions options;
    options.cscPageLayout = pick & 1;
    options.cscLayout = (pick >> 1) % 3;
    options.rtfValue1 = (pick >> 3) & 1;
    options.articleUppercase = (pick >> 4) & 1;
    options.specNoteHidden = (pick >> 5) & 1;
    options.sendEndOfSection = (pick >> 6) & 1;
    tamrin::HdrTexts texts;
    texts.clear();
    texts.setProjectName("Project\x0E" "Second\x0E" "Third", false);
    texts.setPageText("Page  1");
    if (pick & 0x80) {
        options.headerFormat = 1;
        options.headerTexts = &texts;
    }
    if ((data[1] & 1) && size >= 10) {
        for (int n = 1; n <= 4; ++n) {
            layout.item(n).firstColumn = data[2 * n];
            layout.item(n).lastColumn = data[2 * n + 1];
        }
        layout.rows = data[1] >> 4;
        skip = 10;
        options.headerLayout = &layout;
    }
    const std::string section(reinterpret_cast<const char*>(data + skip), size - skip);
    tamrin::WordExport exporter(options, (pick >> 2) & 1, static_cast<int>(size & 1));
    const auto lines = exporter.run(section);
    if (!lines.empty() && !bracesBalanced(lines))
        std::abort();
    TwoPasses twoPasses(options, (pick >> 2) & 1, static_cast<int>(size & 1));
    if (!(twoPasses.run(section) == lines))
        std::abort();
    tamrin::WordExport straight(options, (pick >> 2) & 1, static_cast<int>(size & 1));
    std::string fileText;
    straight.runToFileText(section, fileText);
    if (fileText != tamrin::rtfFileText(lines))
        std::abort();
    tamrin::WordExport builtAnew(options, (pick >> 2) & 1, static_cast<int>(size & 1));
    builtAnew.keepBlankLines = false;
    std::string builtText;
    builtAnew.runToFileText(section, builtText);
    if (builtText != fileText)
        std::abort();
    // Lines built apart and handed over, and starts put together anew.
    tamrin::WordExport apart(options, (pick >> 2) & 1, static_cast<int>(size & 1));
    apart.buildLinesInPlace = false;
    apart.reuseStarts = false;
    std::string apartText;
    apart.runToFileText(section, apartText);
    if (apartText != fileText)
        std::abort();
    // Runs of the bytes written as they are, sixteen a step against one.
    static const std::array<bool, 256> plain = [] {
        std::array<bool, 256> marked{};
        for (int c = 0; c < 256; ++c)
            marked[static_cast<std::size_t>(c)] =
                tamrin::sharedRtfCharTable().text(static_cast<unsigned char>(c)) == std::string(1, static_cast<char>(c));
        return marked;
    }();
    static const tamrin::ByteRun plainRun(plain);
    for (std::size_t from = 0; from < section.size();) {
        std::size_t end = from;
        while (end < section.size() && plain[static_cast<unsigned char>(section[end])]) ++end;
        if (plainRun.end(section, from) != end)
            std::abort();
        from = end + 1;
    }
    return 0;
}
