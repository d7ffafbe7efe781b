/*
 * Turns the store's address setting into a checked base URL and writes the opening tags of a
 * standard's link span. begin() does not check the address again, so what the constructor receives
 * should come from standardsStoreAddress(). The tags it opens stay open until the caller adds
 * end().
 */
#include "sectiontext/meta/StandardLinkMarkup.h"

#include "sectiontext/util/EscapeMarkup.h"

#include <cstdio>

namespace tamrin {
namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

const char* colourOf(LinkStyle style)
{
    switch (style) {
    case LinkStyle::Brown: return "BROWN";
    case LinkStyle::Black: return "BLACK";
    default: return "DARKBLUE";
    }
}

} // namespace

std::optional<std::string> standardsStoreAddress(std::string_view setting)
{
    constexpr std::string_view scheme = "https://";
    if (setting.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    std::string_view rest = setting.substr(scheme.size());
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    const std::size_t hostEnd = rest.find('/');
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.find('@') != std::string_view::npos)
        return std::nullopt;
    for (unsigned char c : rest)
        if (!(isUnreserved(c) || c == '/' || c == ':'))
            return std::nullopt; // no quotes, blanks, queries or fragments of its own
    return std::string(scheme) + std::string(rest);
}

std::string percentEncode(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            // Holds '%', two hex digits and the closing NUL; because c is unsigned, byte 0xE9
            // gives "%E9" and not a sign-extended number.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

StandardLinkMarkup::StandardLinkMarkup(std::optional<std::string> address, bool newWindow)
    : address_(std::move(address)), newWindow_(newWindow)
{
}

std::string StandardLinkMarkup::begin(const LinkSpan& span) const
{
    std::string a = "<A";
    if (!span.title.empty())
        a += " TITLE=\"" + escapeHtml(span.title) + "\"";
    // Without an address, or with product id 0, the anchor has no HREF or TARGET but keeps its
    // colour and any title.
    if (address_ && span.productId != 0) {
        a += " HREF=\"" + escapeHtml(*address_ + std::string(kStandardsStorePath) +
                                     (span.productId == kUnlinkedProductId ? std::string(kPlaceholderProductId)
                                                                           : percentEncode(std::to_string(span.productId)))) + "\"";
        if (newWindow_)
            a += " TARGET=\"MyWindowTS\"";
    }
    return a + "><FONT COLOR=" + colourOf(span.style) + "><B>";
}

} // namespace tamrin
