#pragma once
// Finding standard designations ("CSA A23.1-04", "ASTM A36/A36M") in running
// text: where a prefix starts, which organisation and prefix form it is, and
// how far the designation reaches. Positions are offsets into the text given.
#include "platform/AsciiNoCase.h"
#include "sectiontext/standards/StandardsOrgTable.h"

#include <cstddef>
#include <string_view>

namespace tamrin {

// SGML text being read uses blanks, line feeds and "&nbsp;" as separators and
// "<action>" markup; stored section text adds the hard space, "<br>" and '['.
enum class DesignationMode { PlainText = 0, LineFormat = 1 };

// Longest designation measured.
inline constexpr int kMaxMeasuredDesignation = 84;

// The earliest organisation prefix in text[from, end) that begins before limit
// and stands at the line start (only at from, when lineStart is set) or after
// one of the mode's delimiters; text.size() when there is none. The character
// before from, if any, must belong to text. delimiter receives the character
// in front of the winning prefix, or 0 when it stands at the line start.
std::size_t findStandardPrefix(std::string_view text, std::size_t from, std::size_t limit, bool lineStart,
                               char* delimiter, DesignationMode mode);

// As findStandardPrefix, stopping at every capital in turn rather than only
// at two capitals side by side: the plain path the scan is tested against.
std::size_t findStandardPrefixByCapital(std::string_view text, std::size_t from, std::size_t limit, bool lineStart,
                                        char* delimiter, DesignationMode mode);

// True when a prefix form begins at pos and the text after it has the shape
// its member asks for. code receives the first form that matched, also when
// the shape does not fit; it is unchanged when no form matched.
bool matchStandardPrefix(StandardOrgCode& code, std::string_view text, std::size_t pos, DesignationMode mode);

// The first prefix form, in table order, with which text at pos begins among
// the members whose canonical name orgName begins with (without case): how a
// reference marked "<standref idref=ORG>" finds its own prefix again.
bool findPrefixFormOf(std::string_view orgName, std::string_view text, std::size_t pos, StandardOrgCode& code);

// Length (0..84) of the designation at pos, written with code's prefix form.
int measureStandardDesignation(StandardOrgCode code, std::string_view text, std::size_t pos, std::size_t end,
                               DesignationMode mode);

// A designation that ends a sentence or a line ("CSA A23.1.") loses that mark.
void trimDesignationEnd(std::string_view text, std::size_t pos, int& length);

// End of the number part that follows a prefix at pos (not beyond end).
std::size_t skipDesignationPart(StandardOrgCode code, std::string_view text, std::size_t pos, std::size_t end,
                                DesignationMode mode);

} // namespace tamrin
