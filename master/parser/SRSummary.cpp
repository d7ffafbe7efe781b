#include "master/parser/SRSummary.h"

#include "master/parser/AsciiCase.h"
#include "master/layout/SectionNumbers.h"
#include "master/tree/Tag.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

namespace tamrin {

void SRSummary::copyFrom(const SRSummary& other)
{
    clear();
    firstCounter = other.firstCounter;
    secondCounter = other.secondCounter;
    for (const auto& item : other.items) {
        const ItemKind k = item->elementKind();
        if (k == ItemKind::RefID || k == ItemKind::StandSumm) items.push_back(item->clone());
    }
}

void SRSummary::forgetElements()
{
    for (const auto& item : items) {
        if (!item->occurrences()) continue;
        for (SRTItemInstance* o : *item->occurrences())
            if (auto* r = dynamic_cast<RefIDItemInstance*>(o)) r->paragraphElement = nullptr;
    }
}

void SRSummary::clear()
{
    firstCounter = secondCounter = 0;
    items.clear();
}

SRSummaryLangPtrs& buildStandardsSummary(SRSummaryCollector& collector, std::string_view number,
                                         const SRSummary* english, const SRSummary* french)
{
    auto entry = std::make_unique<SRSummaryLangPtrs>();
    entry->number = std::string(number);
    const auto copyOf = [](const SRSummary* s) {
        std::unique_ptr<SRSummary> c;
        if (s) {
            c = std::make_unique<SRSummary>();
            c->copyFrom(*s);
        }
        return c;
    };
    entry->english = copyOf(english);
    entry->french = copyOf(french);
    collector.push_back(std::move(entry));
    return *collector.back();
}

namespace {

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
    const std::string& v = attrs.front().value;
    if (v.size() < 1 || (v[0] != 'S' && v[0] != 's') || std::string_view(v).substr(1) != u.oldNumber) return false;
    element.setAttribute(0, {attrs.front().name, "S" + u.newNumber});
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
