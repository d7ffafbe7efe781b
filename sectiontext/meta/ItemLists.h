#pragma once
// Lists of metadata items in order of first finding, as the passes fill them
// and the reports read them. An entry added as a unique_ptr is owned by the
// list; one added as a reference belongs to someone else and is only listed.
#include "sectiontext/meta/ItemElement.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tamrin {

template <class Elem>
class ItemList {
public:
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    virtual ~ItemList() { clear(); }

    Elem& add(std::unique_ptr<Elem> item)
    {
        Elem& e = *item;
        entries_.push_back({&e, std::move(item)});
        return e;
    }
    void add(Elem& item) { entries_.push_back({&item, nullptr}); }

    // Deletes the owned items (first, when elementsOwnOccurrences is clear,
    // leaving their occurrences to the meta records) and forgets the rest.
    void clear()
    {
        for (Entry& e : entries_)
            if (e.owned && !elementsOwnOccurrences) e.owned->ownsOccurrences = false;
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Elem* at(std::size_t i) const { return entries_[i].item; }
    bool ownsItem(std::size_t i) const { return entries_[i].owned != nullptr; }

    template <class F>
    void forEach(F&& f) const
    {
        for (const Entry& e : entries_) f(*e.item);
    }

    bool elementsOwnOccurrences = false;

private:
    struct Entry {
        Elem* item;
        std::unique_ptr<Elem> owned;
    };
    std::vector<Entry> entries_;
};

// Section-number items of one section, with the two section records the
// project-wide reports fill (number and title of the section, and its new
// number and title when renumbered).
class CListRefIDElement : public ItemList<RefIDElem> {
public:
    void clearKeys() { keys[0] = SectionKeyRecord{}; keys[1] = SectionKeyRecord{}; }
    SectionKeyRecord keys[2];
};

class CListStdNoElement : public ItemList<StdNoElem> {
public:
    SectionKeyRecord section;
};

// Search hits of one section, with the section's number, title and language
// as its header gave them.
class CListTxStrElement : public ItemList<TxStrElem> {
public:
    SectionKeyRecord section;
    std::uint8_t language = 0; // 0 English, 1 French
};

} // namespace tamrin
