#pragma once
// The numbered texts of the reports and the List of Contents, in English and
// French. Kept here rather than in the shared catalogue, which gives some of
// these numbers to other texts; 193 and 195 come from the catalogue itself.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tamrin {

namespace reportstr {
inline constexpr int LocUnchanged = 151;
inline constexpr int TopFileCut = 169;      // %1 lines taken
inline constexpr int BottomFileCut = 170;   // %1 lines taken
inline constexpr int RenumberedHeading = 180;
inline constexpr int RenumberedLine = 181;  // %1 count, %2 number cited, %3 new number, %4 title
inline constexpr int NotFoundHeading = 182;
inline constexpr int RenumberSection = 183; // %1 old number when continued
inline constexpr int RenumberLine = 184;    // %2 old number, %3 new number, %4 title
inline constexpr int CitedBy = 188;         // %1 cited item (or tabs), %2 the citing sections
inline constexpr int NotInProject = 189;
inline constexpr int NotReturnedHeading = 190;
inline constexpr int NotReturned = 191;     // %1 cited number, %2 citing number
inline constexpr int NothingToReport = 192;
inline constexpr int SectionHeading = 193;  // %1 number, %2 title
inline constexpr int SectionsCited = 194;
inline constexpr int Occurrences = 195;     // %1 count, %2 item, %3 title
inline constexpr int SectionsRead = 196;    // %1 count
inline constexpr int AllCited = 197;
inline constexpr int DateLine = 235;        // %1 date and time
inline constexpr int RenumberTitle = 236;   // %1 project name
inline constexpr int RelatedTitle = 237;    // %1 project name
inline constexpr int StandardsTitle = 245;  // %1 project name
inline constexpr int StandardsCited = 246;
inline constexpr int CitedStandards = 247;
inline constexpr int OutdatedSections = 248;
inline constexpr int OutdatedCitations = 249;
inline constexpr int ReportEnd = 254;
} // namespace reportstr

// The text in the interface language (ANSI bytes); "(message N)" for an unknown number.
std::string reportString(int id);
// The text with %1, %2, ... replaced by args.
std::string reportString(int id, std::initializer_list<std::string_view> args);

} // namespace tamrin
