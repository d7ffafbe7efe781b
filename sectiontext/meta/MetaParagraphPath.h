#pragma once
// The paragraph path of a meta record: the article number and the numbers of
// the paragraphs that lead to the record ("1.3.2.1"), ".0" for a spec note
// after the last paragraph, or "SPEC.NOTE.at.header" for a spec note before
// any article. Kept as the walk goes, so each record costs one step however
// long the list.
#include "sectiontext/meta/MyMetaList.h"
#include "sectiontext/meta/ParagraphPathState.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class MetaParagraphPath {
public:
    static constexpr std::size_t kMaxPath = ParagraphPathState::kMaxPath;

    explicit MetaParagraphPath(const MyMetaList& list) : list_(list) {}

    // The path of record index (at most 28 characters). Indices are asked
    // for in text order; an earlier one starts the walk again.
    std::string pathAt(std::size_t index);
    // The same into out, whose room is kept for the next record's path.
    void pathAt(std::size_t index, std::string& out);
    // The PART number a path begins with, 0 when none.
    static int partOf(const std::string& path);

private:
    void step(const DocMeta& record);

    const MyMetaList& list_;
    // The numbers are views of the list's records, which the walk leaves as they are.
    std::size_t next_ = 0;
    ParagraphPathState state_;
};

} // namespace tamrin
