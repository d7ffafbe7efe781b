#include "sectiontext/meta/MetaParagraphPath.h"

#include "sectiontext/meta/DocMetaType.h"

namespace tamrin {

namespace {

// The article number of a title record: its number, or for a title kept
// whole (the second format) the start of its text; digits and dots only.
std::string_view articleNumber(const DocMeta& title)
{
    const std::string_view from = title.number.empty() ? title.text : title.number;
    std::size_t n = 0;
    while (n < from.size() && ((from[n] >= '0' && from[n] <= '9') || from[n] == '.')) ++n;
    return from.substr(0, n);
}

} // namespace

void MetaParagraphPath::step(const DocMeta& r)
{
    if (r.type == MetaCSCTtl || r.type == MetaRixTtl)
        state_.title(articleNumber(r));
    else if (r.type == MetaPara)
        state_.paragraph(r.elementCode, r.number);
    else if (r.type == MetaSpecNote)
        state_.specNote();
}

std::string MetaParagraphPath::pathAt(std::size_t index)
{
    std::string path;
    pathAt(index, path);
    return path;
}

void MetaParagraphPath::pathAt(std::size_t index, std::string& path)
{
    path.clear();
    if (index >= list_.size()) return;
    if (index + 1 < next_) {
        next_ = 0;
        state_.clear();
    }
    for (; next_ <= index; ++next_) step(*list_.records[next_]);
    state_.writePath(path);
}

int MetaParagraphPath::partOf(const std::string& path)
{
    return (!path.empty() && path[0] >= '1' && path[0] <= '3') ? path[0] - '0' : 0;
}

} // namespace tamrin
