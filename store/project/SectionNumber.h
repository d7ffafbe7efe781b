#pragma once
// Section numbers as text: the spaced display form and the division key used
// to sort marked sections. Number texts are the five or six characters kept in
// a section entry, optionally followed by sub-numbers.
#include <array>
#include <string>
#include <string_view>

namespace tamrin {

// "051200" -> "05 12 00"; eight, nine and ten characters carry sub-numbers
// ("05120002" -> "05 12 00.02"); any other text comes back unchanged.
std::string formatSectionNumber(std::string_view number);

// 49 + position in "ABCDEFGZ" for a lettered five-character number, the first
// two digits for a numeric one, 58 for anything else.
int divisionKey(std::string_view number);

// Every key divisionKey can give: two digits of a number are 00 to 99.
inline constexpr int kDivisionKeyCount = 100;

// How many marked sections fall in each division key, and the highest key met.
struct DivisionHistogram {
    std::array<int, kDivisionKeyCount> counts{};
    int highest = -1;
};

} // namespace tamrin
