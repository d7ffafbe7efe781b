/*
 * Holds occurrences in lists, where one occurrence can sit in two lists at once and is owned by
 * one of them. Its links name both holders and the owner, and entries_ must agree with them, so
 * each change here touches both sides. append takes ownership, attach adds a second entry without
 * it, and clear cuts the links, then passes ownership to the other list or lets the occurrence be
 * deleted.
 */
#include "sectiontext/SRTItemInstanceList.h"

#include <algorithm>
#include <stdexcept>

namespace tamrin {

SRTItemInstanceList::SRTItemInstanceList(ItemElement* owner) : owner_(owner) {}

SRTItemInstanceList::SRTItemInstanceList(AttachedTo attached) : record_(attached.record), attached_(true) {}

ItemElement* SRTItemInstanceList::owner() const
{
    if (!attached_) return owner_;
    // An attached list finds its owner through its first occurrence, so it has none while empty.
    if (entries_.empty()) return nullptr;
    // Derived from the links rather than stored, so it cannot outlive the item.
    for (const SRTItemInstanceList* h : entries_.front().occurrence->links_.holders)
        if (h && !h->attached_) return h->owner_;
    return nullptr;
}

SRTItemInstanceList::~SRTItemInstanceList()
{
    clear();
}

SRTItemInstance& SRTItemInstanceList::append(std::unique_ptr<SRTItemInstance> occurrence)
{
    if (!occurrence) throw std::invalid_argument("SRTItemInstanceList::append: no occurrence");
    SRTItemInstance& o = *occurrence;
    if (o.links_.owner || o.links_.holders[0] || o.links_.holders[1])
        throw std::logic_error("SRTItemInstanceList::append: occurrence already held");
    o.links_.holders[0] = this;
    o.links_.owner = this;
    // The address is taken before the move and stays valid, as only ownership goes to the entry.
    entries_.push_back({&o, std::move(occurrence)});
    return o;
}

bool SRTItemInstanceList::attach(SRTItemInstance& o)
{
    auto& h = o.links_.holders;
    if (h[0] == this || h[1] == this) return false;
    // Two slots allow two holders; when both are taken the list is left as it was.
    SRTItemInstanceList** slot = !h[0] ? &h[0] : !h[1] ? &h[1] : nullptr;
    if (!slot) return false;
    *slot = this;
    entries_.push_back({&o, nullptr});
    return true;
}

SRTItemInstanceList* SRTItemInstanceList::otherHolder(const SRTItemInstance& o, const SRTItemInstanceList* self)
{
    for (SRTItemInstanceList* h : o.links_.holders)
        if (h && h != self) return h;
    return nullptr;
}

void SRTItemInstanceList::removeHolder(SRTItemInstance& o, const SRTItemInstanceList* list)
{
    for (SRTItemInstanceList*& h : o.links_.holders)
        if (h == list) h = nullptr;
    if (o.links_.owner == list) o.links_.owner = nullptr;
}

SRTItemInstanceList::Entry* SRTItemInstanceList::find(const SRTItemInstance& o)
{
    // Lists are walked in text order and freed in that order too, so the
    // entry sought is nearly always at the front.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.occurrence == &o; });
    return it == entries_.end() ? nullptr : &*it;
}

void SRTItemInstanceList::erase(const SRTItemInstance& o)
{
    if (Entry* e = find(o)) entries_.erase(entries_.begin() + (e - entries_.data()));
}

void SRTItemInstanceList::adopt(SRTItemInstance& o, std::unique_ptr<SRTItemInstance> owned)
{
    Entry* e = find(o);
    if (!e) return; // cannot happen while the links are consistent; owned is freed here
    e->owned = std::move(owned);
    o.links_.owner = this;
}

void SRTItemInstanceList::clear(bool handOver)
{
    // Moved out first, so this list is already empty while others are changed, and owned
    // occurrences live until the links are cut.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (Entry& e : entries) {
        SRTItemInstance& o = *e.occurrence;
        SRTItemInstanceList* other = otherHolder(o, this);
        removeHolder(o, this);
        if (e.owned) {
            if (handOver && other) {
                other->adopt(o, std::move(e.owned));
            } else if (other) {
                // Without a hand-over the other list must drop its entry, or it would keep a
                // pointer to a deleted occurrence.
                removeHolder(o, other);
                other->erase(o);
            }
        }
        if (attached_ && o.record == record_) o.record = nullptr;
    } // occurrences still in e.owned are deleted with entries
}

} // namespace tamrin
