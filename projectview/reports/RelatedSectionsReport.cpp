/*
 * Cross-references the sections of a slot by the section numbers they cite. One pass loads each
 * section, formats its block and files its citations both by section and by cited number. Two
 * further passes over those collections find cited numbers outside the report and citations that
 * are not returned. Only then is the text put together, so a report with nothing in it leaves the
 * caller's lines alone.
 */
#include "projectview/reports/RelatedSectionsReport.h"

#include "master/layout/SectionNumbers.h"
#include "platform/CodePage1252.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/ReportCollections.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/ReportStrings.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "store/project/RixPIO.h"

#include <set>

namespace tamrin {

namespace {

// A five-character number lines up with spaced six-digit ones.
std::string padded(std::string_view number)
{
    // Three blanks bring "05120" to the eight columns of "05 12 00".
    return number.size() == 5 ? std::string(number) + "   " : std::string(number);
}

// Empty numbers are skipped, so the result can be empty; the report then leaves that cited number
// out.
std::string joinedSpacedNumbers(const std::vector<std::string>& numbers)
{
    std::string joined;
    for (const std::string& n : numbers) {
        if (n.empty())
            continue;
        if (!joined.empty())
            joined += ",  ";
        joined += spacedSectionNumber(n, SpacedBy::Blank);
    }
    return joined;
}

bool citesNumber(const CListRefIDElement& section, std::string_view number)
{
    // forEach has no early exit here, so found keeps its value once set. The texts must match
    // exactly, spacing included.
    bool found = false;
    section.forEach([&](const RefIDElem& r) { found = found || r.numberText() == number; });
    return found;
}

} // namespace

void formatRelatedSectionsBlock(std::string& block, const CListRefIDElement& section,
                                const CompileMetaDataReferences& pass)
{
    // The block opens with a line feed and ends without one, so blocks can be joined with nothing
    // between them.
    block += "\n" + reportString(reportstr::SectionHeading,
                                 {spacedSectionNumber(section.keys[0].number, SpacedBy::Blank), section.keys[0].title});
    // A section that cites nothing keeps its heading alone.
    if (pass.referenceMap.empty())
        return;
    block += "\n\n" + reportString(reportstr::SectionsCited);
    for (const auto& [key, item] : pass.referenceMap.entries()) {
        const auto& ref = static_cast<const RefIDElem&>(*item);
        block += "\n" + reportString(reportstr::Occurrences,
                                     {std::to_string(ref.occurrenceCount), ref.numberText(), fieldText(ref.title)});
    }
}

bool buildRelatedSectionsReport(RixPIO& store, int slot, int language, bool mastersOnly, ReportLines& lines)
{
    // The lists hold the occurrences of the elements' items: they go last.
    std::vector<std::unique_ptr<MyMetaList>> lists;
    CSuperStandRefIDTxStrList<CListRefIDElement> sections;
    CSuperSectionNumberStandardNumberList<CListSectionNbrElement> cited;
    CMapStringToMyString blocks;
    int read = 0;
    for (codenum code : reportSections(store, slot, language, mastersOnly)) {
        // Added before loading because the calls below work on it. After a failed load it stays in
        // sections.elements(), but is neither counted in read nor mapped by number.
        CListRefIDElement& e = sections.add();
        std::unique_ptr<MyMetaList> list;
        if (loadSectionMetadata(store, code, list, &e, nullptr, loaderLanguage(language), mastersOnly) != err::Ok)
            continue;
        std::string block;
        // Runs within the compile call, where the pass and its reference map are at hand.
        compileSectionReferences(*list, block, &e, nullptr, [&e](const CompileMetaDataReferences& pass, std::string& b) {
            formatRelatedSectionsBlock(b, e, pass);
        });
        lists.push_back(std::move(list));
        sections.mapNumber(e.keys[0].number, e);
        e.forEach([&](RefIDElem& r) {
            const std::string key(r.numberText());
            // The first reference to a number creates the cited element and gives it its title;
            // later ones only add their section. The map keeps the whole key, while the number
            // field is cut to kReportNumberSize.
            CListSectionNbrElement* f = cited.lookup(key);
            if (!f) {
                f = &cited.add(key);
                f->number = boundedCopy(key, kReportNumberSize);
                f->title = boundedCopy(fieldText(r.title), kReportTitleSize);
            }
            // A section that cites the same number several times is listed once.
            f->addCiting(e);
        });
        ++read;
        // Keyed by the report number, so the blocks come out sorted whatever order the sections
        // were read in. A second section with the same key replaces the first one's block.
        blocks.setAt(store.getSectionRecord(code).entry.reportNumberText(), block);
    }
    // Returns before lines is cleared, which keeps the promise that a false result leaves it
    // untouched.
    if (read == 0 || cited.size() == 0)
        return false;

    std::set<std::string, std::less<>> reportNumbers;
    for (const auto& e : sections.elements())
        reportNumbers.insert(std::string(e->keys[0].number));
    std::string allCited, notInProject, notReturned;
    for (const auto& [key, f] : cited.map()) {
        // Every cited number goes to allCited, and to notInProject as well when no section of the
        // report has it.
        f->inReport = reportNumbers.count(key) > 0;
        const std::string citing = joinedSpacedNumbers(f->sortedCitingNumbers());
        if (citing.empty())
            continue;
        const std::string line = "\n" + reportString(reportstr::CitedBy, {padded(key), citing});
        allCited += line;
        if (!f->inReport)
            notInProject += line;
    }
    // Looks for one-way citations. If 051200 cites 033000, and 033000 is in the report but does
    // not cite 051200, a line is written with 033000 first and 051200 second. A section that cites
    // itself gives no line, since it is its own target and does cite the number.
    for (const auto& entry : sections.numbers()) {
        // Named, not bound: clang 14 cannot capture a structured binding.
        const std::string& number = entry.first;
        entry.second->forEach([&](const RefIDElem& r) {
            // Null when no section read has the cited number; such numbers are left to the
            // notInProject list.
            const CListRefIDElement* target = sections.lookupNumber(r.numberText());
            if (target && !citesNumber(*target, number))
                notReturned += "\n" + reportString(reportstr::NotReturned, {padded(r.numberText()), padded(number)});
        });
    }

    lines.clear();
    writeReportBanner(reportstr::RelatedTitle, reportstr::DateLine, fieldText(store.slot(slot).header->name), lines);
    if (!notInProject.empty())
        lines.push_back("\n" + reportString(reportstr::NotInProject) + "\n" + notInProject);
    if (!notReturned.empty())
        lines.push_back("\n" + reportString(reportstr::NotReturnedHeading) + "\n" + notReturned);
    // The rule closes the two problem lists, so it is written only when at least one of them was.
    if (!notInProject.empty() || !notReturned.empty())
        writeReportRule(lines);
    // All blocks become a single entry of lines; each brings its own leading line feed.
    std::string all;
    for (const auto& [key, block] : blocks.entries())
        all += block;
    lines.push_back(all);
    if (!allCited.empty()) {
        lines.push_back(reportString(reportstr::AllCited) + "\n" + allCited);
        writeReportRule(lines);
        lines.emplace_back();
    }
    lines.push_back(reportString(reportstr::SectionsRead, {std::to_string(read)}));
    return true;
}

void xrefRelatedSectionsReport(RixPIO& store, int slot, int language, bool mastersOnly)
{
    ReportLines lines;
    if (!buildRelatedSectionsReport(store, slot, language, mastersOnly, lines)) {
        notifier().show(Severity::Info, reportString(reportstr::NothingToReport));
        return;
    }
    // The title follows the interface language, not the language argument, which selects the
    // sections. The accented French literal is converted from UTF-8 to ANSI.
    const bool french = interfaceLanguage() == French;
    showReport(lines, french ? utf8ToAnsi("Référence croisée Rapport des sections connexes")
                             : std::string("XREF Related Sections Report"));
}

} // namespace tamrin
