#pragma once
// The HTML that shows a standard's link span: an anchor to the standard's
// page in the standards store, titled with its revision and title, in the
// span's colour. Every inserted text is escaped and the query is
// percent-encoded; the store's address is taken only as an https URL, and no
// script is written (the viewer opens links itself).
#include "sectiontext/util/EscapeMarkup.h"
#include "sectiontext/meta/LinkSpan.h"

#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

// The product id the standards store gives records it keeps no page for:
// such a link is shown brown and goes to the store's placeholder product.
inline constexpr long kUnlinkedProductId = 9999999;
inline constexpr std::string_view kPlaceholderProductId = "0000000";

// The store's path and query; the product id follows it.
inline constexpr std::string_view kStandardsStorePath = "/cgi-bin/joint.cgi/orvane/cgi-bin/detail?product_id=";

// The address setting as an https URL with a host and nothing that could end
// an attribute; empty when the setting is not one.
std::optional<std::string> standardsStoreAddress(std::string_view setting);
// Each byte outside [0-9A-Za-z-._~] as %XX.
std::string percentEncode(std::string_view text);

class StandardLinkMarkup {
public:
    // address: the store's checked address, or none (links are then only marked).
    StandardLinkMarkup(std::optional<std::string> address, bool newWindow);
    std::string begin(const LinkSpan& span) const;
    static std::string end() { return "</B></FONT></A>"; }

private:
    std::optional<std::string> address_;
    bool newWindow_;
};

} // namespace tamrin
