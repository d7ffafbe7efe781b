/*
 * Builds a project's List of Contents as a stored section, either a lasting one that replaces the
 * existing list or a retired one made for a single print run. buildListOfContents takes header
 * texts from a section that parses, settles number, title and layout, gathers the section lines,
 * and has the text laid out before anything is stored. Storing and marking then run under one
 * checkpoint, each step taking the command lock for itself. Header texts pass through the engine
 * in the OEM code page, while section titles and messages are ANSI, so conversions sit at those
 * borders.
 */
#include "projectview/reports/ListOfContents.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/LocText.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/reports/ReportText.h"
#include "projectview/editing/EditStrings.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "platform/CodePage1252.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/undo/CommandId.h"
#include "store/undo/ViewRefresher.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tamrin {

namespace {

constexpr std::uint8_t kLocMark = 0x04;

bool frenchInterface() { return interfaceLanguage() == French; }

// Always fills exactly one criterion; locSections relies on room for a second one behind it.
SectAttrFilter entriesFilter(bool mastersOnly)
{
    SectAttrFilter f;
    if (mastersOnly)
        f.addCriterion(1, 0, SectAttrCriterion::kAnyMask, false);
    else
        f.addCriterion(0, SectAttrCriterion::kAnyLevel, SectAttrCriterion::kAnyMask, false);
    return f;
}

// Starts from the filter that takes everything and narrows its first criterion to entries carrying
// the List of Contents mark.
SectAttrFilter locFilter()
{
    SectAttrFilter f = SectAttrFilter::all();
    f.criteria[0].mask = kLocMark;
    return f;
}

// From form 3 on each form needs three more columns: 12, 15, 18. Every other form gets 9.
int numberColumnWidth(int form)
{
    switch (form) {
    case 3: return 12;
    case 4: return 15;
    case 5: return 18;
    default: return 9;
    }
}

// The header texts of a section, read as line text in the build's language.
enum class HeaderRead { Parsed, NotParsed, OpenFailed };
// The engine is prepared with the section's own layout before parsing, and its texts are of use to
// the caller only after Parsed. Failing to open and failing to parse are kept apart because
// headerSource stops on the first and moves on after the second.
HeaderRead readHeader(RixPIO& store, codenum code, bool french, bool mastersOnly, HDRUtils& engine)
{
    if (store.ZopenSection(code, french ? 1 : 0, mastersOnly, 0, false, false, nullptr, false) != err::Ok)
        return HeaderRead::OpenFailed;
    OpenedSection opened(store, code);
    prepareHeaderEngine(engine, french ? 1 : 0, store.getSectionRecord(code).layout);
    return engine.parseSectionHeader({}, opened.text(), sectionformat::LineFormat, false, false) ? HeaderRead::Parsed
                                                                                                  : HeaderRead::NotParsed;
}

// The language of a List of Contents: 2 neutral (master kinds), else its
// entry's language, else its format's.
int locLanguage(RixPIO& store, codenum code)
{
    const SectionRecord& r = store.getSectionRecord(code);
    const int type = r.entry.sourceType;
    if (type == 1 || type == 6 || type == 5 || type == 9)
        return 2;
    // The entry's value bit counts only when the matching set bit says it was given.
    if (r.entry.attributeSet & 0x01)
        return r.entry.attributeValues & 0x01;
    // French needs both bits: 0x80 says the format carries a language and 0x01 which one.
    // setLocMarks writes 0x80 every time, so a list marked there reads back correctly.
    return (r.format.flags & 0x80) && (r.format.flags & 0x01) ? 1 : 0;
}

// Finds the list to replace. When both languages are asked for, the last list of either is taken
// first, and one that is not in the project's language gives way to a second search in that
// language.
codenum existingList(RixPIO& store, int slot, int language, bool projectFrench)
{
    const SectAttrFilter filter = locFilter();
    codenum found = store.lastSectionInLanguage(slot, true, filter, language);
    if (language == 3 && !isNoSection(found)) {
        const bool french = locLanguage(store, found) == 1;
        // In a French project whose last list is English, the search is repeated for French and
        // may find none, in which case a new list is added. A neutral list counts as not French
        // here.
        if (french != projectFrench)
            found = store.lastSectionInLanguage(slot, true, filter, projectFrench ? 2 : 1);
    }
    return found;
}

std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%4.4d/%2.2d/%2.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

void refuse(const std::string& text) { notifier().show(Severity::Warning, text); }

struct Header {
    std::string projectName, second, date;
    HdrLayout sourceLayout;
};

// The first section that passes the filter and whose header parses; none
// (after saying why when it matters) when there is no such section.
std::optional<Header> headerSource(RixPIO& store, const LocRequest& r, bool french)
{
    const SectAttrFilter filter = entriesFilter(r.mastersOnly);
    codenum c = store.findFirstSection(r.slot, true, filter);
    if (isNoSection(c)) {
        notifier().show(Severity::Warning,
                        frenchInterface() ? utf8ToAnsi("Pour créer table des matières, il faut au moins une section "
                                                       "à réviser dans votre projet.")
                                          : std::string("You must have at least one editable section in your project "
                                                        "for a List of Contents."));
        return std::nullopt;
    }
    const SectAttrFilter plain = entriesFilter(false);
    for (; !isNoSection(c); c = store.findNextSection(c, true, plain)) {
        HDRUtils engine;
        const HeaderRead read = readHeader(store, c, french, r.mastersOnly, engine);
        // A section that cannot be opened ends the whole build, whereas one whose header does not
        // parse is passed over.
        if (read == HeaderRead::OpenFailed) {
            refuse("CTamrinPView::buildLOC - openSection FAILURE.");
            return std::nullopt;
        }
        if (read == HeaderRead::Parsed) {
            Header h;
            h.sourceLayout = store.getSectionRecord(c).layout;
            const ProjectHeader& project = *store.slot(r.slot).header;
            // The second project line stays empty for masters, and the date is today's instead of
            // one read from a header. The name is converted because the engine expects OEM text.
            if (r.mastersOnly) {
                // The project's own name stands for the masters' family title.
                h.projectName = codePages().ansiToOemText(fieldText(project.name));
                h.date = todayText();
            } else {
                h.projectName = std::string(
                    fieldText(french ? engine.texts.projectNameFrench : engine.texts.projectNameEnglish));
                h.second = std::string(fieldText(engine.texts.secondProjectLine));
                h.date = std::string(fieldText(engine.texts.date));
            }
            return h;
        }
    }
    // Sections exist but none has a header that parses; the build ends without a message.
    return std::nullopt;
}

// A project's custom layout is used as it is. Otherwise the default layout is adapted to the
// header style: low bits above 1 choose layout type 2, and the top bit is passed on as a switch,
// so 0x82 gives type 2 with the switch on.
HdrLayout locLayout(const ProjectHeader& project)
{
    if (project.customLayout)
        return project.layout;
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType((project.headerStyle & 0x07) > 1 ? 2 : 1, (project.headerStyle & 0x80) != 0);
    return layout;
}

// Pads a five-character number to fill its field: "Section" takes 7 columns, so a width of 15
// leaves 3 blanks, 14 leaves 2, and a narrower field gets 1. Numbers of another length always get
// one blank.
std::string sectionNumberText(const std::string& number, const HdrLayout& layout)
{
    if (number.size() != 5)
        return "Section " + number;
    const HdrLayoutItem& item = layout.item(3);
    const int width = item.lastColumn - item.firstColumn + 1;
    return std::string("Section") + (width >= 15 ? "   " : width == 14 ? "  " : " ") + number;
}

// The header rows the layout's items reach.
int headerRowCount(const HdrLayout& layout)
{
    // Above type 1 the header spans from the first row of item 5 to the last row of item 6; both
    // ends count, hence the 1 added.
    if (layout.layoutType > 1)
        return layout.item(6).lastRow - layout.item(5).firstRow + 1;
    return layout.item(1).lastRow - layout.item(1).firstRow + 1;
}

// Collects codes first, sorts them by section number, and only then reads titles and page counts,
// so headers are opened just for sections that end up in the list.
std::vector<LocSection> locSections(RixPIO& store, const LocRequest& r, bool french)
{
    SectAttrFilter filter = entriesFilter(r.mastersOnly);
    // External entries whose page count their entry keeps.
    SectAttrCriterion& external = filter.criteria[filter.count++];
    external = SectAttrCriterion{};
    external.kind = 3;
    external.type = 5;
    external.level = 7;
    external.mask = 0x10;
    std::vector<codenum> codes;
    // The store's language argument uses 1 for English and 2 for French, as LocRequest does.
    for (codenum c = store.firstSectionInLanguage(r.slot, true, filter, french ? 2 : 1); !isNoSection(c);
         c = store.nextSectionInLanguage(c, true, filter, french ? 2 : 1)) {
        // A List of Contents does not list itself or another one.
        if (store.getSectionRecord(c).entry.attributeMask & kLocMark)
            continue;
        // A print run lists what the counting pass has counted; a lasting list takes the entry's
        // own count without this test.
        if (r.forPrinting && store.getPageCount(c) == GroupRuntimeTable::kUnknownPages)
            continue;
        codes.push_back(c);
    }
    // Stable, so sections with equal numbers keep the order in which the store returned them.
    std::stable_sort(codes.begin(), codes.end(),
                     [&](codenum a, codenum b) { return store.compareSectionsByNumber(a, b) < 0; });
    std::vector<LocSection> sections;
    for (codenum c : codes) {
        const SectionEntry& e = store.getSectionRecord(c).entry;
        LocSection s;
        s.number = numberText(e);
        s.pages = r.forPrinting ? store.getPageCount(c) : e.legacyByte;
        s.title = std::string(title(e));
        HDRUtils engine;
        // Masters show the title from their header. If that header cannot be read, the entry's
        // title set above remains.
        if (r.mastersOnly && readHeader(store, c, french, true, engine) == HeaderRead::Parsed)
            s.title = codePages().oemToAnsiText(
                fieldText(french ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish));
        sections.push_back(std::move(s));
    }
    return sections;
}

// Runs change under the project's command lock; says so when another command holds it.
template <class Change>
StoreError underLock(ChkPoint& checkpoints, int slot, CommandId id, Change&& change)
{
    // The lock lives until this function returns, so it covers the whole change. When it is
    // refused, change does not run and the lock's status goes back, which lets callers recognise a
    // refusal that has already been reported.
    const CommandLock lock(&checkpoints, slot, id, CommandLockKind::Sections);
    if (!lock.granted()) {
        refuse(commandRefusedText("store the List of Contents"));
        return lock.status();
    }
    return change();
}

// Marks, language and layout of the stored List of Contents.
void setLocMarks(RixPIO& store, codenum code, bool french, const HdrLayout& layout)
{
    SectionRecord& record = store.getSectionRecord(code);
    const int slot = codeSlot(code);
    if (!(record.entry.attributeMask & kLocMark)) {
        store.trace(slot, RixPIO::kTraceSection, "setAttrUse - TRUE");
        record.entry.attributeMask |= kLocMark;
    }
    // Clears the old language bit, then sets 0x80 and the new language: flags of 0x01 become 0x80
    // for an English list, and 0x00 becomes 0x81 for a French one.
    const std::uint8_t flags = static_cast<std::uint8_t>((record.format.flags & ~0x01) | 0x80 | (french ? 1 : 0));
    if (flags != record.format.flags) {
        store.trace(slot, RixPIO::kTraceSection, "setFlagVal");
        record.format.flags = flags;
    }
    // The layout is replaced and the section marked as changed even when mark and flags were
    // already right.
    record.layout = layout;
    store.markSectionChanged(code);
}

} // namespace

// Returns the code of the list it stored, or kNoSection when nothing was stored. That covers
// failures and also an existing list whose text came out the same, so a caller cannot take
// kNoSection as an error by itself.
codenum buildListOfContents(RixPIO& store, ChkPoint& checkpoints, const LocRequest& r, DivisionTitles* titles,
                            ViewRefresher* views)
{
    if (!store.isSlotInUse(r.slot))
        return kNoSection;
    const ProjectHeader& project = *store.slot(r.slot).header;
    const bool projectFrench = project.language == 1;
    // Language 3 builds one list in the project's language, not one for each language.
    const bool french = r.language == 3 ? projectFrench : r.language == 2;
    // Set when one language is asked for and it is not the project's: language 2 in an English
    // project makes a secondary list, which is numbered differently.
    const bool secondary = r.language != 3 && french != projectFrench;
    const bool sixDigits = r.numberForm >= 3;

    const std::optional<Header> header = headerSource(store, r, french);
    if (!header)
        return kNoSection;
    // A list for printing never replaces a stored one; it is always added as a new section.
    const codenum existing = r.forPrinting ? kNoSection : existingList(store, r.slot, r.language, projectFrench);
    const std::string number = locNumber(fieldText(project.locSuffix), secondary,
                                         isNoSection(existing) ? std::string() : store.getSectionNumberText(existing),
                                         sixDigits);
    // An empty number means that no number in the permitted range could be formed.
    if (number.empty()) {
        refuse("The List of Contents of the other language would be numbered past 00 09 99: choose a smaller "
               "number suffix in the project's properties.");
        return kNoSection;
    }
    const HdrLayout layout = locLayout(project);
    std::string titleText = french ? utf8ToAnsi("Table des matières") : std::string("List of Contents");
    // A list whose title was in capitals keeps that style. The French search text stops before the
    // accented letter, so the match does not depend on how that letter is encoded.
    if (!isNoSection(existing)) {
        const std::string was(title(store.getSectionRecord(existing).entry));
        if (was.find("LIST OF CONTENTS") != std::string::npos || was.find("TABLE DES MATI") != std::string::npos)
            titleText = toAnsiUpper(titleText);
    }

    LocInput in;
    in.width = layout.width;
    in.numberWidth = numberColumnWidth(r.numberForm);
    // Checked before anything is stored, because the number column takes its share of the layout
    // and the titles get what remains.
    if (locTitleWidth(in) < kLocMinTitleWidth) {
        refuse("The header layout is " + std::to_string(in.width) +
               " columns wide: too narrow for a List of Contents (titles need at least " +
               std::to_string(kLocMinTitleWidth) + " columns).");
        return kNoSection;
    }
    HDRUtils engine;
    prepareHeaderEngine(engine, french ? 1 : 0, layout);
    const std::string_view second = header->second;
    // The texts have to be in the engine before setHdrDataIntoLayout places them in rows. The view
    // points into header, which therefore must stay alive until then.
    engine.setHeaderTexts(header->projectName, codePages().ansiToOemText(titleText),
                          sectionNumberText(number, layout), "Page  1", header->date, &second, 0, 0, french ? 1 : 0, 0);
    engine.headerLoaded = 1;
    if (const int rc = engine.setHdrDataIntoLayout(layout.itemCount, layout.rows, layout.width)) {
        refuse("CTamrinPView::buildLOC - setHdrDataIntoLayout FAILURE, errcod=" + std::to_string(rc));
        return kNoSection;
    }
    // The layout's rows come from project data, so the count is held within the engine's line
    // slots before they are indexed.
    const int rows = std::clamp(headerRowCount(layout), 0, HeaderLines::kSlots);
    for (int row = 0; row < rows; ++row)
        in.headerRows.emplace_back(engine.headerLines.lineTexts[static_cast<std::size_t>(row)].data());

    in.flags = project.locFlags;
    in.french = french;
    in.sixDigitNumbers = sixDigits;
    in.number = number;
    // A missing section of this kind is passed over silently and one that cannot be opened is
    // reported; in both cases the list is built without that file.
    auto fileOfKind = [&](std::int32_t kind, const char* which) -> std::optional<std::vector<std::string>> {
        const codenum c = store.findSectionOfKind(r.slot, kind);
        if (isNoSection(c))
            return std::nullopt;
        if (store.ZopenSection(c, 0, false, 0, false, true, nullptr, false) != err::Ok) {
            refuse(std::string("CTamrinPView::buildLOC - openSection ") + which + " file FAILURE.");
            return std::nullopt;
        }
        OpenedSection opened(store, c);
        return splitLocFile(opened.text());
    };
    if (in.flags & kLocTopFile)
        in.topFile = fileOfKind(SectionEntry::kLocTop, "TOP");
    if (in.flags & kLocBottomFile)
        in.bottomFile = fileOfKind(SectionEntry::kLocBottom, "BOTTOM");
    // Division titles need both the project flag and a title source. The lambda keeps the raw
    // pointer, so titles must outlive the call to buildLocLines. The edition follows the same
    // six-digit choice as the numbers.
    if (titles && (in.flags & kLocDivisionTitles)) {
        (void)titles->load(french ? 1 : 0, true);
        titles->selectEdition(sixDigits ? 1 : 0);
        in.divisionTitle = [titles](const std::string& division) { return titles->titleOf(division); };
    }
    in.sections = locSections(store, r, french);
    const std::optional<LocBuild> build = buildLocLines(in);
    if (!build)
        return kNoSection;
    // A cut top or bottom file brings a warning, but the list is still stored with the part that
    // fitted.
    if (build->topCut)
        notifier().show(Severity::Warning, reportString(reportstr::TopFileCut, {std::to_string(build->topTaken)}));
    if (build->bottomCut)
        notifier().show(Severity::Warning,
                        reportString(reportstr::BottomFileCut, {std::to_string(build->bottomTaken)}));
    std::string text = locStoredText(build->lines, in.width);

    codenum stored = kNoSection;
    bool unchanged = false;
    // Print lists are recorded under the same command id as the temporary print-all section.
    const CommandId id = r.forPrinting ? cmd::AddTmpSection : cmd::ListContents;
    if (!isNoSection(existing)) {
        // The existing list is opened both to compare its text and to be closed again with the new
        // text, so every path from here must close or reset it.
        if (store.ZopenSection(existing, 0, false, 0, false, true, nullptr, false) != err::Ok) {
            refuse("CTamrinPView::buildLOC - ZopenSection existing LOC FAILURE.");
            return kNoSection;
        }
        const auto& open = store.runtime(existing).open[static_cast<std::size_t>(codeItem(existing) - 1)];
        // With identical text the section is reset and no checkpoint is begun, so the command
        // leaves no change to undo.
        if (open.text && *open.text == text) {
            (void)store.resetSection(existing);
            notifier().show(Severity::Info, reportString(reportstr::LocUnchanged));
            unchanged = true;
        }
    }
    if (!unchanged) {
        // One checkpoint spans both storing the text and setting the marks: it is committed when
        // both succeed and discarded otherwise.
        const int position = checkpoints.beginCheckpoint(r.slot, id, 1);
        StoreError rc = err::Ok;
        if (!isNoSection(existing)) {
            rc = underLock(checkpoints, r.slot, id, [&] { return store.zcloseSection(existing, text, stored, false); });
        } else {
            // A new entry carries number, title, language and date from the start, while format
            // flags and layout follow in setLocMarks once the section has a code.
            SectionEntry entry;
            entry.level = r.forPrinting ? 8 : 4;
            entry.attributeMask = kLocMark;
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            entry.date.set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec);
            setShortNumber(entry, number);
            // The header date is cut to 15 characters before it goes into the entry's field.
            copyToField(entry.approvalDate, boundedCopy(header->date, 15));
            setTitle(entry, titleText);
            setLanguage(entry, french ? 1 : 0);
            rc = underLock(checkpoints, r.slot, id, [&] {
                StoreError added =
                    store.addSectionBuffer(r.slot, entry, "ListOfContents.spd", stored, text, false, nullptr, 0);
                // Retired under the same lock that added it, before another command can get in
                // between.
                if (added == err::Ok && r.forPrinting)
                    store.setSectionRetired(stored, nullptr);
                return added;
            });
        }
        // The first lock was released when underLock returned, so the marks need one of their own.
        // The change itself always answers Ok, which leaves a refused lock as the one way this
        // step can fail.
        if (rc == err::Ok)
            rc = underLock(checkpoints, r.slot, id, [&] {
                setLocMarks(store, stored, french, layout);
                return err::Ok;
            });
        if (rc == err::Ok) {
            checkpoints.commitCheckpoint(r.slot, position, 1);
        } else {
            // A refused lock is left out of the messages because underLock has already reported
            // it.
            if (rc == err::TooManyGroups)
                notifier().show(Severity::Warning, editString(editstr::ProjectFull));
            else if (rc != err::LockNotHeld)
                refuse(isNoSection(existing) ? "CTamrinPView::buildLOC - addSectionBuffer FAILURE."
                                             : "CTamrinPView::buildLOC - zcloseSection FAILURE.");
            // The existing list was opened for comparison above and must not stay open after a
            // failed store.
            if (!isNoSection(existing))
                (void)store.resetSection(existing);
            checkpoints.discardCheckpoint(r.slot);
            // Clearing the code keeps the auto-save below from touching a list whose checkpoint
            // was discarded.
            stored = kNoSection;
        }
    }
    // A failed auto-save is only a warning: the list is already in the project and its code is
    // still returned.
    if (!isNoSection(stored) && store.autoSaves(r.slot))
        if (const StoreError rc = store.autoSaveSection(stored, existing); rc != err::Ok)
            notifier().show(Severity::Warning,
                            "PRJFuncs: Error auto-saving the new List of Contents, rc=" + std::to_string(rc) + ".");
    (void)store.reassignParentCodes(r.slot);
    // Reached after an unchanged text or a failed store as well, so the views are refreshed in
    // those cases too.
    if (views)
        views->refreshViews(false, 99);
    return stored;
}

} // namespace tamrin
