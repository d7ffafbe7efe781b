/*
 * Changes a section's number in the references to it. For each language the summary item with the
 * old number is looked up, and its occurrences lead to the elements in the tree, which are
 * rewritten in place. The item's own number is not changed here.
 */
#include "master/tree/SectionReferenceUpdate.h"

#include "master/parser/AsciiCase.h"
#include "master/layout/SectionNumbers.h"
#include "master/tree/Tag.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

namespace tamrin {

namespace {

// The stored number is compacted before the comparison, so a spaced oldNumber would not match. The
// first match wins.
RefIDElem* matchingItem(SRSummary* summary, std::string_view oldNumber)
{
    if (!summary) return nullptr;
    for (const auto& item : summary->items) {
        auto* ref = dynamic_cast<RefIDElem*>(item.get());
        if (ref && ref->number[0] && compactSectionNumber(ref->numberText()) == oldNumber) return ref;
    }
    return nullptr;
}

// The reference element's RID and number text; true when it named the old number.
bool rewriteReference(Tag& element, const SectionReferenceUpdate& u, const std::string& display)
{
    const auto& attrs = element.attributes();
    if (attrs.empty() || !equalsNoCase(attrs.front().name, "RID")) return false;
    const std::string_view v = attrs.front().value;
    // With oldNumber 01100, S01100 and s01100 both match; the new value is written with a capital
    // S.
    if (v.size() < 1 || (v[0] != 'S' && v[0] != 's') || v.substr(1) != u.oldNumber) return false;
    const std::string rid = "S" + u.newNumber;
    element.setAttribute(0, {attrs.front().name, rid});
    // An element that does not begin with text gets the new RID only.
    if (BackList* c = element.children(); c && !c->empty() && c->front().isText())
        c->front().text = std::make_unique<Text>(std::string_view(display));
    return true;
}

int rewriteItem(RefIDElem* item, const SectionReferenceUpdate& u, const std::string& title)
{
    if (!item || !item->occurrences()) return 0;
    const std::string display = displaySectionNumber(u.newNumber, true);
    int count = 0;
    for (SRTItemInstance* o : *item->occurrences()) {
        auto* r = dynamic_cast<RefIDItemInstance*>(o);
        if (!r || !r->paragraphElement || !rewriteReference(*r->paragraphElement, u, display)) continue;
        // The title changes only when an occurrence was rewritten, and is converted from OEM to
        // ANSI first.
        if (!title.empty()) item->setNewTitle(codePages().oemToAnsiText(title));
        ++count;
    }
    return count;
}

} // namespace

int applyReferenceUpdate(SectionReferenceUpdate& u)
{
    u.count = 0;
    if (!u.current) return 0;
    u.count += rewriteItem(matchingItem(u.current->english.get(), u.oldNumber), u, u.englishTitle);
    u.count += rewriteItem(matchingItem(u.current->french.get(), u.oldNumber), u, u.frenchTitle);
    return u.count;
}

} // namespace tamrin
