#pragma once
// The numbers of the export commands' texts in the string catalogue.
namespace tamrin::exportstr {

inline constexpr int Failed = 155;           // %1 the error, %2 the folder
inline constexpr int Summary = 156;          // %1 sections exported
inline constexpr int NothingChosen = 167;    // worded as the installer's 167
inline constexpr int Exported = 175;         // %1 the file written
inline constexpr int Replace = 176;          // %1 the folder
inline constexpr int SummaryWithFiles = 228; // %1 sections, %2 external files

} // namespace tamrin::exportstr
