#pragma once
// The occurrences of one item, or the occurrences attached to one meta record.
//
// An occurrence is held by at most two lists, its item's and its record's,
// and owned by exactly one of them. Its item's list owns it from the start;
// when that list goes, each occurrence is either deleted (and taken out of the
// record's list) or, when the item leaves its occurrences to the records,
// handed over to the record's list. When a record's list goes it deletes what
// it owns and lets go of the rest, clearing their record pointer. Nothing is
// deleted twice and no list keeps a pointer to a deleted occurrence.
#include "sectiontext/meta/SRTItemInstance.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tamrin {

class ItemElement;

class SRTItemInstanceList {
    struct Entry {
        SRTItemInstance* occurrence;
        std::unique_ptr<SRTItemInstance> owned; // set when this list owns it
    };

public:
    // An item's own list of occurrences (owner null for a free-standing list).
    explicit SRTItemInstanceList(ItemElement* owner = nullptr);
    // The list attached to a meta record.
    struct AttachedTo {
        DocMeta* record;
    };
    explicit SRTItemInstanceList(AttachedTo attached);
    SRTItemInstanceList(const SRTItemInstanceList&) = delete;
    SRTItemInstanceList& operator=(const SRTItemInstanceList&) = delete;
    ~SRTItemInstanceList();

    // Appends a new occurrence that this list owns.
    SRTItemInstance& append(std::unique_ptr<SRTItemInstance> occurrence);
    // Appends an occurrence owned by another list (a record's list holding
    // the occurrences of its items). False when it is already held here or
    // already held by two lists.
    bool attach(SRTItemInstance& occurrence);

    // Empties the list. Owned occurrences are deleted, except that with
    // handOver set those still held by another list pass to it; held ones are
    // let go.
    void clear(bool handOver = false);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    SRTItemInstance* at(std::size_t i) const { return entries_[i].occurrence; }
    SRTItemInstance* front() const { return entries_.empty() ? nullptr : entries_.front().occurrence; }
    bool owns(const SRTItemInstance& occurrence) const { return occurrence.links_.owner == this; }

    // The item of an item's list; for a record's list, the item of its first
    // occurrence (null when that item has gone).
    ItemElement* owner() const;
    // The item an occurrence belongs to (null when that item has gone).
    static ItemElement* itemOf(const SRTItemInstance& occurrence);
    DocMeta* record() const { return record_; }
    bool isAttached() const { return attached_; }

    class const_iterator {
    public:
        using value_type = SRTItemInstance*;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        explicit const_iterator(const Entry* p) : p_(p) {}
        SRTItemInstance* operator*() const { return p_->occurrence; }
        const_iterator& operator++() { ++p_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++p_; return t; }
        bool operator==(const const_iterator& o) const { return p_ == o.p_; }

    private:
        const Entry* p_ = nullptr;
    };
    const_iterator begin() const { return const_iterator(entries_.data()); }
    const_iterator end() const { return const_iterator(entries_.data() + entries_.size()); }

private:
    static SRTItemInstanceList* otherHolder(const SRTItemInstance& o, const SRTItemInstanceList* self);
    static void removeHolder(SRTItemInstance& o, const SRTItemInstanceList* list);
    // A list that another list's clear() changed: it is put right once, by settle().
    void touch(std::vector<SRTItemInstanceList*>& touched);
    void settle();

    std::vector<Entry> entries_;
    ItemElement* owner_ = nullptr;
    DocMeta* record_ = nullptr;
    bool attached_ = false;
    bool settling_ = false;
    std::vector<std::unique_ptr<SRTItemInstance>> adopted_; // handed over, waiting for settle()
};

} // namespace tamrin
