// rixtool html FILE.mas | rixtool html --compare OLD.mas NEW.mas: the HTML page
// of a section (or of a newer version compared with an older one) on standard output.
#include "sectiontext/export/SectionHtmlPage.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

namespace {

int runHtml(const rixtool::Args& args)
{
    const bool compare = args.size() == 3 && args[0] == "--compare";
    if (!compare && args.size() != 1) {
        std::cerr << "usage: rixtool html FILE.mas | rixtool html --compare OLD.mas NEW.mas\n";
        return 2;
    }
    std::string first;
    std::string second;
    if (!rixtool::readInputFile(args[compare ? 1 : 0], first, rixtool::kMaxSectionBytes)) return 1;
    if (compare && !rixtool::readInputFile(args[2], second, rixtool::kMaxSectionBytes)) return 1;
    const auto page = compare ? tamrin::sectionComparePage(first, second) : tamrin::sectionHtmlPage(first);
    if (!page.ok) {
        std::cerr << "rixtool html: " << page.error << "\n";
        return 1;
    }
    for (const auto& line : page.lines)
        std::cout << line << '\n';
    return std::cout.good() ? 0 : 1;
}

rixtool::Register reg("html", {"html FILE.mas | html --compare OLD.mas NEW.mas",
                               "writes the HTML page of a section, or of NEW compared with OLD, to standard output",
                               runHtml});

} // namespace
