#pragma once
// String-keyed maps of metadata items. A map files each item under the
// item's own key() and never owns its items: emptying or destroying it
// leaves them to their lists (or to whoever made them).
#include "sectiontext/meta/ItemElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// The ordering every item map uses: compareText() byte by byte as unsigned
// characters, shorter first; -1, 0 or 1.
int compareItemTexts(const ItemElement& a, const ItemElement& b);

// The items of a summary in the maps' order (compareItemTexts), equal items
// in the order they were filed. Filing appends a sorted run in constant time
// per item; the runs are merged once, when the items are next read, so a
// summary that grows over a whole master costs n log n, not n squared.
class SummaryItems {
public:
    using List = std::vector<std::unique_ptr<ItemElement>>;

    // Files a run already sorted in the maps' order.
    void fileRun(List run);
    // Appends one item at the tail, in no particular order.
    void push_back(std::unique_ptr<ItemElement> item);
    void clear();
    // Moves the items out, merged, leaving this empty.
    List take();

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::unique_ptr<ItemElement>& operator[](std::size_t i) const { return settled()[i]; }
    const std::unique_ptr<ItemElement>& front() const { return settled().front(); }
    const std::unique_ptr<ItemElement>& back() const { return settled().back(); }
    List::const_iterator begin() const { return settled().begin(); }
    List::const_iterator end() const { return settled().end(); }

private:
    const List& settled() const;

    mutable List items_;
    mutable std::size_t sorted_ = 0; // items_[0, sorted_) are merged; the rest are filed runs
};

// Items copied out of a map in sorted order, with the two counters that the
// section summaries show. It owns its items.
struct ItemSummary {
    int firstCounter = 0;  // copied items found first in PART 1
    int secondCounter = 0; // their occurrences beyond the first
    SummaryItems items;

    // Adds the other's counters and files its items after this summary's equal ones.
    void add(ItemSummary&& other);
};

class CMapStringToElement {
public:
    using Entries = std::map<std::string, ItemElement*, std::less<>>;

    CMapStringToElement() = default;
    CMapStringToElement(const CMapStringToElement&) = delete;
    CMapStringToElement& operator=(const CMapStringToElement&) = delete;
    virtual ~CMapStringToElement() = default;

    // Files item under item.key(); returns the item it replaced, if any.
    ItemElement* setAt(ItemElement& item);
    ItemElement* lookupElement(std::string_view key) const;
    bool removeKey(std::string_view key);
    void removeAll() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Iteration in ascending byte order of the keys.
    const Entries& entries() const { return entries_; }

    // Every item's key once, ascending by unsigned bytes.
    std::vector<std::string> getSortedKeys() const;
    // -1, 0 or 1; the base does not order items. Maps that copy items into
    // summaries order them by compareItemTexts.
    virtual int compareElements(const ItemElement& a, const ItemElement& b) const;
    // A deep copy of an item of this map's kind; null for any other item.
    virtual std::unique_ptr<ItemElement> copyElement(const ItemElement& item) const;
    // Inserts before the first listed item that compares greater, else at the end.
    void insertSorted(std::vector<std::unique_ptr<ItemElement>>& list, std::unique_ptr<ItemElement> item) const;
    void copySortedInto(ItemSummary& summary) const;

    std::uint16_t getTag() const { return tag_; }
    void setTag(std::uint16_t tag) { tag_ = tag; }

private:
    Entries entries_;
    std::uint16_t tag_ = 0;
};

// A map of one item class; items are ordered by their compareText().
template <class Elem>
class ElementMap : public CMapStringToElement {
public:
    Elem* lookup(std::string_view key) const { return static_cast<Elem*>(lookupElement(key)); }

    int compareElements(const ItemElement& a, const ItemElement& b) const override
    {
        return compareItemTexts(a, b);
    }

    std::unique_ptr<ItemElement> copyElement(const ItemElement& item) const override
    {
        if (!dynamic_cast<const Elem*>(&item)) return nullptr;
        return item.clone();
    }
};

// Section numbers, ordered by the number.
class CMapStringToReferenceID : public ElementMap<RefIDElem> {};
// Standard numbers, ordered by designationNumber alone: two organisations'
// equal numbers compare equal though their keys differ.
class CMapStringToStandardNo : public ElementMap<StdNoElem> {};
// Search hits, ordered by text.
class CMapStringToTextStr : public ElementMap<TxStrElem> {};
// Standards-summary entries, ordered by keyText.
class CMapStringToStandSummary : public ElementMap<StandSummElem> {};

} // namespace tamrin
