/*
 * Appends one section's part of the renumbering report to a growing text. A first scan of the
 * pass's references tells whether any has a new number. Two more scans then split them by that
 * same test, so no reference appears in both lists. An empty first character in a field counts as
 * no value throughout.
 */
#include "projectview/reports/RenumberBlock.h"

#include "master/layout/SectionNumbers.h"
#include "platform/FixedField.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/ReportStrings.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"

namespace tamrin {

namespace {

bool frenchInterface() { return interfaceLanguage() == French; }

// An empty number becomes a word in the interface language, so the column is never blank.
std::string spacedOrUnknown(std::string_view number)
{
    if (number.empty())
        return frenchInterface() ? "inconnu" : "unknown";
    return spacedSectionNumber(number, SpacedBy::Blank);
}

// The cast is unchecked: every item in the pass's reference map must be a RefIDElem.
template <class F>
void forEachReference(const CompileMetaDataReferences& pass, F&& f)
{
    for (const auto& [key, item] : pass.referenceMap.entries())
        f(static_cast<const RefIDElem&>(*item));
}

} // namespace

void formatRenumberBlock(std::string& block, const RenumberRecord& s, bool continued,
                         const CompileMetaDataReferences& pass, std::string_view notFound)
{
    // A continued block starts on a new line and names the old number; a first block passes an
    // empty text in its place.
    block += continued ? "\n" + reportString(reportstr::RenumberSection, {s.oldNumber})
                       : reportString(reportstr::RenumberSection, {""});
    // A changed title is shown as the new one marked "(auto) "; an unchanged one stands unmarked.
    const std::string title = s.newTitle == s.oldTitle ? s.oldTitle : "(auto) " + s.newTitle;
    const std::string line =
        reportString(reportstr::RenumberLine, {"", s.oldNumber, spacedOrUnknown(s.newNumber), title});
    block += continued ? "\n\t\t\t" + line : line;

    bool anyNew = false;
    // Scanned beforehand so that the heading is not written over an empty list.
    forEachReference(pass, [&](const RefIDElem& r) { anyNew = anyNew || *r.newNumber; });
    if (anyNew) {
        block += "\n\n" + reportString(reportstr::RenumberedHeading);
        forEachReference(pass, [&](const RefIDElem& r) {
            if (!*r.newNumber)
                return;
            std::string refTitle(fieldText(r.title));
            // Without a new title the old one is shown unmarked. With one, bit 0x02 of
            // rewriteState picks the mark: set gives "(auto) ", clear gives "(USER) " or "(MANUEL)
            // ".
            if (*r.newTitle)
                refTitle = ((r.rewriteState & 0x02) ? std::string("(auto) ")
                                                    : std::string(frenchInterface() ? "(MANUEL) " : "(USER) ")) +
                           std::string(fieldText(r.newTitle));
            block += "\n" + reportString(reportstr::RenumberedLine,
                                         {std::to_string(r.occurrenceCount), r.numberText(),
                                          spacedOrUnknown(fieldText(r.newNumber)), refTitle});
        });
    }
    // notFound only decides whether this list is written; its lines come from the pass. When it is
    // empty, references without a new number are listed nowhere.
    if (!notFound.empty()) {
        block += "\n\n" + reportString(reportstr::NotFoundHeading);
        forEachReference(pass, [&](const RefIDElem& r) {
            if (*r.newNumber)
                return;
            block += "\n" + reportString(reportstr::RenumberedLine,
                                         {std::to_string(r.occurrenceCount), r.numberText(),
                                          frenchInterface() ? "inconnu " : "unknown ", fieldText(r.title)});
        });
    }
}

} // namespace tamrin
