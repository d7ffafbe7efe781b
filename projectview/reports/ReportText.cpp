/*
 * Builds the elements of a plain report and passes the finished list to the text window. The
 * banner has to come first, because it is written only into an empty list; text and rules are then
 * appended in reading order. The one state kept between calls is the clock, which setReportClock
 * replaces and reportNow consults each time.
 */
#include "projectview/reports/ReportText.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/ReportStrings.h"
#include "sectiontext/lineformat/WrapTextLine.h"
#include "sectiontext/util/ProcessUtils.h"

#include <QLocale>

namespace tamrin {

namespace {

// A static inside the function exists from its first use, so the clock can be set or read even
// during static initialisation elsewhere.
ReportClock& clockSlot()
{
    static ReportClock clock;
    return clock;
}

} // namespace

void setReportClock(ReportClock clock) { clockSlot() = std::move(clock); }

// The test matters because calling an empty std::function throws.
QDateTime reportNow()
{
    const ReportClock& clock = clockSlot();
    return clock ? clock() : QDateTime::currentDateTime();
}

std::string boundedCopy(std::string_view text, std::size_t size)
{
    return std::string(text.substr(0, std::min(text.size(), size)));
}

// Only blanks are cut: a trailing tab or line feed stays. Text made up of blanks alone gives an
// empty string.
std::string trimRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string longDateTimeText(const QDateTime& when, bool french)
{
    // Fixed patterns with the locale's day and month names: the system's own
    // long format varies between machines and names the time zone.
    const QLocale locale(french ? QLocale::French : QLocale::English, french ? QLocale::Canada : QLocale::UnitedStates);
    const QString text = locale.toString(when, french ? QStringLiteral("dddd d MMMM yyyy HH:mm:ss")
                                                      : QStringLiteral("dddd, MMMM d, yyyy HH:mm:ss"));
    return utf8ToAnsi(text.toStdString());
}

// The division rounds down: a 20-byte title gets (79 - 20) / 2 = 29 blanks, which leaves 30
// columns on its right.
std::string centredReportText(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    const int blanks = length >= kReportWidth - 1 ? 0 : (kReportWidth - length) / 2;
    return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

void writeReportBanner(int titleString, int dateString, std::string_view projectName, ReportLines& lines)
{
    if (!lines.empty())
        return;
    const bool french = interfaceLanguage() == French;
    const std::string title = reportString(titleString, {projectName});
    lines.emplace_back();
    lines.push_back(centredReportText(title));
    // Built as long as the title and centred by the same arithmetic, so it falls exactly beneath
    // it.
    lines.push_back(centredReportText(std::string(title.size(), '_')));
    lines.emplace_back();
    lines.push_back(centredReportText(reportString(dateString, {longDateTimeText(reportNow(), french)})));
    writeReportRule(lines);
}

void writeReportRule(ReportLines& lines) { lines.push_back("\n" + std::string(kReportWidth, '-')); }

void writeTextAndRule(std::string_view text, ReportLines& lines)
{
    if (!text.empty())
        lines.emplace_back(text);
    writeReportRule(lines);
}

// Each tab takes 8 columns from the width: 1 tab leaves 71 and 6 tabs leave 31. From 10 tabs on
// nothing is left, and the text comes back unwrapped. The first line gets no tabs, because the
// caller has already placed it.
std::string wrapReportText(std::string_view text, int tabs)
{
    const int width = kReportWidth - 8 * tabs;
    if (static_cast<int>(text.size()) <= width || width < 1)
        return trimRight(text);
    std::string wrapped;
    std::string line;
    // n is the number of the wrapped line asked for; the loop ends when wrapTextLine has no such
    // line.
    for (int n = 1;; ++n) {
        line.clear();
        if (wrapTextLine(line, width, text, n) <= 0)
            break;
        if (n > 1)
            wrapped += "\n" + std::string(static_cast<std::size_t>(tabs), '\t');
        wrapped += trimRight(line);
    }
    return wrapped;
}

std::string reportSeparator() { return "\n\n" + std::string(kReportWidth, '-') + "\n"; }

bool showReport(const ReportLines& lines, std::string_view title)
{
    return showTextInNotepad(lines, title, true);
}

} // namespace tamrin
