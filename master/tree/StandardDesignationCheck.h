#pragma once
// Identifies a standard designation laid out from a standref element by the
// organisation its IDREF names and the prefix form the text starts with, and
// formats it as the standards table prescribes.
#include <string>
#include <string_view>

namespace tamrin {

// text: the rendered characters (1 to 84); idref: the organisation named by
// the reference. Returns true with the formatted designation in out.
bool checkStandardDesignation(std::string& out, std::string_view text, std::string_view idref);

} // namespace tamrin
