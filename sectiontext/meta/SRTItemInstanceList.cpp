#include "sectiontext/meta/SRTItemInstanceList.h"

#include <algorithm>
#include <unordered_map>
#include <stdexcept>

namespace tamrin {

SRTItemInstanceList::SRTItemInstanceList(ItemElement* owner) : owner_(owner) {}

SRTItemInstanceList::SRTItemInstanceList(AttachedTo attached) : record_(attached.record), attached_(true) {}

ItemElement* SRTItemInstanceList::owner() const
{
    if (!attached_) return owner_;
    if (entries_.empty()) return nullptr;
    return itemOf(*entries_.front().occurrence);
}

ItemElement* SRTItemInstanceList::itemOf(const SRTItemInstance& occurrence)
{
    // Derived from the links rather than stored, so it cannot outlive the item.
    for (const SRTItemInstanceList* h : occurrence.links_.holders)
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
    entries_.push_back({&o, std::move(occurrence)});
    return o;
}

bool SRTItemInstanceList::attach(SRTItemInstance& o)
{
    auto& h = o.links_.holders;
    if (h[0] == this || h[1] == this) return false;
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

void SRTItemInstanceList::touch(std::vector<SRTItemInstanceList*>& touched)
{
    if (settling_) return;
    settling_ = true;
    touched.push_back(this);
}

void SRTItemInstanceList::settle()
{
    settling_ = false;
    // Entries of occurrences no longer held here go (they are being deleted
    // by the list that owned them); those handed over take their ownership.
    std::erase_if(entries_, [this](const Entry& e) {
        const auto& h = e.occurrence->links_.holders;
        return h[0] != this && h[1] != this;
    });
    if (adopted_.empty()) return;
    std::unordered_map<const SRTItemInstance*, std::unique_ptr<SRTItemInstance>> handed;
    handed.reserve(adopted_.size());
    for (auto& owned : adopted_) {
        const SRTItemInstance* key = owned.get();
        handed.emplace(key, std::move(owned));
    }
    adopted_.clear();
    for (Entry& e : entries_) {
        if (e.owned) continue;
        auto it = handed.find(e.occurrence);
        if (it != handed.end()) e.owned = std::move(it->second);
    }
}

void SRTItemInstanceList::clear(bool handOver)
{
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    // The other lists are put right once at the end, not once per occurrence,
    // so that a record holding many occurrences of an item costs no more
    // than one pass over its list.
    std::vector<SRTItemInstanceList*> touched;
    for (Entry& e : entries) {
        SRTItemInstance& o = *e.occurrence;
        SRTItemInstanceList* other = otherHolder(o, this);
        removeHolder(o, this);
        if (e.owned && other) {
            if (handOver) {
                o.links_.owner = other;
                other->adopted_.push_back(std::move(e.owned));
            } else {
                removeHolder(o, other);
            }
            other->touch(touched);
        }
        if (attached_ && o.record == record_) o.recordGone();
    }
    for (SRTItemInstanceList* other : touched) other->settle();
} // occurrences still in entries are deleted here, after no list holds them

} // namespace tamrin
