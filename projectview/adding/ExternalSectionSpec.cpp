/*
 * Supplies the dialog records' defaults and turns the issue index in a project header into text.
 */
#include "projectview/adding/ExternalSectionSpec.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace tamrin {

namespace {

// The position in the table is the stored index, so entries must not be removed, merged or
// reordered. Dropping one of the equal entries at 23 to 25 would shift the ones after it.
constexpr std::array<std::string_view, 35> kIssues{
    "unknown",        "June 1996",      "December 1996",  "December 1997", "December 1998",
    "December 1999",  "December 2000",  "December 2001",  "December 2002", "December 2003",
    "March 2004",     "June 2004",      "September 2004", "December 2004", "March 2005",
    "June 2005",      "September 2005", "December 2005",  "March 2006",    "June 2006",
    "September 2006", "December 2006",  "March 2007",     "December 2007", "December 2007",
    "December 2007",  "June 2008",      "December 2008",  "June 2009",     "December 2009",
    "June 2010",      "December 2010",  "June 2011",      "December 2011", "June 2012"};

} // namespace

std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%4.4d/%2.2d/%2.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

void ExternalSectionSpec::init()
{
    *this = ExternalSectionSpec{};
    // Must follow the reset above, which empties the date.
    headerDate = todayText();
}

void ProjectLinkSpec::init()
{
    *this = ProjectLinkSpec{};
    issue = todayText();
}

std::string_view issueName(int index)
{
    // The header's index is a byte; the table ends at 34.
    if (index < 0 || index >= static_cast<int>(kIssues.size()))
        return kIssues[0];
    return kIssues[static_cast<std::size_t>(index)];
}

std::string issueOfWord(std::uint32_t word)
{
    // A clear bit 28 gives an empty text, which differs from index 0, "unknown". For example,
    // 0x10000A00 has the bit set and index 10, giving "March 2004".
    if (!(word & (std::uint32_t{1} << 28)))
        return {};
    return std::string(issueName(static_cast<int>((word >> 8) & 0xFF)));
}

} // namespace tamrin
