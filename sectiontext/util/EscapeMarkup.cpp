/*
 * Both functions make one pass over the text and append either an entity or the byte itself; the
 * flag says whether the two quote characters are replaced too.
 */
#include "sectiontext/util/EscapeMarkup.h"

namespace tamrin {
namespace {

std::string escaped(std::string_view text, bool quotes)
{
    std::string out;
    out.reserve(text.size());
    // Output is not scanned again, so the ampersand of an added entity stays single.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (quotes) out += "&quot;";
            else out += c;
            break;
        case '\'':
            if (quotes) out += "&#39;";
            else out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string escapeMarkup(std::string_view text) { return escaped(text, false); }

std::string escapeHtml(std::string_view text) { return escaped(text, true); }

} // namespace tamrin
