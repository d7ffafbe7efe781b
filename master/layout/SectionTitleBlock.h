#pragma once
// The lines every laid-out section begins with: the format line, the marker
// line that names the section and its language, and the title block (the
// master family's title, the section title, number, page and date).
#include "master/layout/OutputCallback.h"

#include <string>
#include <string_view>

namespace tamrin {

class ParserLog;

// The master family's title: three lines for the title block (17, 19 and
// 13 characters in English, 15, 18 and 9 in French), one for a page header.
std::string_view familyTitleLine(int language, int line);
std::string familyTitle(int language);

// The 46-cell format line and the 72-cell marker line "A-RIX<number>++"
// (English) or "A-LUM<number>++" (French).
void writeSectionMarker(int language, std::string_view number, const OutputCallback& cb);

// The title block. style: the number-format option (0, 1, 2; anything else
// counts as 3). With capDate a 10-character date after the last update issue
// shows as that date.
void writeTitleBlock(int language, std::string_view number, std::string_view title, std::string_view date, bool capDate,
                     int style, const OutputCallback& cb, const ParserLog& log);

} // namespace tamrin
