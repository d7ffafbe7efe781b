/*
 * Maps an approval date to the end date of its update issue by walking a fixed table of month
 * ranges. The first row whose range holds the date's month wins, and it also supplies the wording
 * and indent of the trace note.
 */
#include "master/tree/IssueDates.h"

namespace tamrin {

namespace {

struct IssueRow {
    const char* from;
    const char* to;
    const char* label; // note text after the blanks; empty for the 2000 issue
    int blanks;
    // Kept apart from `to`, as a range may run past its issue's end: 2002-11 to 2003-01 ends at
    // 2002-12-31.
    const char* end;
};

// Newest first; both ends inclusive.
constexpr IssueRow kIssues[] = {
    {"2010-01", "2010-06", " 2010-01", 0, "2010-06-30"}, {"2010-07", "2010-12", " 2010-02", 0, "2010-12-31"},
    {"2009-01", "2009-06", " 2009-01", 0, "2009-06-30"}, {"2009-07", "2009-12", " 2009-02", 0, "2009-12-31"},
    {"2008-01", "2008-06", " 2008-01", 0, "2008-06-30"}, {"2008-07", "2008-12", " 2008-02", 0, "2008-12-31"},
    {"2007-01", "2007-03", " 2007-01", 0, "2007-03-31"}, {"2007-04", "2007-12", " 2007-02", 0, "2007-12-31"},
    {"2006-01", "2006-03", " 2006-01", 4, "2006-03-31"}, {"2006-04", "2006-06", " 2006-02", 4, "2006-06-30"},
    {"2006-07", "2006-09", " 2006-03", 4, "2006-09-30"}, {"2006-10", "2006-12", " 2006-04", 4, "2006-12-31"},
    {"2005-01", "2005-03", " 2005-01", 6, "2005-03-31"}, {"2005-04", "2005-06", " 2005-02", 6, "2005-06-30"},
    {"2005-07", "2005-09", " 2005-03", 6, "2005-09-30"}, {"2005-10", "2005-12", " 2005-04", 6, "2005-12-31"},
    {"2004-01", "2004-03", " 2004-01", 8, "2004-03-31"}, {"2004-04", "2004-06", " 2004-02", 8, "2004-06-30"},
    {"2004-07", "2004-09", " 2004-03", 8, "2004-09-30"}, {"2004-10", "2004-12", " 2004-04", 8, "2004-12-31"},
    {"2003-11", "2003-12", " 2003-01", 10, "2003-12-31"}, {"2002-11", "2003-01", "2002-01", 10, "2002-12-31"},
    {"2001-11", "2002-01", " 2001-01", 10, "2001-12-31"}, {"2000-11", "2001-01", "", 10, "2000-12-31"},
};

} // namespace

std::string issueDateOf(std::string_view approvalDate, std::string* note)
{
    const std::string_view month = approvalDate.substr(0, 7);
    for (const IssueRow& r : kIssues) {
        // Plain text comparison orders months correctly because each is written as four digits, a
        // dash and two digits. 2005-05-14 gives 2005-05, which lies in 2005-04 to 2005-06, so the
        // result is 2005-06-30.
        if (month.compare(r.from) < 0 || month.compare(r.to) > 0) continue;
        if (note) *note = std::string(static_cast<std::size_t>(r.blanks), ' ') + r.label + (*r.label ? ": " : " ") +
                          "approved on " + std::string(approvalDate);
        return r.end;
    }
    // Reached by months in a gap, such as 2003-05, as well as by those before or after the table.
    if (note) *note = std::string(10, ' ') + " outdated on " + std::string(approvalDate);
    return std::string(approvalDate);
}

} // namespace tamrin
