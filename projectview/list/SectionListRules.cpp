/*
 * Turns a section entry or a division index into what a list row shows (icon, state word, language
 * letter, separator text) and lays the columns out over a given width. Nothing is kept between
 * calls: each result depends on the arguments and on constant tables, and french picks the
 * wording. divisionIndex maps an entry to an index that separatorText and divisionTitleCode turn
 * back into text, so a change to the index ranges touches all three. A number form as numberFormOf
 * returns it selects the width in columnZeroWidth, which becomes the first nominal width that
 * columnWidths then fits to the room available.
 */
#include "projectview/list/SectionListRules.h"

#include "sectiontext/util/AsciiDigit.h"
#include "store/file/EntryAttributes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tamrin {

namespace {

const char* pick(bool french, const char* en, const char* fr) { return french ? fr : en; }

// The icon of a Section or Edited row by the entry's attribute byte.
int attributeIcon(std::uint8_t mask)
{
    // The first mark that is set wins, so the order is a ranking: an entry marked both edited and
    // resized gets 9, not 10.
    if (mask & sectionattr::kMarkEdited)
        return 9;
    if (mask & sectionattr::kMarkResized)
        return 10;
    if (mask & sectionattr::kMarkContents)
        return 12;
    if (mask & 0x80)
        return 11;
    return 1;
}

// A letter's position here is its offset from index 49: A gives 49 and Z, at position 7, gives 56.
// Reordering the letters would renumber their divisions.
constexpr std::string_view kLetterDivisions = "ABCDEFGZ";
// The bullet's single byte in code page 1252, since row texts are ANSI.
constexpr char kBullet = static_cast<char>(149);

} // namespace

StateText sectionStateText(int level, bool open, const SectionEntry& entry, bool removed, bool saveOverShown,
                           bool french)
{
    StateText s;
    switch (level) {
    case 0:
        if (entry.isMasterDerived()) {
            s = {7, pick(french, "Structured", "Balis\xe9")};
        } else {
            s = {6, pick(french, "Master", "Ma\xeetre")};
        }
        // Being open changes only the icon; the text still tells a structured section from a
        // master.
        if (open)
            s.icon = 2;
        break;
    case 1:
        s = {open ? 2 : 6, pick(french, "Imported", "Import\xe9")};
        break;
    case 2:
        s = {open ? 2 : 8, pick(french, "Filtered", "Filtr\xe9")};
        break;
    case 3:
        s = {open ? 2 : attributeIcon(entry.attributeMask), "Section"};
        break;
    case 4:
        s = {open ? 2 : attributeIcon(entry.attributeMask), pick(french, "Edited", "Revis\xe9")};
        break;
    case 5:
        s = {3, pick(french, "Saved", "Sauvegard\xe9")};
        break;
    case 6:
        s = {saveOverShown ? 4 : 0, "INVALID"};
        break;
    case 7: {
        const std::uint8_t m = entry.attributeMask;
        // Bits 0x20 and 0x40 count only when 0x08 is set, and 0x20 is tested first. A mask of 0x48
        // gives icon 14 and "Deletion", while 0x40 alone stays at 16 and "External".
        int icon = 16;
        if (m & 0x08)
            icon = (m & 0x20) ? 15 : (m & 0x40) ? 14 : 13;
        s = {icon, icon == 14 ? pick(french, "Deletion", "Coupure") : pick(french, "External", "Externale")};
        break;
    }
    case 8:
        s = {12, "TempLOC"};
        break;
    case kSeparatorLevel:
        s = {17, "Division"};
        break;
    case kOpenLinkLevel:
        s = {18, pick(french, "Project", "Projet")};
        break;
    case kClosedLinkLevel:
        s = {19, pick(french, "Project", "Projet")};
        break;
    case 12:
    case 13:
        s = {4, ""};
        break;
    default:
        return {};
    }
    // Removal replaces the word but keeps the icon. Icon 0 means the row is not shown, so its text
    // is left as it is.
    if (removed && s.icon != 0)
        s.text = pick(french, "Removed", "Enlev\xe9");
    return s;
}

bool formatIsFrench(const FormatSettings& format)
{
    return format.valid() && (format.flags & FormatSettings::kFrench) != 0;
}

std::string languageLetter(const SectionEntry& entry, const FormatSettings& format, bool french)
{
    if (entry.isMasterDerived())
        return pick(french, "B", "D");
    // attributeSet says whether the entry states a language at all, attributeValues which one.
    // Without the set bit the value bit is ignored, and the source type and then the format
    // decide.
    if (entry.attributeSet & sectionattr::kAttrFrench)
        return (entry.attributeValues & sectionattr::kAttrFrench) ? "F" : pick(french, "E", "A");
    if (entry.sourceType == 5 || entry.sourceType == 9)
        return pick(french, "B", "D");
    return formatIsFrench(format) ? "F" : pick(french, "E", "A");
}

bool hasSixCharacterNumber(const SectionEntry& entry) { return entry.number[5] != '\0'; }

int divisionIndex(const SectionEntry& entry)
{
    // The level outranks the number: an external entry gets its own division whatever its number
    // looks like.
    if (entry.level == sectionattr::kLevelExternal)
        return kExternalDivision;
    const auto& n = entry.number;
    if (!hasSixCharacterNumber(entry)) {
        const std::size_t letter = kLetterDivisions.find(n[0]);
        const bool firstOk = isDigit(n[0]) || (n[0] != '\0' && letter != std::string_view::npos);
        // The four characters after the first must be digits. "A1234" gives 49 and "15010" gives
        // 15, but "H1234" and "1501A" are unknown.
        if (!firstOk || !std::all_of(n.begin() + 1, n.begin() + 5, isDigit))
            return kUnknownDivision;
        if (!isDigit(n[0]))
            return 49 + static_cast<int>(letter);
        // As for six digits: a division past 49 has no index of its own.
        return n[0] <= '4' ? (n[0] - '0') * 10 + (n[1] - '0') : kUnknownDivision;
    }
    if (std::all_of(n.begin(), n.end(), isDigit) && n[0] <= '4')
        return (n[0] - '0') * 10 + (n[1] - '0');
    return kUnknownDivision;
}

// Gives two digits with a leading zero, so 4 becomes "04". The lettered divisions share one code,
// and the external and unknown indexes get an empty string.
std::string divisionTitleCode(int index)
{
    if (index >= 49 && index <= 56)
        return "PB";
    if (index < 0 || index > 48)
        return {};
    return {static_cast<char>('0' + index / 10), static_cast<char>('0' + index % 10)};
}

std::string separatorText(int index)
{
    // Each head is three characters long ("04 ", "A  ", "EX "), so the bullets start at the same
    // character position in every separator.
    std::string head;
    if (index >= 0 && index <= 48)
        head = divisionTitleCode(index) + " ";
    else if (index >= 49 && index <= 56)
        head = std::string(1, kLetterDivisions[static_cast<std::size_t>(index - 49)]) + "  ";
    else if (index == kExternalDivision)
        head = "EX ";
    else
        head = "?? ";
    return head + std::string(8, kBullet);
}

std::string masterIssueText(std::uint8_t issue)
{
    // The issue byte is the index into this table: 9 gives "2003-01" and 34 gives "2012-01".
    // Inserting an entry in the middle would change what the bytes after it mean.
    static constexpr const char* kIssues[] = {
        "unknown", "1996-01", "1996-02", "1997-01", "1998-01", "1999-01", "2000-01", "2001-01", "2002-01",
        "2003-01", "2004-01", "2004-02", "2004-03", "2004-04", "2005-01", "2005-02", "2005-03", "2005-04",
        "2006-01", "2006-02", "2006-03", "2006-04", "2007-01", "2007-02", "2007-03", "2007-04", "2008-01",
        "2008-02", "2009-01", "2009-02", "2010-01", "2010-02", "2011-01", "2011-02", "2012-01", "unknown"};
    constexpr std::size_t count = sizeof(kIssues) / sizeof(kIssues[0]);
    return issue < count ? kIssues[issue] : "unknown";
}

int numberFormOf(const SectionEntry& entry)
{
    // The longest form is tested first, so a second suffix gives 5 even when the first one is not
    // set.
    if (entry.numberSuffix2)
        return 5;
    if (entry.numberSuffix1)
        return 4;
    return hasSixCharacterNumber(entry) ? 3 : 1;
}

int columnZeroWidth(int numberForm, bool byDivision, bool showRetired, bool retiredCounted)
{
    // For the short forms showRetired alone adds the 16; the longer forms add it only when
    // retiredCounted is true as well. Form 4 with all three flags set comes to 80 + 16 + 16 = 112.
    if (numberForm <= 1)
        return (byDivision ? 68 : 52) + (showRetired ? 16 : 0);
    const int base = numberForm == 3 ? 64 : numberForm == 4 ? 80 : 96;
    return base + (byDivision ? 16 : 0) + (showRetired && retiredCounted ? 16 : 0);
}

std::array<int, kListColumns> nominalColumnWidths(int numberForm, bool byDivision, bool showRetired,
                                                  bool retiredCounted, bool windowsNt5)
{
    // The title column's 0 is a placeholder: columnWidths does not read it and gives that column
    // the remaining room.
    return {columnZeroWidth(numberForm, byDivision, showRetired, retiredCounted),
            21,
            windowsNt5 ? 63 : 61,
            42,
            118,
            42,
            windowsNt5 ? 68 : 66,
            0};
}

bool columnShown(int column, const int (&columnOn)[9])
{
    // The number column cannot be hidden, so switch 0 is not consulted.
    if (column == 0)
        return true;
    const int sw = column < 4 ? column : column + 1;
    return columnOn[sw] != 0;
}

std::array<int, kListColumns> columnWidths(int total, const std::array<int, kListColumns>& nominal,
                                           const int (&columnOn)[9])
{
    std::array<int, kListColumns> widths{};
    int used = 0;
    for (int c = 0; c < kListColumns - 1; ++c) {
        if (!columnShown(c, columnOn))
            continue;
        // used grows by the full nominal width even when the column was cut short, which leaves
        // nothing for those after it. With a total of 100 and nominal widths 68, 21 and 63, the
        // columns get 68, 21 and 11, and later ones 0. Nominal widths must not be negative, as
        // std::clamp needs its upper bound at or above 0.
        widths[static_cast<std::size_t>(c)] = std::clamp(total - used, 0, nominal[static_cast<std::size_t>(c)]);
        used += nominal[static_cast<std::size_t>(c)];
    }
    widths[kListColumns - 1] = columnShown(kListColumns - 1, columnOn) ? std::max(0, total - used) : 0;
    return widths;
}

const char* columnTitle(int column, bool french)
{
    static constexpr const char* kTitles[kListColumns][2] = {
        {"Section", "Section"},   {"L", "L"},
        {"History", "Histoire"},  {"User#", "Usag\xe9"},
        {"Last Edited", "Derni\xe8re modification"},
        {"Pages", "Pages"},       {"Hdr Date", "Dat en-t\xeate"},
        {"Title", "Titre"}};
    if (column < 0 || column >= kListColumns)
        return "";
    return kTitles[column][french ? 1 : 0];
}

} // namespace tamrin
