#pragma once
// A marked span of a line's text (a standard hyperlink or a search hit),
// carried beside the text rather than as markup inside it: record text comes
// from outside, so no markup in it is ever passed through. Each exporter
// writes its own markup for the span when the character walk reaches it.
#include <cstddef>
#include <string>
#include <vector>

namespace tamrin {

enum class LinkKind {
    Standard, // a standard designation, linked (productId) or only marked
    Underline // a text-search hit
};

enum class LinkStyle { DarkBlue, Brown, Black };

struct LinkSpan {
    std::size_t begin = 0; // byte offsets into the text being walked: [begin, end)
    std::size_t end = 0;
    LinkKind kind = LinkKind::Standard;
    LinkStyle style = LinkStyle::DarkBlue;
    std::string title; // plain text (ANSI); the exporter escapes it
    long productId = 0; // 0: no link target, only the mark
};

using LinkSpans = std::vector<LinkSpan>;

} // namespace tamrin
