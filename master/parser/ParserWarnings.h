#pragma once
// Which lines of the parser's log are warnings: anything read that was
// dropped, changed or could not be used, as opposed to the progress lines
// (sections, divisions, matter being processed) and notes of a run.
#include "master/layout/ParserLog.h"

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

bool isParserWarning(std::string_view line);

// A log sink that writes the warnings among the lines to out, one a line.
ParserLog::Sink warningSink(std::ostream& out);

// Warnings for a person to read: the first of each kind (its text with the
// numbers in it left out) goes to out as it comes, so that a warning met
// hundreds of times does not hide the one that matters; summarise() then
// writes one line for each kind that came again, with how often.
class WarningSummary {
public:
    explicit WarningSummary(std::ostream& out) : out_(out) {}
    ParserLog::Sink sink();
    void summarise();

private:
    struct Kind {
        std::string first;
        long repeats = 0;
    };
    void take(std::string_view line);

    std::ostream& out_;
    std::map<std::string, std::size_t> kindOf_;
    std::vector<Kind> kinds_;
};

} // namespace tamrin
