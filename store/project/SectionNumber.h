#pragma once
// Section numbers as text: the division key used to sort marked sections (the
// spaced display form is master/layout/SectionNumbers). Number texts are the five or six characters kept in
// a section entry, optionally followed by sub-numbers.
#include <array>
#include <string>
#include <string_view>

namespace tamrin {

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
