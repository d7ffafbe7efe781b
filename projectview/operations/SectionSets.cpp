/*
 * Builds sets of sections by marking them in the store, and filters or counts sets already
 * collected. Marks are shared state with one set per slot: both marking functions clear the
 * earlier set, so a caller has to collect it before starting another. scopeFilter chooses which
 * entries the store's walk visits, and language is tested on each section afterwards.
 * collectSelectedSections and the functions that take a CodenumArray leave the marks alone.
 */
#include "projectview/operations/SectionSets.h"

#include "projectview/list/SectionQueries.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

namespace tamrin {

namespace {

constexpr int kInstallerProject = 6;
constexpr int kExternalForReports = 32;

codenum codeOf(std::uint32_t entry) { return static_cast<codenum>(entry & 0xFFFF); }

// Structured scope wins over edited when both are asked for. External entries are a further
// criterion behind the scope's, added only while the array has room.
SectAttrFilter scopeFilter(RixPIO& store, int slot, bool structured, bool edited, int scopeA, int external)
{
    SectAttrFilter f;
    if (structured) {
        const bool installer = store.slot(slot).header->kind == kInstallerProject;
        f.addCriterion(1, 0, SectAttrCriterion::kAnyMask, installer);
    } else {
        f.addCriterion(0, edited ? sectionattr::kLevelEdited : SectAttrCriterion::kAnyLevel,
                       SectAttrCriterion::kAnyMask, false);
    }
    if (external != 0 && f.count < SectAttrFilter::kMaxCriteria) {
        SectAttrCriterion& c = f.criteria[f.count++];
        c = SectAttrCriterion{};
        c.kind = 3;
        c.type = 5;
        c.level = sectionattr::kLevelExternal;
        // A nonzero scopeA is tested before the report value, so 32 selects the report's entries
        // only when scopeA is 0.
        if (scopeA != 0) {
            c.mask = sectionattr::kExtOutsideFile | sectionattr::kExtReadFileHeader;
            c.flagMask = c.flagValue = sectionattr::kAttrWithFile;
        } else if (external == kExternalForReports) {
            c.mask = sectionattr::kExtOutsideFile;
            c.flagMask = c.flagValue = sectionattr::kAttrFileRole;
        } else {
            c.mask = sectionattr::kExtCountPages;
        }
    }
    return f;
}

} // namespace

int languageOrBoth(int language) { return language == 1 || language == 2 ? language : 3; }

int collectSections(RixPIO& store, int slot, int markMode, int scopeA, int scopeB, int external,
                    const std::vector<codenum>* list, int language)
{
    if (!store.isSlotInUse(slot))
        return 0;
    const bool structured = scopeA == kStructuredScope || scopeB == kStructuredScope;
    const bool edited = scopeA == kEditedScope || scopeB == kEditedScope;
    language = languageOrBoth(language);
    store.clearSectionMarks(slot);
    int marked = 0;
    // A list that is given but empty marks nothing; only a null pointer leads to the walk below.
    // Listed codes that are not valid or belong to another slot are passed over.
    if (list) {
        for (codenum code : *list)
            if (store.isValidCode(code) && codeSlot(code) == slot && store.isSectionInLanguage(code, language))
                marked += store.markSection(code, markMode, structured);
        return marked;
    }
    const SectAttrFilter filter = scopeFilter(store, slot, structured, edited, scopeA, external);
    for (codenum c = store.findFirstSection(slot, true, filter); !isNoSection(c); c = store.findNextSection(c, true, filter))
        if (store.isSectionInLanguage(c, language))
            marked += store.markSection(c, markMode, structured);
    return marked;
}

int markSelectedSections(RixPIO& store, int slot, const std::vector<codenum>& selected, int markMode,
                         bool allowStructured, bool includeType5)
{
    if (!store.isSlotInUse(slot))
        return 0;
    store.clearSectionMarks(slot);
    int marked = 0;
    for (codenum code : selected) {
        // The code is checked before its record is read. Rows of another slot are passed over, as
        // only this slot's marks were cleared.
        if (!store.isValidCode(code) || codeSlot(code) != slot)
            continue;
        const SectionEntry& e = store.getSectionRecord(code).entry;
        if (e.requiredFlag == 0 && (e.sourceType != 5 || includeType5))
            marked += store.markSection(code, markMode, allowStructured);
    }
    return marked;
}

// Appends to out without clearing it, and a code listed twice counts twice. With both flags off
// every valid code is kept; with both on a section must pass both tests.
int collectSelectedSections(RixPIO& store, const std::vector<codenum>& selected, bool usableOnly, bool editedOnly,
                            std::vector<codenum>* out)
{
    int count = 0;
    for (codenum code : selected) {
        if (!store.isValidCode(code))
            continue;
        const SectionEntry& e = store.getSectionRecord(code).entry;
        const bool open = openInEditingDocument(store, code);
        if (usableOnly && (open || e.level == sectionattr::kLevelInvalid))
            continue;
        if (editedOnly && (open || e.level != sectionattr::kLevelEdited))
            continue;
        if (out)
            out->push_back(code);
        ++count;
    }
    return count;
}

// With mask 0x03 and exclude 0x04, an attribute byte of 0x01 goes and 0x05 stays. Entries whose
// code is not valid stay too.
int dropMarkedByAttribute(RixPIO& store, std::uint8_t mask, std::uint8_t exclude, CodenumArray& sections)
{
    return sections.removeIf([&](std::uint32_t entry) {
        const codenum code = codeOf(entry);
        if (!store.isValidCode(code))
            return false;
        const std::uint8_t bits = store.getSectionRecord(code).entry.attributeMask;
        return (bits & mask) != 0 && (bits & exclude) == 0;
    });
}

// No exclude mask applies here, so the count can be higher than what dropMarkedByAttribute would
// remove.
int countByAttribute(RixPIO& store, std::uint8_t mask, const CodenumArray& sections)
{
    int count = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const codenum code = codeOf(sections[i]);
        if (store.isValidCode(code) && (store.getSectionRecord(code).entry.attributeMask & mask) != 0)
            ++count;
    }
    return count;
}

// Reads the marks as they stand, so they must be made first.
codenum firstMarkedWithAttribute(RixPIO& store, int slot, std::uint8_t mask)
{
    CodenumArray marked;
    store.collectMarkedSections(slot, marked, nullptr);
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const codenum code = codeOf(marked[i]);
        if (store.getSectionRecord(code).entry.attributeMask & mask)
            return code;
    }
    return kNoSection;
}

} // namespace tamrin
