#pragma once
// The pure rules of the project window's section list: state icons and texts,
// language letters, division indexes, master issues, number texts and column
// widths. Texts are ANSI bytes; french chooses the interface language.
#include "sectiontext/lineformat/FormatSettings.h"
#include "store/file/SectionEntry.h"

#include <array>
#include <cstdint>
#include <string>

namespace tamrin {

inline constexpr int kListColumns = 8;
// Entry levels the list knows beyond the stored ones.
inline constexpr int kSeparatorLevel = 9;
inline constexpr int kOpenLinkLevel = 10;
inline constexpr int kClosedLinkLevel = 11;
// Division indexes of the separator rows: 0-48 numbered, 49-56 lettered.
inline constexpr int kExternalDivision = 57;
inline constexpr int kUnknownDivision = 58;
inline constexpr int kDivisionIndexes = 59;

struct StateText {
    int icon = 0; // 0: the row is not shown
    std::string text;
};

// Icon and state text of a row; removed: retired and not replaced by a newer version.
StateText sectionStateText(int level, bool open, const SectionEntry& entry, bool removed, bool saveOverShown,
                           bool french);
// "E"/"A", "F" or "B"/"D" of column 1.
std::string languageLetter(const SectionEntry& entry, const FormatSettings& format, bool french);
// True when the section counts as French (the format's valid and French bits).
bool formatIsFrench(const FormatSettings& format);
int divisionIndex(const SectionEntry& entry);
// The division code a separator's title is looked up under ("PB" for letters); empty for externals.
std::string divisionTitleCode(int index);
// "04 ••••••••": a separator row's column-0 text.
std::string separatorText(int index);
// The master issue of entry byte 56; values past the table read "unknown".
std::string masterIssueText(std::uint8_t issue);
bool hasSixCharacterNumber(const SectionEntry& entry);

// Widest number form: 0 none, 1 five characters, 3 six digits, 4 and 5 with sub-numbers.
int numberFormOf(const SectionEntry& entry);
int columnZeroWidth(int numberForm, bool byDivision, bool showRetired, bool retiredCounted);
std::array<int, kListColumns> nominalColumnWidths(int numberForm, bool byDivision, bool showRetired,
                                                  bool retiredCounted, bool windowsNt5);
// Widths laid out over total: shown columns take their nominal width while
// room is left, hidden ones 0, the title column what is left. columnOn is the
// nine-switch setting (switch 4 unused; column c>=4 uses switch c+1).
std::array<int, kListColumns> columnWidths(int total, const std::array<int, kListColumns>& nominal,
                                           const int (&columnOn)[9]);
bool columnShown(int column, const int (&columnOn)[9]);

const char* columnTitle(int column, bool french);

} // namespace tamrin
