#pragma once
// The section block of the renumbering report: the section's old and new
// number and title, the references renumbered with it and those whose new
// number was not found.
#include <string>
#include <string_view>

namespace tamrin {

class CompileMetaDataReferences;

struct RenumberRecord {
    std::string oldNumber, oldTitle, newNumber, newTitle;
};

// Appends the block to block; continued: the section's block goes on from an
// earlier one (its heading names the old number). The references are the
// pass's, in its sorted order; notFound: the numbers with no new number.
void formatRenumberBlock(std::string& block, const RenumberRecord& section, bool continued,
                         const CompileMetaDataReferences& pass, std::string_view notFound);

} // namespace tamrin
