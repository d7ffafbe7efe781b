/*
 * Copies, empties and detaches citation summaries, and files copies of them per section in a
 * collector, cloning item by item so that clearing the source later leaves the entry as it was.
 */
#include "master/parser/SRSummary.h"

namespace tamrin {

void SRSummary::copyFrom(const SRSummary& other)
{
    // The old items go before the loop reads other, so other must be a different summary.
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
    // A null summary stays null in the entry, which keeps it apart from an empty one.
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
    // The entry is held by pointer, so this reference survives growth of the collector.
    return *collector.back();
}

} // namespace tamrin
