#pragma once
// The digits 0-9 alone: section numbers, designations and counts are
// written in ASCII digits whatever the code page, and no locale decides.
namespace tamrin {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace tamrin
