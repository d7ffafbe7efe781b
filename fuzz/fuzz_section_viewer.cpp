// The section viewer over stored sections: up to three versions of one
// section read as the viewer reads them, alone or marked against the first or
// the one before, through a translation, with the standards they cite linked
// into the standards store at an address the profile gives; and, for a
// structured master, what the filter dialog shows of the parser's read. The
// input is an options byte, the store address up to the first line feed, then
// the versions' stored texts separated by three NULs. A page that builds is one
// whole document whose links go to the store only.
#include "ScratchProject.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/meta/StandardLinkMarkup.h"
#include "shell/viewer/SectionFilterModel.h"
#include "shell/viewer/ViewerPageLoader.h"
#include "store/project/SectionEntryText.h"
#include "store/project/StructuredText.h"
#include "store/settings/SYSIO.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tamrin;

namespace {

constexpr std::string_view kSeparator{"\0\0\0", 3};

std::vector<std::string> splitVersions(std::string_view rest)
{
    std::vector<std::string> texts;
    while (texts.size() < 2) {
        const std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        texts.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + kSeparator.size());
    }
    texts.emplace_back(rest);
    return texts;
}

// The viewer keeps one standards set open over the run.
CDAOTechStandardsSet& standardsSet()
{
    static CDAOTechStandardsSet* set = new CDAOTechStandardsSet(fuzzing::shippedStandardsDatabase());
    return *set;
}

// A new version of the section with body behind the old one's format line.
codenum newVersion(RixPIO& store, codenum code, const std::string& body)
{
    std::size_t prefix = 0;
    if (store.ZopenSection(code, 0, false, 0, false, false, &prefix, false) != err::Ok)
        return kNoSection;
    const std::string* open = openTextOf(store, code);
    const std::string text = open ? open->substr(0, std::min(prefix, open->size())) + body : body;
    codenum fresh = kNoSection;
    if (store.zcloseSection(code, text, fresh, false) != err::Ok) {
        if (store.isSectionOpen(code))
            (void)store.discardSection(code);
        return kNoSection;
    }
    return fresh;
}

std::string lowered(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The page ends as a document, runs no script, and links only into the
// store (anchors of its own aside).
void checkPage(const ViewerPage& page, const std::optional<std::string>& address)
{
    if (page.rc != err::Ok) {
        if (!page.lines.empty())
            std::abort(); // a refused page hands out nothing
        return;
    }
    const std::string html = fuzzing::checkedPage(page.lines);
    const std::string allowed = address ? lowered(*address + std::string(kStandardsStorePath)) : std::string();
    for (std::size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
        const std::string_view target = std::string_view(html).substr(at + 6);
        if (target.front() != '#' && (allowed.empty() || target.substr(0, allowed.size()) != allowed))
            std::abort();
    }
}

void readFilterData(SGMLParser& parser, bool french)
{
    const SectionFilterData data = filterDataFromParser(parser, lastStructuredStatistics(), french);
    filterCaption(data.number, french);
    standardsCaption(data.number, french);
    referencesCaption(data.number, french);
    if (countRows(data.statistics, french).size() != 16)
        std::abort();
    filterTotals(data);
    summaryRows(data.standards, true, french);
    summaryRows(data.references, false, french);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 200000)
        return 0;
    const unsigned options = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
    const std::string addressSetting(rest.substr(0, lineEnd));
    rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
    const std::vector<std::string> texts = splitVersions(rest);

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(0, slot, 0, 0, false, {}, true) != err::Ok)
        return 0;
    SectionEntry e;
    e.sourceType = options & 0x20 ? 1 : 0;
    e.level = options & 0x40 ? 2 : 4;
    setShortNumber(e, "011100");
    setTitle(e, "Section 01 11 00");
    setLanguage(e, 0);
    std::vector<codenum> versions;
    codenum code = kNoSection;
    if (store.addSectionBuffer(slot, e, "011100.mas", code, texts[0], false, nullptr, 0) == err::Ok) {
        versions.push_back(code);
        for (std::size_t i = 1; i < texts.size() && !isNoSection(versions.back()); ++i)
            if (const codenum fresh = newVersion(store, versions.back(), texts[i]); !isNoSection(fresh))
                versions.push_back(fresh);
    }

    SYSIO settings;
    settings.settings.DefaultViewLanguage = options >> 4 & 1;
    settings.settings.ViewSectionsForTranslation = options >> 6 & 1;
    settings.settings.HeaderSectionNumberFormatExpanded = options >> 7 & 1;
    settings.settings.HeaderSectionNumberWidthAdjust = options >> 3 & 1;
    const ViewerBoxes boxes{(options & 1) != 0, (options & 2) != 0, (options & 4) != 0};
    CDAOTechStandardsSet* standards = boxes.hyperlinks ? &standardsSet() : nullptr;
    if (standards && standards->openOnStdIndex() != err::Ok)
        std::abort(); // the shipped database opens
    const std::optional<std::string> address = standards ? standardsStoreAddress(addressSetting) : std::nullopt;
    for (const codenum version : versions)
        for (const bool compareWithFirst : {true, false}) {
            checkPage(loadSectionPage(store, settings, version, compareWithFirst, boxes, standards, addressSetting),
                      address);
            if (store.isSectionOpen(version))
                std::abort(); // the viewer releases what it read
        }
    if (standards)
        standards->closeSet();
    if (!versions.empty() && e.sourceType == 1 && store.verifySectionText(versions.front(), 0) == err::Ok)
        readFilterData(scratch.parser, options >> 4 & 1);
    (void)store.discardProject(slot);
    return 0;
}
