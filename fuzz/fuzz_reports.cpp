// The project-wide reports over stored sections: the referenced-standards
// report (with the shipped standards database), the related-sections report
// and the List of Contents, which read each section's header, its record list
// and the references in it, and the List of Contents' top and bottom files.
// The input is two option bytes, then sections separated by three NULs: each
// a line "number|title|kind|source" (kind 1 top file, 2 bottom file; source 1
// a structured master), then its stored text.
#include "ScratchProject.h"
#include "platform/FixedField.h"
#include "projectview/reports/ListOfContents.h"
#include "projectview/reports/RelatedSectionsReport.h"
#include "projectview/reports/StandardsReport.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "store/file/EntryAttributes.h"
#include "store/project/SectionEntryText.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tamrin;

namespace {

constexpr std::string_view kSeparator{"\0\0\0", 3};
constexpr std::size_t kMostSections = 8;

struct InputSection {
    std::string number, title, text;
    int kind = 0, sourceType = 0;
};

std::string_view field(std::string_view& line)
{
    const std::size_t bar = std::min(line.find('|'), line.size());
    const std::string_view f = line.substr(0, bar);
    line.remove_prefix(std::min(bar + 1, line.size()));
    return f;
}

InputSection readSection(std::string_view piece)
{
    const std::size_t lineEnd = std::min(piece.find('\n'), piece.size());
    std::string_view line = piece.substr(0, lineEnd);
    InputSection s;
    s.number = field(line);
    s.title = field(line);
    const std::string_view kind = field(line);
    s.kind = kind == "1" ? SectionEntry::kLocTop : kind == "2" ? SectionEntry::kLocBottom : 0;
    s.sourceType = field(line) == "1" ? 1 : 0;
    s.text = std::string(piece.substr(std::min(lineEnd + 1, piece.size())));
    return s;
}

std::vector<InputSection> readSections(std::string_view rest)
{
    std::vector<InputSection> sections;
    while (sections.size() + 1 < kMostSections) {
        const std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        sections.push_back(readSection(rest.substr(0, at)));
        rest.remove_prefix(at + kSeparator.size());
    }
    sections.push_back(readSection(rest));
    return sections;
}

// A report that finds nothing leaves the lines as they were.
template <class Build>
void runReport(Build&& build)
{
    ReportLines lines{"before"};
    if (!build(lines) && lines != ReportLines{"before"})
        std::abort();
}

void checkNothingOpen(RixPIO& store, const std::vector<codenum>& codes)
{
    for (const codenum c : codes)
        if (store.isSectionOpen(c))
            std::abort(); // every report releases what it read
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 200000)
        return 0;
    const int language = data[0] & 3 ? data[0] & 3 : 3;
    const bool mastersOnly = data[0] & 4;
    const std::vector<InputSection> sections =
        readSections(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(3, slot, data[1] & 1, 1 + (data[1] >> 1 & 1), data[1] & 0x80, {}, true) != err::Ok)
        return 0;
    ProjectHeader& project = *store.slot(slot).header;
    copyToField(project.name, "Harbour Library");
    project.locFlags = data[0] >> 3;
    std::vector<codenum> codes;
    for (const InputSection& s : sections) {
        SectionEntry e;
        e.kind = s.kind;
        e.sourceType = s.sourceType;
        e.level = s.sourceType == 1 ? sectionattr::kLevelMaster : 4; // a master as Add Sections adds it
        setShortNumber(e, s.number);
        setTitle(e, s.title);
        setLanguage(e, data[1] >> 5 & 1);
        codenum code = kNoSection;
        if (store.addSectionBuffer(slot, e, "s.mas", code, s.text, false, nullptr, 0) == err::Ok)
            codes.push_back(code);
    }

    CDAOTechStandardsSet standards(fuzzing::shippedStandardsDatabase());
    runReport([&](ReportLines& lines) {
        return buildReferencedStandardsReport(store, slot, language, mastersOnly, &standards, lines);
    });
    if (standards.isOpen())
        std::abort(); // closed at the end
    runReport([&](ReportLines& lines) { return buildRelatedSectionsReport(store, slot, language, mastersOnly, lines); });
    checkNothingOpen(store, codes);

    LocRequest request;
    request.slot = slot;
    request.language = language;
    request.mastersOnly = mastersOnly;
    request.forPrinting = data[1] & 0x40;
    request.numberForm = (data[1] & 0x10) ? 1 : 3;
    const codenum list = buildListOfContents(store, scratch.checkpoints, request, nullptr, nullptr);
    if (!isNoSection(list)) {
        // What was stored reads back.
        if (store.ZopenSection(list, 0, false, 0, false, true, nullptr, false) != err::Ok)
            std::abort();
        (void)store.resetSection(list);
    }
    checkNothingOpen(store, codes);
    (void)store.discardProject(slot);
    return 0;
}
