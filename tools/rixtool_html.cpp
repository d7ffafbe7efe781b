// rixtool html FILE.mas... | rixtool html --compare OLD.mas NEW.mas: the HTML
// page of each section (or of a newer version compared with an older one) on
// standard output.
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/meta/MyMetaList.h"
#include "tools/OrderedFileRun.h"
#include "tools/RixtoolCommand.h"

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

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

// The page written straight into text (left empty when the section cannot
// be shown): no list of its lines.
bool writePageText(std::string_view section, tamrin::MyMetaList& kept, std::string& text, std::string& error)
{
    text.clear();
    if (!tamrin::appendSectionHtmlPage(section, kept, text, error)) {
        text.clear();
        rixtool::errors() << "rixtool html: " << error << "\n";
        return false;
    }
    return true;
}

// What one worker keeps from file to file for its room.
struct PageWorker {
    std::string section;
    std::string error;
    tamrin::MyMetaList kept;
};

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
    // The pages are made side by side and written in file order.
    const rixtool::RunShape shape = rixtool::runShape(args.size());
    std::vector<PageWorker> workers(shape.workers);
    std::atomic<bool> failed{false};
    rixtool::runInOrder(
        args.size(), shape,
        [&](unsigned worker, std::size_t file, rixtool::FileOutput& output) {
            PageWorker& w = workers[worker];
            if (!rixtool::readInputFile(args[file], w.section, rixtool::kMaxSectionBytes) ||
                !writePageText(w.section, w.kept, output.out, w.error))
                failed = true;
        },
        std::cout, std::cerr);
    return std::cout.good() && !failed ? 0 : 1;
}

rixtool::Register reg("html", {"html FILE.mas... | html --compare OLD.mas NEW.mas",
                               "writes the HTML page of each section, or of NEW compared with OLD, to standard output",
                               runHtml});

} // namespace
