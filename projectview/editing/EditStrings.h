#pragma once
// The numbered texts of handing sections to editors and taking them back, in
// English and French. Shown as text (the status pane's showText, message
// boxes) rather than by number: the shared catalogue gives some of these
// numbers to other texts.
#include "platform/StringCatalog.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tamrin {

namespace editstr {
inline constexpr int AlreadyOpen = 140;
inline constexpr int EditorUnreachable = 141;
inline constexpr int OpenMarkReset = 142;
inline constexpr int Retired = 143;
inline constexpr int ExportFailed = 155;       // %1 the error, %2 the folder
inline constexpr int ExternalNotEditable = 198;
inline constexpr int ProjectFull = 213;
inline constexpr int NothingToPrint = 230;
inline constexpr int InstallerStructured = 232;
inline constexpr int PrintedCount = 238;       // %1 the count
} // namespace editstr

// The text in the interface language (ANSI bytes); "(message N)" for an unknown number.
std::string editString(int id);

// The text of id in a table of numbered texts (UTF-8 there), in the
// interface language as ANSI bytes; none when the table lacks it.
std::optional<std::string> tableString(const StringPackEntry* entries, std::size_t count, int id);

} // namespace tamrin
