#pragma once
// Text put into SGML or HTML: the bytes that would start markup as entities.
// Other bytes (OEM or ANSI, or UTF-8 for HTML) pass as they are.
#include <string>
#include <string_view>

namespace tamrin {

// & < > as &amp; &lt; &gt; (element content).
std::string escapeMarkup(std::string_view text);
// & < > " ' as entities, for an HTML attribute or element.
std::string escapeHtml(std::string_view text);

} // namespace tamrin
