/*
 * Maps keys to items owned elsewhere and gives sorted views of them: a list of keys, or copies put
 * into a summary. Derived classes supply the order and the copy through compareElements and
 * copyElement; with the versions here nothing is copied.
 */
#include "sectiontext/ElementMaps.h"

#include <algorithm>

namespace tamrin {

ItemElement* CMapStringToElement::setAt(ItemElement& item)
{
    ItemElement*& slot = entries_[item.key()];
    // The displaced item is returned because the map does not delete it; setting the same item
    // again returns null.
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

int CMapStringToElement::compareBytes(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void CMapStringToElement::insertSorted(std::vector<std::unique_ptr<ItemElement>>& list,
                                       std::unique_ptr<ItemElement> item) const
{
    // The new item goes before the first one that is greater, so equal items stay in the order
    // they were added.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<ItemElement>& listed) { return compareElements(*listed, *item) > 0; });
    list.insert(at, std::move(item));
}

void CMapStringToElement::copySortedInto(ItemSummary& summary) const
{
    for (const auto& [key, item] : entries_) {
        std::unique_ptr<ItemElement> copy = copyElement(*item);
        if (!copy) continue;
        if (copy->firstPart == 1) ++summary.firstCounter;
        // Only repeats are counted: an item found 3 times adds 2, and one found once adds 0.
        summary.secondCounter += copy->occurrenceCount - 1;
        insertSorted(summary.items, std::move(copy));
    }
}

} // namespace tamrin
