#pragma once
// The text of a plain report: a list of elements, each one or more lines
// (a line feed inside an element starts a new line, a tab stands for 8
// columns), 79 columns wide, shown in the program's text window.
#include <QDateTime>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

using ReportLines = std::vector<std::string>;

inline constexpr int kReportWidth = 79;

// The time a report is dated with; the reports take it from here so that a
// test can fix it. Null: the current local time.
using ReportClock = std::function<QDateTime()>;
void setReportClock(ReportClock clock);
QDateTime reportNow();

// text cut to at most size bytes: every bounded field of the reports goes through here.
std::string boundedCopy(std::string_view text, std::size_t size);
// text without trailing blanks.
std::string trimRight(std::string_view text);

// The long date and time in the interface language: "Thursday, December 17,
// 2026 15:04:05", "jeudi 17 décembre 2026 15:04:05" (ANSI).
std::string longDateTimeText(const QDateTime& when, bool french);

// text preceded by (79 - length) / 2 blanks; none for 78 characters or more.
std::string centredReportText(std::string_view text);

// Only into an empty report: an empty line, the title string (%1 the project
// name) centred with its underline, an empty line, the date string (%1 now)
// centred, then a rule.
void writeReportBanner(int titleString, int dateString, std::string_view projectName, ReportLines& lines);
// An element of a line feed and 79 '-'.
void writeReportRule(ReportLines& lines);
// text, when not empty, then a rule.
void writeTextAndRule(std::string_view text, ReportLines& lines);
// text wrapped at 79 - 8 * tabs columns: each further line after a line
// feed and that many tabs; every line trimmed on the right.
std::string wrapReportText(std::string_view text, int tabs);
// A line feed, a line feed, 79 '-' and a line feed: the end of a section's block.
std::string reportSeparator();

// Writes the report to a private temporary file named after title and shows
// it in the text window, which deletes the file once read. False when it
// could not be written or shown.
bool showReport(const ReportLines& lines, std::string_view title);

} // namespace tamrin
