#pragma once
// Sections with a real page header and references, a fixed report clock, and
// golden report texts for the report tests.
#include "projectview/reports/ReportText.h"
#include "store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tamrin::testing {

// One line-format record: kind byte, text, CR LF.
inline std::string reportRecord(int kind, std::string_view text)
{
    return std::string(1, static_cast<char>(kind)) + std::string(text) + "\r\n";
}

// A section whose header names number and title (type-1 layout), then the
// records of body as they stand.
inline std::string sectionWithBody(const std::string& number, const std::string& title, const std::string& body)
{
    auto column = [](std::string s, std::size_t at) {
        s.resize(std::max(s.size(), at), ' ');
        return s;
    };
    const std::string rule(72, '_');
    std::string t = reportRecord(0x40, rule);
    t += reportRecord(0, column("Harbour Library", 26) + column(title, 56 - 26) + "Section " + number);
    t += reportRecord(0, column("Renovation", 56) + "Page 1");
    t += reportRecord(0, std::string(56, ' ') + "2026-12-01");
    t += reportRecord(0x40, rule);
    t += reportRecord(0, "");
    return t + body;
}

// The start of a part, with its first article.
inline std::string partStart(int part, const char* name, const char* article)
{
    return reportRecord(0, "PART " + std::to_string(part) + " - " + name) + reportRecord(0, "") +
           reportRecord(0, std::to_string(part) + ".1 " + article) + reportRecord(0, "");
}

// Paragraphs .1, .2, ... of an article.
inline std::string paragraphs(const std::vector<std::string>& lines)
{
    std::string t;
    int n = 1;
    for (const std::string& line : lines)
        t += reportRecord(1, "." + std::to_string(n++) + "  " + line);
    return t;
}

// A section citing from one article of Part 1.
inline std::string headedSection(const std::string& number, const std::string& title,
                                 const std::vector<std::string>& body)
{
    return sectionWithBody(number, title, partStart(1, "GENERAL", "RELATED WORK") + paragraphs(body));
}

// Fixes the reports' clock for a test.
struct FixedReportClock {
    FixedReportClock() { setReportClock([] { return QDateTime(QDate(2026, 12, 17), QTime(15, 4, 5)); }); }
    ~FixedReportClock() { setReportClock(nullptr); }
};

inline std::string joinedReport(const ReportLines& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// Compares with projectview/tests/data/reports/NAME; TAMRIN_UPDATE_GOLDEN=1 rewrites it.
inline void expectReportGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(TAMRIN_SOURCE_DIR) + "/projectview/tests/data/reports/" + name;
    const char* update = std::getenv("TAMRIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(actual, s.str()) << "golden file " << name;
}

} // namespace tamrin::testing
