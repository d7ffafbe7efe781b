// rixtool html FILE.mas... | rixtool html --compare OLD.mas NEW.mas: the HTML
// page of each section (or of a newer version compared with an older one) on
// standard output.
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/meta/MyMetaList.h"
#include "tools/RixtoolCommand.h"

#include <iostream>
#include <string>

namespace {

// text: the buffer of the pages, kept from page to page for its room.
bool writePage(const tamrin::SectionHtmlPage& page, std::string& text)
{
    if (!page.ok) {
        std::cerr << "rixtool html: " << page.error << "\n";
        return false;
    }
    // One write a page: the page has thousands of lines.
    text.clear();
    text.reserve(page.lines.storedBytes() + page.lines.size());
    for (const std::string_view line : page.lines) {
        text.append(line.data(), line.size());
        text.push_back('\n');
    }
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return true;
}

// The page written straight into text, kept from page to page for its room:
// one write a page, no list of its lines.
bool writePageText(std::string_view section, tamrin::MyMetaList& kept, std::string& text, std::string& error)
{
    text.clear();
    if (!tamrin::appendSectionHtmlPage(section, kept, text, error)) {
        std::cerr << "rixtool html: " << error << "\n";
        return false;
    }
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return true;
}

constexpr const char* kUsage = "usage: rixtool html FILE.mas... | rixtool html --compare OLD.mas NEW.mas\n";

int runHtml(const rixtool::Args& args)
{
    const bool compare = !args.empty() && args[0] == "--compare";
    if (args.empty() || (compare && args.size() != 3)) {
        std::cerr << kUsage;
        return 2;
    }
    std::string first;
    std::string second;
    if (compare) {
        if (!rixtool::readInputFile(args[1], first, rixtool::kMaxSectionBytes) ||
            !rixtool::readInputFile(args[2], second, rixtool::kMaxSectionBytes))
            return 1;
        std::string page;
        return writePage(tamrin::sectionComparePage(first, second), page) && std::cout.good() ? 0 : 1;
    }
    // A file that cannot be shown is named and passed over; the rest go on.
    bool failed = false;
    std::string page;
    std::string error;
    tamrin::MyMetaList kept;
    for (const std::string& path : args)
        failed |= !rixtool::readInputFile(path, first, rixtool::kMaxSectionBytes) ||
                  !writePageText(first, kept, page, error);
    return std::cout.good() && !failed ? 0 : 1;
}

rixtool::Register reg("html", {"html FILE.mas... | html --compare OLD.mas NEW.mas",
                               "writes the HTML page of each section, or of NEW compared with OLD, to standard output",
                               runHtml});

} // namespace
