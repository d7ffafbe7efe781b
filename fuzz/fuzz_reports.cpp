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

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tamrin;

namespace {

constexpr std::size_t kMostSections = 8;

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
    const std::vector<fuzzing::InputSection> sections =
        fuzzing::readInputSections(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), kMostSections);

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(3, slot, data[1] & 1, 1 + (data[1] >> 1 & 1), data[1] & 0x80, {}, true) != err::Ok)
        return 0;
    ProjectHeader& project = *store.slot(slot).header;
    copyToField(project.name, "Harbour Library");
    project.locFlags = data[0] >> 3;
    const std::vector<codenum> codes = fuzzing::addInputSections(store, slot, sections, data[1] >> 5 & 1);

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
