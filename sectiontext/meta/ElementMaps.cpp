/*
 * Files items by key without owning them, and copies them out into summaries that do own their
 * copies. copySortedInto clones the items, counts them, sorts them and hands them over as one run;
 * SummaryItems only appends such runs and puts them in order when somebody reads. The derived maps
 * supply the cloning and the ordering that this path depends on.
 */
#include "sectiontext/meta/ElementMaps.h"

#include <algorithm>

namespace tamrin {

ItemElement* CMapStringToElement::setAt(ItemElement& item)
{
    ItemElement*& slot = entries_[item.key()];
    // Filing the same item again returns null, so a caller never takes the filed item for a
    // displaced one.
    ItemElement* previous = slot == &item ? nullptr : slot;
    slot = &item;
    return previous;
}

ItemElement* CMapStringToElement::lookupElement(std::string_view key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

bool CMapStringToElement::removeKey(std::string_view key)
{
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::vector<std::string> CMapStringToElement::getSortedKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    // The keys come from the items, not from the map, so they may be out of order or repeated if
    // an item's key changed after filing. Hence the sort and the removal of duplicates.
    for (const auto& [key, item] : entries_) keys.push_back(item->key());
    // std::string orders by char_traits<char>, which compares bytes as unsigned.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

int CMapStringToElement::compareElements(const ItemElement&, const ItemElement&) const
{
    return 0;
}

std::unique_ptr<ItemElement> CMapStringToElement::copyElement(const ItemElement&) const
{
    return nullptr;
}

void CMapStringToElement::insertSorted(std::vector<std::unique_ptr<ItemElement>>& list,
                                       std::unique_ptr<ItemElement> item) const
{
    // Strictly greater, so a new item lands behind its equals.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<ItemElement>& listed) { return compareElements(*listed, *item) > 0; });
    list.insert(at, std::move(item));
}

void CMapStringToElement::copySortedInto(ItemSummary& summary) const
{
    SummaryItems::List run;
    run.reserve(entries_.size());
    for (const auto& [key, item] : entries_) {
        std::unique_ptr<ItemElement> copy = copyElement(*item);
        // The base copyElement returns null, so a plain map adds nothing to the summary.
        if (!copy) continue;
        if (copy->firstPart == 1) ++summary.firstCounter;
        // An item with 3 occurrences adds 2.
        summary.secondCounter += copy->occurrenceCount - 1;
        run.push_back(std::move(copy));
    }
    // Stable: items that compare equal keep the map's order, as one by one
    // insertion after the equal ones already listed would.
    std::stable_sort(run.begin(), run.end(), [this](const auto& a, const auto& b) { return compareElements(*a, *b) < 0; });
    summary.items.fileRun(std::move(run));
}

int compareItemTexts(const ItemElement& a, const ItemElement& b)
{
    const int c = a.compareText().compare(b.compareText());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void SummaryItems::fileRun(List run)
{
    // sorted_ stays as it is, which marks the new items as not yet merged.
    if (items_.empty()) items_.reserve(run.size());
    for (auto& item : run) items_.push_back(std::move(item));
}

void SummaryItems::push_back(std::unique_ptr<ItemElement> item)
{
    settled();
    items_.push_back(std::move(item));
    sorted_ = items_.size();
}

SummaryItems::List SummaryItems::take()
{
    settled();
    List taken = std::move(items_);
    // Moving the list out does not reset sorted_, so clear does.
    clear();
    return taken;
}

void SummaryItems::clear()
{
    items_.clear();
    sorted_ = 0;
}

const SummaryItems::List& SummaryItems::settled() const
{
    // Reading through a const object can still reorder the list, so threads must not share an
    // unsettled summary even for reading.
    if (sorted_ == items_.size()) return items_;
    const auto less = [](const auto& a, const auto& b) { return compareItemTexts(*a, *b) < 0; };
    // The filed runs are each sorted and stable sorting keeps them in filing
    // order among equals; the merge then puts them after the equal items
    // already merged.
    const auto mid = items_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    std::stable_sort(mid, items_.end(), less);
    // Merged A, C and a filed run A', B give A, A', B, C.
    std::inplace_merge(items_.begin(), mid, items_.end(), less);
    sorted_ = items_.size();
    return items_;
}

void ItemSummary::add(ItemSummary&& other)
{
    firstCounter += other.firstCounter;
    secondCounter += other.secondCounter;
    items.fileRun(other.items.take());
    other.firstCounter = other.secondCounter = 0;
}

} // namespace tamrin
