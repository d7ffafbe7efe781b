/*
 * Switches between an own meta list and a borrowed one, with metaList pointing at whichever is in
 * use.
 */
#include "sectiontext/MetaData.h"

namespace tamrin {

MetaData::~MetaData()
{
    standSummaries.removeAll();
    referenceIds.removeAll();
}

void MetaData::createMetaList(int formatKind)
{
    ownList_ = std::make_unique<MyMetaList>(formatKind);
    metaList = ownList_.get();
    borrowed = 0;
}

void MetaData::borrowMetaList(MyMetaList& list)
{
    ownList_.reset();
    metaList = &list;
    borrowed = 1;
}

std::unique_ptr<MyMetaList> MetaData::takeMetaList()
{
    if (borrowed || !ownList_) return nullptr;
    // The pointer is cleared because the list now belongs to the caller.
    metaList = nullptr;
    return std::move(ownList_);
}

} // namespace tamrin
