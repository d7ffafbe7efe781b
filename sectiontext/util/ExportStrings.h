#pragma once
// Small string routines of the exporters. Text is OEM or ANSI bytes; blanks
// are ASCII blanks only.
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/EscapeBytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

// Finds "PART" ("PARTIE" when french) in the line and copies the word after
// it into destination; returns the offset after that word (after a following
// " - " when skipDash), or 0 with destination unchanged when the word is not
// there and anyWord is not set (anyWord takes the first word of the line).
std::size_t extractPartNumber(std::string& destination, std::string_view line, bool french, bool skipDash,
                              bool anyWord);
// The first word after leading blanks; returns the offset after it.
std::size_t firstWord(std::string& destination, std::string_view text);
// As firstWord, and the offset also skips the blanks after the word.
std::size_t firstWordSkipBlanks(std::string& destination, std::string_view text);
// Removes "&nbsp;", turns "<br> " and "<br>" into one blank, trims both ends.
std::string htmlToPlainText(std::string_view text);

} // namespace tamrin
