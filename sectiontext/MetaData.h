#pragma once
// The meta list side of the passes that build or walk a section's meta list:
// the list (owned unless borrowed), the two maps of what the passes find, and
// a state word whose low byte the builder reads as the French flag.
#include "sectiontext/ElementMaps.h"
#include "sectiontext/MyMetaList.h"

#include <cstddef>
#include <memory>

namespace tamrin {

class MetaData {
public:
    MetaData() = default;
    MetaData(const MetaData&) = delete;
    MetaData& operator=(const MetaData&) = delete;
    // Frees the list unless it is borrowed and empties both maps, whose
    // items belong to the passes' lists.
    virtual ~MetaData();

    // Makes an empty list of the format kind and makes it this object's own.
    void createMetaList(int formatKind);
    // Uses someone else's list without taking it.
    void borrowMetaList(MyMetaList& list);
    // Hands the own list to the caller (null when borrowed or none).
    std::unique_ptr<MyMetaList> takeMetaList();
    // Deletes a list with its records and everything attached to them.
    static void freeMetaList(std::unique_ptr<MyMetaList> list) { list.reset(); }

    virtual CMapStringToStandSummary& standSummaryMap() { return standSummaries; }
    virtual CMapStringToReferenceID& referenceIdMap() { return referenceIds; }

    MyMetaList* metaList = nullptr;
    std::size_t currentRecord = 0;
    int borrowed = 0;
    CMapStringToStandSummary standSummaries;
    CMapStringToReferenceID referenceIds;
    int stateFlag = 0;

private:
    std::unique_ptr<MyMetaList> ownList_;
};

} // namespace tamrin
