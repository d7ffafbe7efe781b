#pragma once
// The numbered texts of find and replace, renumbering and upper-cased titles,
// in English and French. Kept apart from the shared catalogue, which gives
// some of these numbers to other texts.
#include <string>

namespace tamrin {

namespace rewritestr {
inline constexpr int NothingToRenumber = 179;
inline constexpr int SectionsRenumbered = 185; // %1 count
inline constexpr int RenumberEnd = 187;
inline constexpr int AlreadySixDigits = 212;
inline constexpr int TextNotFound = 255;
inline constexpr int EmptyFindText = 256;
inline constexpr int ReplaceCaption = 258;
} // namespace rewritestr

// The text in the interface language (ANSI bytes); "(message N)" for an unknown number.
std::string rewriteString(int id);

} // namespace tamrin
