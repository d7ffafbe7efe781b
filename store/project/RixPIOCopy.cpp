// Sections copied from one open project into another: each copy keeps its
// look (as overrides where the target's format or header differs), copies of
// two versions of a section are linked again, and one operation's copies share
// a batch number.
#include "store/project/RixPIO.h"

#include "platform/Services.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {

// Item numbers in a codenum start at 1 and the runtime arrays at 0, so item 1 gives index 0; an
// item of 0 would wrap to a huge index.
std::size_t itemIndex(codenum code) { return static_cast<std::size_t>(codeItem(code) - 1); }

// Compared as the font dialog writes them: as strings when the source's name
// ends in its field, else all 31 bytes.
bool fontDiffers(const FormatSettings& source, const FormatSettings& target)
{
    const auto& a = source.fontName;
    // The search and the compare both stop at the field's size, so neither reads past a name that
    // fills it without a NUL. Bytes after the NUL are leftovers and do not count as a difference.
    if (std::memchr(a.data(), 0, a.size()))
        return std::strncmp(a.data(), target.fontName.data(), a.size()) != 0;
    return a != target.fontName;
}

// One override flag covers all four tab settings, so a difference in any one of them is enough.
bool tabsDiffer(const FormatSettings& a, const FormatSettings& b)
{
    return a.indent != b.indent || a.spacing != b.spacing || a.tabStops != b.tabStops ||
           a.tabAttributes != b.tabAttributes;
}

} // namespace

// Adds the section to the target first, then overwrites the new record with the source's settings,
// and last decides which overrides it needs. fresh stays kNoSection on every error return.
StoreError RixPIOCore::copySectionProjectToProject(int target, codenum source, int flags, std::uint16_t batch,
                                               codenum& fresh)
{
    fresh = kNoSection;
    if (!isSlotInUse(target) || !isValidCode(source))
        return err::BadSlot;
    if (isSectionOpen(source))
        return err::SectionOpen;
    const SectionRecord& from = getSectionRecord(source);
    // Taken by value, so the add below works from its own copy of the entry and not from a
    // reference into the store's tables.
    const SectionEntry entry = from.entry;
    const bool whole = flags & kCopyWholeProject;
    codenum made = kNoSection;
    // An offset of 0 means the section has no stored text; only its entry is then added, with an
    // empty source path.
    if (from.textOffset != 0) {
        std::string name, text;
        if (const StoreError e = readStoredText(source, kReadWhole, FormatSettings::makeDefault(), &name, &text,
                                                nullptr))
            return e;
        if (const StoreError e = addSectionBuffer(target, entry, name, made, text, entry.sourceType == 0, nullptr, 0))
            return e;
    } else if (const StoreError e = addSection(target, entry, {}, made)) {
        return e;
    }
    if (!whole)
        trace(target, kTraceSection, "copySectionProjectToProject");

    // Both records are looked up after the add, so neither reference predates what the add does to
    // the tables.
    SectionRecord& to = getSectionRecord(made);
    const SectionRecord& src = getSectionRecord(source);
    to.isRetired = src.isRetired;
    to.format = src.format;
    to.layout = src.layout;
    to.kept450 = src.kept450;
    // The source's value is a code in the source project's numbering and would name an unrelated
    // section here. copySelectedSectionsToProject sets it again when the older version is copied
    // too.
    to.replacedCode = 0;
    markSectionChanged(made);

    if (!whole && (flags & kCopyCheckHeader) && projectHeaderDiffers(made, false))
        setAuxFlagVal(made, FormatSettings::kAuxOwnHeader, true);
    // Only settings that differ from the target project's get an override; the rest go on
    // following the project. A whole-project copy needs none, as copyHeaderSettings has already
    // brought the source's format over.
    if (!whole && (flags & kCopyKeepFormat)) {
        const FormatSettings& project = slot(target).header->format;
        const FormatSettings& own = src.format;
        if ((own.flags & FormatSettings::kJustified) != (project.flags & FormatSettings::kJustified))
            setFlagVal(made, FormatSettings::kOverrideJustification, true);
        if ((own.width & FormatSettings::kWidthMask) != (project.width & FormatSettings::kWidthMask))
            setFlagVal(made, FormatSettings::kOverrideWidth, true);
        if (fontDiffers(own, project))
            setFlagVal(made, FormatSettings::kOverrideFont, true);
        if (own.fontSize != project.fontSize)
            setFlagVal(made, FormatSettings::kOverrideSize, true);
        if (tabsDiffer(own, project))
            setFlagVal(made, FormatSettings::kOverrideTabs, true);
    }
    getSectionRecord(made).copyBatch = batch;
    fresh = made;
    return err::Ok;
}

// Copies field by field so that the target keeps its other header values, such as its batch
// counter. Both slots must be in use, which the caller checks.
void RixPIOCore::copyHeaderSettings(int target, int source)
{
    const ProjectHeader& from = *slot(source).header;
    ProjectHeader& to = *slot(target).header;
    to.headerStyle = from.headerStyle;
    to.customLayout = from.customLayout;
    to.kept99 = from.kept99;
    to.layout = from.layout;
    to.layout.packedType1 = to.layout.packedType2 = 0;
    to.layout.recountRows();
    to.kept260 = from.kept260;
    to.word432 = from.word432;
    to.flagsSet = from.flagsSet;
    to.flagValues = from.flagValues;
    to.margins = from.margins;
    to.format = from.format;
    to.locFlags = from.locFlags;
    to.byte481 = from.byte481;
    to.kept482 = from.kept482;
    to.word484 = from.word484;
    to.locSuffix = from.locSuffix;
}

// Works in passes over the source table: adjust the marks, copy in order of mark, link the copies,
// auto-save, reassign parents. If a copy fails, count holds the copies made so far and the later
// passes do not run.
StoreError RixPIOCore::copySelectedSectionsToProject(int target, int source, int& count, int flags)
{
    count = 0;
    if (!isSlotInUse(target) || !isSlotInUse(source))
        return err::BadSlot;
    const bool whole = flags & kCopyWholeProject;
    if (whole)
        copyHeaderSettings(target, source);

    SectionTable& t = *slot(source).sections;
    const auto forEachSource = [&](auto&& visit) {
        for (int g = 1; g <= t.groupCount; ++g)
            for (int i = 1; i <= t.itemCount(g); ++i)
                visit(makeCodenum(source, g, i));
    };
    auto mark = [&](codenum c) -> std::uint32_t& { return runtime(c).selectionMark[itemIndex(c)]; };

    // A section whose older version is copied takes its newer one along.
    forEachSource([&](codenum c) {
        const std::uint16_t named = runtime(c).chainMark[itemIndex(c)];
        if (named == kUnassignedCode)
            return;
        const codenum base = codeInSlot(source, named);
        const std::uint16_t first = runtime(base).firstSuccessor[itemIndex(base)];
        const std::uint16_t second = runtime(base).secondSuccessor[itemIndex(base)];
        if (first == 0)
            return;
        // The first successor is raised only when it is marked itself and no second successor is.
        // A mark of 1 becomes 2, so it is copied in a later round than the sections still at 1.
        const codenum firstCode = codeInSlot(source, first);
        const bool secondMarked = second != 0 && !isSectionUnmarked(codeInSlot(source, second));
        if (!isSectionUnmarked(firstCode) && !secondMarked)
            ++mark(firstCode);
    });

    // With the counter at 7, every copy here gets batch 8; the counter itself moves to 8 only
    // after all copies have succeeded.
    const std::uint16_t batch = static_cast<std::uint16_t>(slot(target).header->copyBatchCounter + 1);
    // The source's list positions serve below as a map from each section to its copy's local code,
    // so old values must go first.
    clearListPositions(source);
    CodenumArray fresh;
    for (std::uint32_t value = 1; value <= 3; ++value) {
        StoreError failed = err::Ok;
        forEachSource([&](codenum c) {
            // The walk cannot be broken off from inside, so after a failure the remaining visits
            // do nothing.
            if (failed || mark(c) != value)
                return;
            codenum made = kNoSection;
            failed = copySectionProjectToProject(target, c, flags, batch, made);
            if (failed)
                return;
            ++count;
            if (!whole)
                fresh.add(made);
            setListPosition(c, localCode(made));
        });
        if (failed)
            return failed;
    }
    ++slot(target).header->copyBatchCounter;
    if (!whole)
        trace(target, kTraceSection, "copySelectedSectionsToProject - Assign parent codes");

    // Copies of two marked versions of one section are linked as they were.
    forEachSource([&](codenum c) {
        if (isSectionUnmarked(c))
            return;
        // Walks back to the nearest older version that is also marked. With versions A, B and C,
        // oldest first, and only A and C marked, C's copy is linked straight to A's. This waits
        // until all copies exist, because the link needs both local codes.
        codenum cur = c;
        std::uint16_t prev = 0;
        // The step limit and the check for a version that names itself keep a circular chain from
        // looping forever.
        for (int steps = 0; steps < 4096 && previousVersion(cur, true, prev, false); ++steps) {
            const codenum older = codeInSlot(source, prev);
            if (older == cur)
                break;
            if (!isSectionUnmarked(older)) {
                const codenum copy = codeInSlot(target, getListPosition(c));
                getSectionRecord(copy).replacedCode =
                    static_cast<std::uint16_t>(SectionRecord::kReplacedFlag | getListPosition(older));
                markSectionChanged(copy);
                break;
            }
            cur = older;
        }
    });

    if (!whole && autoSaves(target) && fresh.size() > 0) {
        fresh.sort();
        // The copies stand in memory and go with the next save; the user hears why this one failed.
        if (const StoreError e = autoSaveSections(fresh, true, true))
            notifier().show(Severity::Warning,
                            "RixPIO::copySelectedSectionsToProject - Error auto-saving the copied sections, rc=" +
                                std::to_string(e) + "." + writeFailureSentence(e));
    }
    // Runs after the linking, since replacedCode has changed by then; its result is what the
    // caller gets, while a failed auto-save only shows a warning.
    return reassignParentCodes(target);
}

} // namespace tamrin
