/*
 * Turns the small numbers found in a package (issue index, product, division, collection) into
 * years, labels and folder names, and checks keys and date stamps read from it. The folder
 * functions return pieces that the install run joins into target paths, with an empty piece where
 * a number has no name. Issue indexes outside the table fall back to the default issue, while
 * product numbers are used as indexes unchecked and must be 0 to 3.
 */
#include "projectview/installer/InstallerTables.h"

#include "platform/StringCatalog.h"
#include "store/file/DateStamp.h"
#include "store/project/SectionExportPath.h"

#include <cstdio>

namespace tamrin::installer {

namespace {

// Years repeat, so a year does not lead back to one index: 29 and 30 both read "2010".
constexpr std::array<std::string_view, kIssueCount> kYears{
    "1900", "1996", "1996", "1998", "1999", "2000", "2001", "2002", "2003", "2004", "2004", "2004",
    "2004", "2005", "2005", "2005", "2005", "2006", "2006", "2006", "2006", "2007", "2007", "2008",
    "2008", "2008", "2008", "2009", "2009", "2010", "2010", "2011", "2011", "2012", "2012"};

// Divisions 15-28 past the plain "01"-"14"; two columns where they differ.
struct DivisionName {
    std::string_view structured, other;
};
// Indexed by division minus 15: division 18 gives "25", and division 25 gives "34Arch" for the
// structured masters but "34VAR" for the others.
constexpr std::array<DivisionName, 14> kUpperDivisions{{{"21", "21"}, {"22", "22"}, {"23", "23"}, {"25", "25"},
                                                       {"26", "26"}, {"27", "27"}, {"28", "28"}, {"31", "31"},
                                                       {"32", "32"}, {"33", "33"}, {"34Arch", "34VAR"},
                                                       {"34Engr", "34ENG"}, {"35", "35"}, {"42-44", "42-44"}}};
constexpr std::array<std::string_view, 14> kLowerDivisions{"01", "02", "03", "04", "05", "06", "07",
                                                           "08", "09", "10", "11", "12", "13", "14"};

// The master's discipline packages: long names for the structured masters
// (1-11, 15-20), short codes for the other products (1-11).
constexpr std::array<std::string_view, kCollections> kCollectionNames{
    "Architectural", "Structural", "Mechanical", "Electrical", "Civil", "Landscape", "Interiors",
    "Fire Protection", "Communications", "Security", "Sustainability", "", "", "",
    "Renovation", "Healthcare", "Education", "Residential", "Industrial", "Owner"};
constexpr std::array<std::string_view, kCollections> kCollectionCodes{
    "ARC", "STR", "MEC", "ELE", "CIV", "LAN", "INT", "FIR", "COM", "SEC", "SUS", "", "", "", "", "", "", "", "", ""};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isKeyChar(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string_view issueYear(int index)
{
    return kYears[static_cast<std::size_t>(index >= 0 && index < kIssueCount ? index : kDefaultIssue)];
}

int issueIndexOfWord(std::uint32_t word)
{
    if (!(word & (1u << 28)))
        return kDefaultIssue;
    // For the word 0x10001E00 bit 28 is set and bits 8-15 hold 0x1E, so the index is 30; a byte of
    // 40 would be past the table and give 29.
    const int index = static_cast<int>((word >> 8) & 0xFF);
    return index < kIssueCount ? index : kDefaultIssue;
}

const char* productLabel(int product)
{
    static constexpr const char* english[] = {"Quillon Professional", "Microsoft Word", "WordPerfect", "Quillon/Plus"};
    static constexpr const char* french[] = {"Pennart Professionnel", "Microsoft Word", "WordPerfect", "Pennart/Plus"};
    return (interfaceLanguage() == French ? french : english)[product];
}

const char* folderValueName(int product, bool french)
{
    static constexpr const char* names[kProducts][2] = {{"Professional", "Professional"},
                                                        {"WordEnglish", "WordFrench"},
                                                        {"WordPerfEnglish", "WordPerfFrench"},
                                                        {"RixPlusEnglish", "RixPlusFrench"}};
    return names[product][french ? 1 : 0];
}

std::string defaultSubFolder(int product, bool french, std::string_view year)
{
    // The structured masters have one stem for both languages, so their two default folders are
    // the same.
    const char* stem = product == Structured ? "RixS" : french ? "Lum" : "Rix";
    return stem + std::string(year) + "/";
}

std::string_view divisionFolder(int division, bool structured)
{
    if (division >= 1 && division <= 14)
        return kLowerDivisions[static_cast<std::size_t>(division - 1)];
    if (division >= 15 && division <= 28) {
        const DivisionName& n = kUpperDivisions[static_cast<std::size_t>(division - 15)];
        return structured ? n.structured : n.other;
    }
    return {};
}

std::string_view collectionFolder(int collection, bool structured)
{
    if (collection < 1 || collection > kCollections)
        return {};
    // Numbers 12-14 are empty in both tables; 15-20 have a name only for the structured masters.
    return (structured ? kCollectionNames : kCollectionCodes)[static_cast<std::size_t>(collection - 1)];
}

// Lower-case letters, dots and slashes all fail, so an accepted key cannot leave the folder it is
// appended to. An empty key fails the length test.
bool isSafeSectionKey(std::string_view key)
{
    std::size_t n = 0;
    while (n < key.size() && isKeyChar(key[n]))
        ++n;
    if (n < 5 || n > 6)
        return false;
    // Groups are taken three characters at a time: "03300_01" passes, while "03300_1" fails
    // because its last group is cut short.
    for (std::size_t i = n; i < key.size(); i += 3)
        if (i + 3 > key.size() || key[i] != '_' || !isDigit(key[i + 1]) || !isDigit(key[i + 2]))
            return false;
    return true;
}

bool isPlainBaseName(std::string_view name)
{
    return isPlainExportPart(name);
}

bool stampTime(const DateStamp& stamp, std::time_t& time)
{
    if (stamp.empty())
        return false;
    std::tm when{};
    const std::string date(stamp.dateText()), clock(stamp.timeText());
    if (std::sscanf(date.c_str(), "%d/%d/%d", &when.tm_year, &when.tm_mon, &when.tm_mday) != 3 ||
        std::sscanf(clock.c_str(), "%d:%d:%d", &when.tm_hour, &when.tm_min, &when.tm_sec) != 3)
        return false;
    // The C library counts years from 1900 and months from 0, so 2010/3/5 becomes 110, 2, 5. The
    // negative daylight-saving flag lets mktime work out whether summer time applied on that date.
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    when.tm_isdst = -1;
    time = std::mktime(&when);
    return time != static_cast<std::time_t>(-1);
}

} // namespace tamrin::installer
