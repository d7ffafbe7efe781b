#pragma once
// Occurrences of metadata items: one per place in a section where a section
// number, a standard number or a searched text was found.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tamrin {

class DocMeta;
class Tag;
class SRTItemInstanceList;

enum class ItemKind : int {
    Item = 1,
    RefID = 2,
    StdNo = 3,
    TxStr = 4,
    StandSumm = 6,
    Instance = 7,
    RefIDInstance = 8,
    StdNoInstance = 9,
    TxStrInstance = 10,
};

// Where an occurrence is held. Copying an occurrence never copies its links:
// a copy starts unheld.
class InstanceLinks {
public:
    InstanceLinks() = default;
    InstanceLinks(const InstanceLinks&) {}
    InstanceLinks& operator=(const InstanceLinks&) { return *this; }

private:
    friend class SRTItemInstanceList;
    SRTItemInstanceList* holders[2] = {nullptr, nullptr}; // its item's list, a record's list
    SRTItemInstanceList* owner = nullptr;                  // the one of them that deletes it
};

class SRTItemInstance {
public:
    SRTItemInstance() = default;
    virtual ~SRTItemInstance() = default;

    virtual ItemKind instanceKind() const { return ItemKind::Instance; }
    // A copy of every field, pointing at the same record, held by no list;
    // null for the base kind, which is never copied.
    virtual std::unique_ptr<SRTItemInstance> copy() const { return nullptr; }

    // The meta record where it was found; not owned. Cleared when that
    // record's list of occurrences goes, so it never outlives the record.
    DocMeta* record = nullptr;

    // Its record's list of occurrences is going, and with it the meta list:
    // no pointer into that list may stay.
    virtual void recordGone() { record = nullptr; }

protected:
    SRTItemInstance(const SRTItemInstance&) = default;
    SRTItemInstance& operator=(const SRTItemInstance&) = default;

private:
    friend class SRTItemInstanceList;
    InstanceLinks links_;
};

// Positions are 1-based offsets in the record's text.
class RefIDItemInstance : public SRTItemInstance {
public:
    ItemKind instanceKind() const override { return ItemKind::RefIDInstance; }
    std::unique_ptr<SRTItemInstance> copy() const override { return std::make_unique<RefIDItemInstance>(*this); }

    int position = 0;
    int length = 0;
    int titlePosition = 0;
    int titleLength = 0;                // at most 140
    char path[29] = {};                 // number of the paragraph holding the reference
    std::uint16_t spare = 0;
    int paragraphPosition = 0;          // set by the master parser's paragraph reader
    Tag* paragraphElement = nullptr;    // not owned
};

class StdNoItemInstance : public SRTItemInstance {
public:
    ItemKind instanceKind() const override { return ItemKind::StdNoInstance; }
    std::unique_ptr<SRTItemInstance> copy() const override { return std::make_unique<StdNoItemInstance>(*this); }

    int position = 0;
    int length = 0;
    std::uint16_t organisationCode = 0;
    int part = 0;                       // PART 1-3 from the path's first character, else 0
    char path[29] = {};                 // article and paragraph numbers, or "SPEC.NOTE.at.header"
    std::uint16_t spare = 0;
    char designation[61] = {};          // as found
    // Parts of the designation, filled only when it could be parsed.
    char language[2] = {};
    char revision[25] = {};
    char edition[13] = {};
    char suffix[25] = {};
};

class TxStrItemInstance : public SRTItemInstance {
public:
    ItemKind instanceKind() const override { return ItemKind::TxStrInstance; }
    std::unique_ptr<SRTItemInstance> copy() const override { return std::make_unique<TxStrItemInstance>(*this); }

    // Blocks come from a per-thread list of freed ones (ThreadBlockPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    int position = 0;
    int length = 0;
    int originalPosition = 0;
    int originalLength = 0;
    std::uint16_t spare = 0;
    int part = 0;
    char path[29] = {};
    std::uint16_t replaced = 0;
    DocMeta* paragraph = nullptr;       // last article title before the hit; not owned
    void recordGone() override
    {
        SRTItemInstance::recordGone();
        paragraph = nullptr; // the title is a record of the same list
    }
    // Results of the text match.
    int bracketDepth = 0;
    int aloneInBrackets = 0;
    int caseExact = 0;
    int capitalisation = 0;
    int boundaryFlags = 0;
    std::string text;
};

} // namespace tamrin
