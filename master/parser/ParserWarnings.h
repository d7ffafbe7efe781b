#pragma once
// Which lines of the parser's log are warnings: anything read that was
// dropped, changed or could not be used, as opposed to the progress lines
// (sections, divisions, matter being processed) and notes of a run.
#include "master/layout/ParserLog.h"

#include <ostream>
#include <string_view>

namespace tamrin {

bool isParserWarning(std::string_view line);

// A log sink that writes the warnings among the lines to out, one a line.
ParserLog::Sink warningSink(std::ostream& out);

} // namespace tamrin
