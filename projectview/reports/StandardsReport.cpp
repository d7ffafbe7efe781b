/*
 * Builds the report of the standards that a project's sections cite. One loop over the sections
 * loads each, runs the reference pass, and files every reference twice: in the section's own text
 * block and in a project-wide entry per distinct standard. Only after the last section is the
 * output put together: banner, sections with outdated citations, cited standards, then the section
 * blocks. The standards database is optional; without it the entries have no title and no current
 * edition. The record lists must outlive the elements, whose occurrences stay with them.
 */
#include "projectview/reports/StandardsReport.h"

#include "master/layout/SectionNumbers.h"
#include "platform/AppSingletons.h"
#include "platform/AsciiNoCase.h"
#include "platform/CodePage1252.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/ReportCollections.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/ReportStrings.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/standards/StandardDesignation.h"
#include "store/project/RixPIO.h"

#include <algorithm>

namespace tamrin {

namespace {

// Stands in for a blank that must not become a line break: lists are wrapped with it in place, and
// it is turned back into a blank afterwards.
constexpr char kHard = '\xB0';
// A reference whose fallbackOrganisation holds this value gets no "(chg2 ...)" note.
constexpr std::uint8_t kNoFallback = 255;
constexpr std::size_t kTitleWidth = 47;
const std::string kFiveTabs(5, '\t');

std::string replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty, or the loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The first prefix form of the organisations' table that starts text.
StandardOrgCode prefixCodeOf(std::string_view text)
{
    // The first match in table order wins, even if a later prefix is longer. A missing member ends
    // its row and an empty form ends its member, so the table must be filled without gaps.
    for (int row = 0; row < StandardsOrgTable::kRowCount; ++row)
        for (int member = 0; member < 4; ++member) {
            const StandardOrgCode first = StandardOrgCode::make(row, member, 0);
            if (!StandardsOrgTable::member(first))
                break;
            for (int form = 0; form < 4; ++form) {
                const StandardOrgCode code = StandardOrgCode::make(row, member, form);
                const std::string_view prefix = StandardsOrgTable::prefixForm(code);
                if (prefix.empty())
                    break;
                if (startsWithNoCase(text, prefix))
                    return StandardOrgCode{0x10000u | code.value};
            }
        }
    return kUnknownStandardOrg;
}

// Gives an empty name for a code the table does not know.
std::string organisationName(std::uint8_t organisation)
{
    const StandardsOrgMember* member = StandardsOrgTable::member(StandardOrgCode{organisation});
    return member ? std::string(member->name) : std::string();
}

bool frenchInterface() { return interfaceLanguage() == French; }

// A final ".0" is shown as a note: "2.1.0" becomes "2.1 (Spec Note)" in English. A path of just
// ".0" is left alone by the size test.
std::string locationText(std::string_view path)
{
    if (path.empty())
        return frenchInterface() ? "inconnu" : "unknown";
    std::string text(path);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.resize(text.size() - 2);
        text += frenchInterface() ? utf8ToAnsi(" (rédacteur)") : std::string(" (Spec Note)");
    }
    return text;
}

// Revision "1999", edition "3" and suffix "R" give "revn=1999 (edtn=3) R" in English. Without a
// revision the edition and suffix are dropped too, and the caller then leaves out the colon.
std::string revisionText(const StdNoItemInstance& o)
{
    const std::string revision(fieldText(o.revision));
    if (revision.empty())
        return {};
    const bool fr = frenchInterface();
    std::string text = (fr ? utf8ToAnsi("révn = ") : std::string("revn=")) + revision;
    const std::string edition(fieldText(o.edition));
    if (!edition.empty())
        text += (fr ? utf8ToAnsi(" (édtn = ") : std::string(" (edtn=")) + edition + ")";
    const std::string suffix(fieldText(o.suffix));
    if (!suffix.empty())
        text += " " + suffix;
    return text;
}

// The cast relies on a standard's element holding only StdNoItemInstance occurrences. The pointers
// are borrowed and last no longer than the record list behind them.
std::vector<const StdNoItemInstance*> occurrencesOf(const StdNoElem& item)
{
    std::vector<const StdNoItemInstance*> found;
    if (item.occurrences())
        for (SRTItemInstance* o : *item.occurrences())
            found.push_back(static_cast<const StdNoItemInstance*>(o));
    return found;
}

// The walk is not cut short at a match; the test on found keeps the first one.
const StdNoElem* referenceWithKey(const CListStdNoElement& section, const std::string& key)
{
    const StdNoElem* found = nullptr;
    section.forEach([&](const StdNoElem& s) {
        if (!found && s.key() == key)
            found = &s;
    });
    return found;
}

// One distinct standard met for the first time: its entry with the database's facts.
void fillFromDatabase(CListStandardNumElement& f, StdNoElem& ref, CDAOTechStandardsSet* standards, bool french)
{
    // Set before the database is tested, so that an entry has its key even when there are no facts
    // to add.
    f.key = boundedCopy(ref.key(), kStandardKeySize);
    if (!standards || !standards->isOpen())
        return;
    TechStandardLookup found;
    standards->lookupStandard(found, StandardOrgCode{ref.organisation}, std::string(ref.numberText()), french);
    f.title = boundedCopy(found.title, kStandardTitleSize);
    // The year stands in when the database gives no revision, and is then what citations are
    // compared with.
    f.revision = boundedCopy(found.revision.empty() ? found.year : found.revision, kRevisionSize);
    f.edition = boundedCopy(found.edition, kEditionSize);
    // A lookup that ends at another organisation is noted on the reference: result code 7 for a
    // reference of organisation 3 stores 7. A negative code is not an organisation and is ignored.
    if (found.resultCode >= 0 && found.resultCode != ref.organisation)
        ref.fallbackOrganisation = static_cast<std::uint8_t>(found.resultCode);
}

// The reference's designation when one of its occurrences is older than the current edition.
bool citesOutdatedEdition(const StdNoElem& ref, const CListStandardNumElement& f)
{
    // One older occurrence is enough. A reference without occurrences is never outdated.
    for (const StdNoItemInstance* o : occurrencesOf(ref))
        if (!isSameOrNewerEdition(std::string(fieldText(o->revision)), std::string(fieldText(o->edition)), f.revision,
                                  f.edition))
            return true;
    return false;
}

// Wrapped with tabs, words joined by hard spaces kept together.
std::string wrappedList(const std::string& list, int tabs) { return replaced(wrapReportText(list, tabs), kHard, ' '); }

} // namespace

// Joins the organisation's name and the number, then lets the prefix found in that text choose how
// it is formatted. The plain joined text is kept when no prefix matches or the formatting fails.
// Unless hardSpaces is set, hard spaces come out as ordinary blanks.
std::string standardDesignationText(std::uint8_t organisation, std::string_view designation, bool hardSpaces)
{
    std::string text = organisationName(organisation) + " " + std::string(designation);
    const StandardOrgCode code = prefixCodeOf(text);
    std::string formatted;
    if (code != kUnknownStandardOrg && formatStandardNumber(formatted, text, code) >= 0 && formatted != text)
        text = formatted;
    return hardSpaces ? text : replaced(text, kHard, ' ');
}

// Adds nothing, not even the heading, when the section cites no standard. Otherwise each standard
// gets its count and designation, followed by its places: those in part 1 first, then all others.
void formatStandardsBlock(std::string& block, const CompileMetaDataReferences& pass)
{
    if (pass.standardMap.empty())
        return;
    block += "\n\n" + reportString(reportstr::StandardsCited);
    const bool fr = frenchInterface();
    for (const auto& [key, item] : pass.standardMap.entries()) {
        const auto& ref = static_cast<const StdNoElem&>(*item);
        const std::string designation = standardDesignationText(ref.organisation, ref.numberText());
        // The title argument is empty here, and trimRight removes any blanks the pattern leaves at
        // the end for it.
        std::string line = "\n" + trimRight(reportString(reportstr::Occurrences,
                                                         {std::to_string(ref.occurrenceCount), designation, ""}));
        // A designation of 13 bytes or fewer gets one more tab, so that the places after short and
        // long ones line up.
        if (designation.size() <= 13)
            line += '\t';
        bool written = false;
        // The first place written goes on the same line as the count; each later one starts a line
        // of its own. The written flag is shared by both loops below, so this holds across the two
        // groups.
        auto appendOccurrence = [&](const std::string& lead, const StdNoItemInstance& o) {
            std::string text = lead + locationText(fieldText(o.path));
            if (const std::string revision = revisionText(o); !revision.empty())
                text += ": " + revision;
            block += written ? "\n" + text : line + text;
            written = true;
        };
        const std::vector<const StdNoItemInstance*> occurrences = occurrencesOf(ref);
        bool first = true;
        for (const StdNoItemInstance* o : occurrences)
            if (o->part == 1) {
                appendOccurrence(first ? (fr ? "\tPartie 1 @ " : "\tPart 1 @ ") : "\t\t\t\t\t\t\t\t ", *o);
                first = false;
            }
        first = true;
        for (const StdNoItemInstance* o : occurrences)
            if (o->part != 1) {
                const char* other = fr ? " autre @ " : " other @ ";
                // If part 1 places came before, this group opens on a new line and needs seven
                // tabs to reach the column; if not, it follows the count and one tab is enough.
                appendOccurrence(first ? (written ? std::string(7, '\t') + other : "\t" + std::string(other)) : "\t\t\t\t\t\t\t\t ",
                     *o);
                first = false;
            }
        // A standard with no recorded places still shows its count line.
        if (!written)
            block += line;
    }
}

// Returns the number of citing sections; the caller leaves out an entry that returns 0.
int formatCitedStandardEntry(std::string& entry, const CListStandardNumElement& f)
{
    // The key starts with the organisation as three decimal digits and the number follows:
    // "012C90.1" gives organisation 12 and "C90.1". A key of three characters or fewer gives an
    // empty number.
    const int organisation = std::atoi(f.key.substr(0, 3).c_str());
    const std::string designation =
        standardDesignationText(static_cast<std::uint8_t>(organisation), f.key.size() > 3 ? f.key.substr(3) : "");
    const std::size_t length = designation.size();
    // The tabs bring the revision to one column. After the leading tab, 10 bytes and " -" end at
    // column 20 and two tabs lead to 32; 14 bytes end at 24 and one tab leads to 32; 5 bytes end
    // at 15 and need three. Beyond 21 bytes the revision moves further right.
    entry = "\t" + designation + (length > 13 ? " -\t" : length >= 6 ? " -\t\t" : " -\t\t\t") + f.revision;
    if (!f.edition.empty())
        entry += " (" + f.edition + ")";
    const std::string rule = "\n" + kFiveTabs + std::string(kTitleWidth, '-');
    entry += rule + "\n" + kFiveTabs;
    std::string line;
    // A title of up to 47 bytes is added as it is. A longer one is wrapped, and each further line
    // starts with the five tabs that also precede the rules.
    if (f.title.size() <= kTitleWidth)
        entry += f.title;
    else
        for (int n = 1; wrapTextLine(line, static_cast<int>(kTitleWidth), f.title, n) > 0; ++n, line.clear())
            entry += (n > 1 ? "\n" + kFiveTabs : std::string()) + line;
    entry += rule + "\n";

    // The citing sections are kept in the order the sections were read.
    std::string citing;
    for (const CListStdNoElement* e : f.citing()) {
        std::string number = spacedSectionNumber(e->section.number, SpacedBy::Blank);
        // The note depends on the citing section's own reference, so the same standard can carry
        // it beside one section and not beside another.
        const StdNoElem* ref = referenceWithKey(*e, f.key);
        if (ref && ref->fallbackOrganisation != kNoFallback)
            number += " (chg2 " + organisationName(ref->fallbackOrganisation) + ")";
        if (!citing.empty())
            citing += ",  ";
        // Blanks inside a number and its note become hard, so the wrapping below can break the
        // list only after a comma. Six tabs leave 31 columns for it.
        citing += replaced(number, ' ', kHard);
    }
    entry += reportString(reportstr::CitedBy, {"\t\t", wrappedList(citing, 6)});
    return static_cast<int>(f.citing().size());
}

bool buildReferencedStandardsReport(RixPIO& store, int slot, int language, bool mastersOnly,
                                    CDAOTechStandardsSet* standards, ReportLines& lines)
{
    std::vector<std::unique_ptr<MyMetaList>> lists; // hold the occurrences: they go last
    CSuperStandRefIDTxStrList<CListStdNoElement> sections;
    CSuperSectionNumberStandardNumberList<CListStandardNumElement> cited;
    CMapStringToMyString blocks;   // M1: report key to section block
    CMapStringToMyString outdated; // M2: number without blanks to number
    // Remembers whether the set was opened here, since only then is it closed again below. If
    // opening fails, the report goes on without database facts.
    const bool opened = standards && standards->openOnStdIndex() == err::Ok;
    CDAOTechStandardsSet* database = opened ? standards : nullptr;
    int read = 0;
    for (codenum code : reportSections(store, slot, language, mastersOnly)) {
        // Added before the load because the load writes into it. A section that fails to load is
        // skipped without ending the report: its element is not mapped, cited or counted.
        CListStdNoElement& e = sections.add();
        std::unique_ptr<MyMetaList> list;
        if (loadSectionMetadata(store, code, list, nullptr, &e, loaderLanguage(language), mastersOnly) != err::Ok)
            continue;
        std::string standardsBlock;
        compileSectionReferences(*list, standardsBlock, nullptr, &e,
                                 [](const CompileMetaDataReferences& pass, std::string& b) { formatStandardsBlock(b, pass); });
        // Moving the pointer leaves the list itself where it is, so the occurrences that e refers
        // to remain valid in the loop below.
        lists.push_back(std::move(list));
        const std::string number(e.section.number);
        sections.mapNumber(number, e);
        const SectionRecord& record = store.getSectionRecord(code);
        // Masters follow the report's language. Other sections follow their own record and are
        // French only when both flag bits are set: 0x81 is French, 0x80 or 0x01 alone is not.
        const bool french = mastersOnly ? language == 2 : (record.format.flags & 0x80) && (record.format.flags & 0x01);
        std::string outdatedList;
        e.forEach([&](StdNoElem& ref) {
            const std::string key = ref.key();
            CListStandardNumElement* f = cited.lookup(key);
            // The database is asked once per distinct key; later sections citing the same standard
            // reuse the entry and its current edition.
            if (!f) {
                f = &cited.add(key);
                fillFromDatabase(*f, ref, database, french);
            }
            f->addCiting(e);
            if (citesOutdatedEdition(ref, *f)) {
                std::string designation = standardDesignationText(ref.organisation, ref.numberText());
                // The list is plain text, so a "<br>" in a designation becomes a blank, which is
                // then made hard with the others.
                replaceAll(designation, "<br>", " ");
                if (!outdatedList.empty())
                    outdatedList += ",  ";
                outdatedList += replaced(designation, ' ', kHard);
            }
        });
        ++read;
        std::string block = "\n" + reportString(reportstr::SectionHeading,
                                                {spacedSectionNumber(number, SpacedBy::Blank), e.section.title});
        if (!outdatedList.empty()) {
            block += "\n\n" + reportString(reportstr::OutdatedCitations) + "\n\n\t" + wrappedList(outdatedList, 1);
            std::string compact = number;
            // Number "01 22 00" is filed under "012200", and the spaced form is kept as the value
            // for display.
            compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
            outdated.setAt(compact, number);
        }
        blocks.setAt(record.entry.reportNumberText(), block + standardsBlock);
    }
    if (opened)
        standards->closeSet();
    // Returns before lines is touched, so the caller's list is unchanged when there is nothing to
    // report.
    if (read == 0 || cited.size() == 0)
        return false;

    std::string citedList;
    for (const auto& [key, f] : cited.map()) {
        std::string entry;
        // One line feed precedes the first entry and two precede each later one, which leaves an
        // empty line between entries.
        if (formatCitedStandardEntry(entry, *f) > 0)
            citedList += (citedList.empty() ? "\n" : "\n\n") + entry;
    }
    // Needed because writeReportBanner does nothing when the list already has elements.
    lines.clear();
    writeReportBanner(reportstr::StandardsTitle, reportstr::DateLine, fieldText(store.slot(slot).header->name), lines);
    if (!outdated.empty()) {
        std::string numbers;
        for (const auto& [compact, number] : outdated.entries()) {
            if (!numbers.empty())
                numbers += ",  ";
            numbers += replaced(spacedSectionNumber(number, SpacedBy::Blank), ' ', kHard);
        }
        lines.push_back("\n" + reportString(reportstr::OutdatedSections) + "\n\n\t" + wrappedList(numbers, 1));
    }
    if (!citedList.empty())
        lines.push_back("\n" + reportString(reportstr::CitedStandards) +
                        (frenchInterface() ? utf8ToAnsi("\trévision (édition) courante")
                                           : std::string("\tcurrent-revision (edition)")) +
                        "\n" + citedList);
    writeReportRule(lines);
    std::string all;
    // All section blocks are joined into a single element; each brings its own leading line feed
    // and closing separator.
    for (const auto& [key, block] : blocks.entries())
        all += block;
    lines.push_back(all);
    lines.push_back(reportString(reportstr::ReportEnd));
    lines.emplace_back();
    // Counts the sections that loaded, not those selected.
    lines.push_back(reportString(reportstr::SectionsRead, {std::to_string(read)}));
    return true;
}

// The set passed on is the application's shared one. A false result means that no section was read
// or no standard cited, and the user gets a notice instead of an empty report.
void xrefReferencedStandardsReport(RixPIO& store, int slot, int language, bool mastersOnly)
{
    ReportLines lines;
    if (!buildReferencedStandardsReport(store, slot, language, mastersOnly, appSingleton<CDAOTechStandardsSet>(),
                                        lines)) {
        notifier().show(Severity::Info, reportString(reportstr::NothingToReport));
        return;
    }
    showReport(lines, frenchInterface() ? utf8ToAnsi("Référence croisée Rapport des normes citées")
                                        : std::string("XREF Referenced Standards Report"));
}

} // namespace tamrin
