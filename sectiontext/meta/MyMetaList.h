#pragma once
// The meta records of one section in text order.
#include "sectiontext/meta/DocMeta.h"

#include <memory>
#include <string>
#include <vector>

namespace tamrin {

class MyMetaList {
public:
    explicit MyMetaList(int formatKind_ = 0) : formatKind(formatKind_) {}

    DocMeta& add(std::unique_ptr<DocMeta> record)
    {
        records.push_back(std::move(record));
        return *records.back();
    }
    DocMeta* last() const { return records.empty() ? nullptr : records.back().get(); }
    // A record to fill: one kept from an earlier use of the list, or a new one.
    std::unique_ptr<DocMeta> freshRecord()
    {
        if (spare_.empty()) return std::make_unique<DocMeta>();
        auto record = std::move(spare_.back());
        spare_.pop_back();
        record->reuse();
        return record;
    }
    // Empties the list for another section, keeping its records for freshRecord.
    void recycleRecords()
    {
        for (auto& r : records) spare_.push_back(std::move(r));
        records.clear();
        flagWord = 0;
        name.clear();
    }
    std::size_t size() const { return records.size(); }

    std::vector<std::unique_ptr<DocMeta>> records;
    // 1 on a list built by the Word-document import.
    int flagWord = 0;
    int formatKind = 0;
    // Empty unless the caller sets it; the reference passes use it as work space.
    std::string name;

private:
    std::vector<std::unique_ptr<DocMeta>> spare_;
};

} // namespace tamrin
