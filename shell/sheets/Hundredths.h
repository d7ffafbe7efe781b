#pragma once
// Inch values shown with two decimals and kept in hundredths of an inch
// (660 is 6.60 inches), read and written the same way whatever the locale.
#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

// The text as hundredths: the inches times 100 kept to five significant
// digits, any fraction then dropped (0.29 gives 29, 6.605 gives 660). None
// for a text that is not a plain decimal number (blanks around it allowed).
std::optional<int> textToHundredths(std::string_view text);
// "%.2f" of value x 0.01, padded on the left with blanks to minWidth.
std::string hundredthsText(int value, int minWidth = 0);

} // namespace tamrin
