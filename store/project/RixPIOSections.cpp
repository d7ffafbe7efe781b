// Adding sections to an open project and walking its sections, across the
// projects its link entries have open.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "store/project/AddRollback.h"

#include "sectiontext/lineformat/AnsiCase.h"
#include "store/undo/ChkPoint.h"
#include "store/project/SectionEntryText.h"

namespace tamrin {

namespace {

// Appends sections to an open project and finds sections by walking its groups, following link
// entries into other open projects when the filter asks for it. An add drops undone work, takes a
// snapshot, extends the last group, fills the record and its runtime state, and then stores the
// text; a failed text write puts the snapshot back. A walk keeps its way back in each entered
// slot's parentCode, so a search is started with findFirstSection and continued with
// findNextSection. The plain table searches stay inside one project and leave that state alone.
SectAttrValues valuesOf(const SectionEntry& e)
{
    return {e.kind, e.sourceType, e.level, e.attributeMask, e.requiredFlag, e.attributeSet, e.attributeValues};
}

// True when slot target is n or one of the projects the walk came through.
bool onWalkPath(RixPIOCore& store, int n, int target)
{
    // Climbs from n through the parentCode links. The step limit ends the climb if the links form
    // a ring, and the answer is then true, so the caller does not enter the target.
    for (int s = n, steps = 0; steps <= RixPIOCore::kSlots; ++steps) {
        if (s == target)
            return true;
        const codenum parent = store.slot(s).parentCode;
        if (isNoSection(parent))
            return false;
        s = codeSlot(parent);
    }
    return true;
}

} // namespace

StoreError RixPIOCore::addSection(int n, const SectionEntry& entry, std::string_view sourcePath, codenum& out,
                              bool keepAsIs, std::string_view name, const FormatSettings* format, int characterMode)
{
    out = kNoSection;
    clearProblem();
    if (!isSlotInUse(n))
        return err::BadSlot;
    // A project opened read-only is never written, and adding writes at once.
    if (slot(n).openMode == ProjectSlot::kReadOnly)
        return err::ReadOnly;
    // The outside file is read before anything is appended, so that a file
    // that cannot be taken leaves the project as it was.
    std::string content;
    if (!sourcePath.empty()) {
        if (const StoreError e = readSectionSourceFile(sourcePath, content))
            return e;
    }
    // This comes before the snapshot, so a rollback returns to the state after the undo history
    // was trimmed.
    endUndoBeforeAdd(n);
    ProjectSlot& s = slot(n);
    // A write that fails part-way (a full disk) takes the whole add back.
    const AddRollback before(s);
    // Failures routed through here restore the slot and clear out, which may already hold the new
    // code by the time the text is written.
    auto fail = [&](StoreError e) {
        before.restore(s);
        out = kNoSection;
        return writeProblem(e);
    };
    if (s.events->empty()) {
        if (const StoreError e = appendEventRecord(n))
            return fail(e);
    }
    if (const StoreError e = appendGroupBlock(n)) {
        if (e == err::TooManyGroups)
            return e;
        return fail(e);
    }
    trace(n, kTraceSection, "addSection");
    SectionTable& t = *s.sections;
    // The new section goes at the end of the last group. With 4 items there, item becomes 5 and
    // its runtime index i is 4.
    const int g = t.groupCount;
    const int item = t.itemCount(g) + 1;
    // The block's count and itemCount must stay equal; the walks in this class read itemCount.
    t.block(g).count = static_cast<std::uint16_t>(item);
    t.itemCount(g) = static_cast<std::uint16_t>(item);
    const codenum code = makeCodenum(n, g, item);
    SectionRecord& r = getSectionRecord(code);
    // The record is reset before the entry is copied in, so nothing left in that place reaches the
    // new section.
    r = SectionRecord::makeUnused();
    r.entry = entry;
    GroupRuntimeTable& rt = t.table(g);
    const auto i = static_cast<std::size_t>(item - 1);
    rt.open[i] = OpenSection{};
    rt.resetChain(item);
    // One bit per item: item 3 clears bit 2. The 64-bit cast matters because shifting a plain int
    // by 32 or more is undefined.
    rt.preChangeMask &= ~(std::uint64_t{1} << i);
    rt.selectionMark[i] = 0;
    rt.linkedSlot[i] = GroupRuntimeTable::kNoLinkedSlot;
    rt.pageCount[i] = GroupRuntimeTable::kUnknownPages;
    rt.editRequest[i].reset();
    rt.countChanged = 1;
    markSectionChanged(code);
    out = code;

    // With neither a path nor a named entry of source type 8, the section is left without text.
    // addSectionBuffer relies on this and stores the text itself.
    if (!sourcePath.empty() || (!name.empty() && entry.sourceType == 8)) {
        const bool clean = !keepAsIs && entry.sourceType == 0;
        // Without a path only the name is stored. With one, the content read at the top is passed
        // on, so the file is not read twice.
        const StoreError e = sourcePath.empty()
                                 ? storeFileAsSectionText(code, sourcePath, name, clean, format, characterMode)
                                 : writeSectionText(code, sourcePath, content, name, clean, format, characterMode);
        if (e)
            return fail(e);
        // This runs after the text write has merged the format settings into the record, or the
        // merge could set the bits again. The mask keeps bits 0, 1 and 7: 0x5D becomes 0x01.
        if (r.entry.level == sectionattr::kLevelMaster || r.entry.level == sectionattr::kLevelImported ||
            r.entry.level == sectionattr::kLevelSection)
            r.format.flags &= 0x83;
        // Only the exact value 0x80 is cleared; 0x81 stays as it is.
        if (r.format.auxFlags == 0x80)
            r.format.auxFlags = 0;
    }
    return err::Ok;
}

// Does nothing while a command is pending for the project or when there is no checkpoint store, so
// an add made inside a command leaves the history alone.
void RixPIOCore::endUndoBeforeAdd(int n)
{
    ChkPoint* chk = checkpoints();
    if (chk && chk->pending(n) == 0) {
        // Adding outside a command ends undo.
        dropUndoneSections(n);
        chk->trimHistory(n, -1);
    }
}

StoreError RixPIOCore::addSectionBuffer(int n, const SectionEntry& entry, std::string_view name, codenum& out,
                                    std::string_view text, bool clean, const FormatSettings* format,
                                    int characterMode)
{
    out = kNoSection;
    if (!isSlotInUse(n))
        return err::BadSlot;
    // Empty text is accepted only for a link entry of source type 8, whose record can consist of a
    // name alone.
    if (text.empty() && !(entry.kind == SectionEntry::kLink && entry.sourceType == 8))
        return err::ShortRead;
    if (slot(n).openMode == ProjectSlot::kReadOnly)
        return err::ReadOnly;
    // addSection makes this call too, but it has to happen before the snapshot below, which must
    // not include sections that undo is about to drop.
    endUndoBeforeAdd(n);
    const AddRollback before(slot(n));
    // The empty path and name make addSection skip its text step; the section it returns gets its
    // text from the next call.
    if (const StoreError e = addSection(n, entry, {}, out, true, {}, nullptr, 0))
        return e;
    if (const StoreError e = writeSectionText(out, {}, text, name, clean, format, characterMode)) {
        // No section without its text.
        before.restore(slot(n));
        out = kNoSection;
        return writeProblem(e);
    }
    return err::Ok;
}

// Returns the first match at or after the given position. A link that can be entered is replaced
// by the linked project's sections; one that cannot is tested against the filter like any other
// entry. Example: a link at group 1, item 3 is entered, and when that project is exhausted the
// walk resumes at group 1, item 4.
codenum RixPIOCore::walkSections(int n, int group, int item, bool skipRetired, const SectAttrFilter& filter)
{
    const bool follow = filter.followsLinks();
    SectionTable& t = *slot(n).sections;
    // The starting item applies to the first group only. Starting at group 2, item 5, the walk
    // takes group 3 from item 1.
    for (int g = group; g <= t.groupCount; ++g, item = 1) {
        for (int i = item; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            // This test precedes the link test, so a skipped retired link does not lead into its
            // project.
            if (skipRetired && isRetired(code))
                continue;
            const SectionEntry& e = getSectionRecord(code).entry;
            if (follow && e.kind == SectionEntry::kLink) {
                const std::uint32_t linked = linkedSlot(code);
                const int ls = static_cast<int>(linked);
                // A project already on the walk's path (projects that link
                // each other) is not entered again.
                if (linked != GroupRuntimeTable::kNoLinkedSlot && isSlotInUse(ls) && !onWalkPath(*this, n, ls)) {
                    // Set before descending: it is the only way back to this link, and onWalkPath
                    // reads it to detect loops.
                    slot(ls).parentCode = code;
                    return walkSections(ls, 1, 1, skipRetired, filter);
                }
            }
            if (filter.matches(valuesOf(e)))
                return code;
        }
    }
    const codenum parent = slot(n).parentCode;
    if (isNoSection(parent))
        return kNoSection;
    // Cleared on leaving, so a later search resumed in this project does not climb to a link from
    // a finished walk.
    slot(n).parentCode = kNoSection;
    return walkSections(codeSlot(parent), codeGroup(parent), codeItem(parent) + 1, skipRetired, filter);
}

codenum RixPIOCore::findFirstSection(int n, bool skipRetired, const SectAttrFilter& filter)
{
    if (!isSlotInUse(n))
        return kNoSection;
    slot(n).parentCode = kNoSection; // a new walk starts here
    return walkSections(n, 1, 1, skipRetired, filter);
}

// Continues from code using the parentCode links left by the earlier calls. Starting a new walk at
// a project that this one has entered clears its way back.
codenum RixPIOCore::findNextSection(codenum code, bool skipRetired, const SectAttrFilter& filter)
{
    if (isNoSection(code) || !isSlotInUse(codeSlot(code)))
        return kNoSection;
    return walkSections(codeSlot(code), codeGroup(code), codeItem(code) + 1, skipRetired, filter);
}

codenum RixPIOCore::firstSectionInLanguage(int n, bool skipRetired, const SectAttrFilter& filter, int language)
{
    codenum c = findFirstSection(n, skipRetired, filter);
    while (!isNoSection(c) && !isSectionInLanguage(c, language))
        c = findNextSection(c, skipRetired, filter);
    return c;
}

codenum RixPIOCore::nextSectionInLanguage(codenum code, bool skipRetired, const SectAttrFilter& filter, int language)
{
    codenum c = findNextSection(code, skipRetired, filter);
    while (!isNoSection(c) && !isSectionInLanguage(c, language))
        c = findNextSection(c, skipRetired, filter);
    return c;
}

// There is no backward walk, so every match is visited and the last one kept; with no match the
// result is kNoSection.
codenum RixPIOCore::lastSectionInLanguage(int n, bool skipRetired, const SectAttrFilter& filter, int language)
{
    codenum last = kNoSection;
    for (codenum c = firstSectionInLanguage(n, skipRetired, filter, language); !isNoSection(c);
         c = nextSectionInLanguage(c, skipRetired, filter, language))
        last = c;
    return last;
}

codenum RixPIOCore::firstSection(int n, bool skipRetired)
{
    return firstInTable(n, skipRetired, [](const SectionEntry& e) { return e.kind == 0; });
}

codenum RixPIOCore::findSectionOfKind(int n, std::int32_t kind)
{
    return firstInTable(n, true, [kind](const SectionEntry& e) { return e.kind == kind; });
}

// Looks at the project's own table only and does not touch parentCode, so it can be called in the
// middle of a walk.
codenum RixPIOCore::firstInTable(int n, bool skipRetired, const std::function<bool(const SectionEntry&)>& matches)
{
    if (!isSlotInUse(n))
        return kNoSection;
    SectionTable& t = *slot(n).sections;
    for (int g = 1; g <= t.groupCount; ++g)
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            if (!(skipRetired && isRetired(code)) && matches(getSectionRecord(code).entry))
                return code;
        }
    return kNoSection;
}

std::string RixPIOCore::getSectionNumberText(codenum code) { return numberText(getSectionRecord(code).entry); }

std::string RixPIOCore::sectionFileKey(codenum code, bool join)
{
    // The namespace qualifier is needed: inside the class the plain name finds this member, not
    // the free function.
    return tamrin::sectionFileKey(getSectionRecord(code).entry, join);
}

// Only the low 16 bits of each argument are used as the code. The comparison ignores letter case
// and goes character by character, so the text "10" sorts before "9".
int RixPIOCore::compareSectionsByNumber(std::uint32_t a, std::uint32_t b)
{
    const std::string x = toAnsiUpper(getSectionNumberText(static_cast<codenum>(a & 0xFFFF)));
    const std::string y = toAnsiUpper(getSectionNumberText(static_cast<codenum>(b & 0xFFFF)));
    return x.compare(y);
}

} // namespace tamrin
