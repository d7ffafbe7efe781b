#pragma once
// The fixed tables of the master installer: the issue years a package can
// carry, the products, the division and collection folders of the target
// trees, and the checks that keep names from a package inside them.
#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace tamrin {

struct DateStamp;

namespace installer {

inline constexpr int kIssueCount = 35;
inline constexpr int kDefaultIssue = 29; // "2010"
inline constexpr int kProducts = 4;
enum Product { Structured = 0, Word = 1, WordPerfect = 2, Plus = 3 };
inline constexpr int kDivisions = 29;
inline constexpr int kCollections = 20;
// The division word's presence flag (bit 30); bits 1-29 are the divisions.
inline constexpr std::uint32_t kDivisionWordPresent = 1u << 30;
// Entry byte 32: a deletion entry.
inline constexpr std::uint8_t kDeletionEntry = 0x40;
// Entry byte 47: the products a product entry serves.
constexpr std::uint8_t productBit(int product) { return static_cast<std::uint8_t>(0x08 << product); }

// The year of a table index; an index past the table reads as the default.
std::string_view issueYear(int index);
// The issue index of a package header's issue word: bits 8-15 when bit 28
// is set (past the table: the default), else the default.
int issueIndexOfWord(std::uint32_t word);

// The tab label of a product in the interface language (UTF-8).
const char* productLabel(int product);
// The profile value name of a product's English or French target.
const char* folderValueName(int product, bool french);
// The default sub-folder of a product: "RixS2010/", "Rix2010/", "Lum2010/".
std::string defaultSubFolder(int product, bool french, std::string_view year);

// Folder names of division 1-29 (empty for 29 and outside) and collection
// 1-20 (empty where none), for the structured masters or the other products.
std::string_view divisionFolder(int division, bool structured);
std::string_view collectionFolder(int collection, bool structured);

// A section key from a package: five or six of [0-9A-Z], then "_NN" groups.
bool isSafeSectionKey(std::string_view key);
// An outside file's stored name that is a plain base name (no folder, drive or "..").
bool isPlainBaseName(std::string_view name);

// The local time of a stamp; false when it holds none.
bool stampTime(const DateStamp& stamp, std::time_t& time);

} // namespace installer
} // namespace tamrin
