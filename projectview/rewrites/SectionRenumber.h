#pragma once
// Renumbering sections from the 1995 to the 2004 numbering: the number and,
// where the cross-reference table asks, the title in a section's header, and
// every section number its text cites; for the current section, the whole
// project, and the numbers in a plain text file.
#include "platform/StoreError.h"
#include "projectview/reports/ReportText.h"
#include "sectiontext/databases/SectionTitlesSet.h"
#include "store/project/Codenum.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tamrin {

class ChkPoint;
class RixPIO;
class ViewRefresher;

inline constexpr StoreError kNumberNotInTable = -52;
inline constexpr StoreError kTableUnavailable = -54;

// The cross-reference table, opened once for a run; null when the database
// cannot be opened or its table is empty.
std::unique_ptr<CDAOSectionTitlesSet> openSectionTitlesTable(const std::string& databasePath = {});
void closeSectionTitlesTable(std::unique_ptr<CDAOSectionTitlesSet>& table);

// What seekSectionTitle gives of a row: numbers, and the title and flag of the
// language asked (ANSI).
struct SectionTitleRow {
    std::string mf1995, mf2004, oldTitle, newTitle;
    bool titleChanges = false;
};
// Seeks number in the index named indexName (only "MF_1995" is one); the
// number goes to the database as a bound value.
bool seekSectionTitle(CDAOSectionTitlesSet& table, bool french, std::string_view indexName, const std::string& number,
                      SectionTitleRow& row);

// The 1995 number a header's number text holds: "Section", "Sect" and words
// before the number skipped; its first five characters.
std::string headerNumber1995(std::string_view text);
// A 2004 number's six digits ("09 91 23" gives "099123").
std::string sixDigits(std::string_view number);

struct RenumberRun {
    RixPIO& store;
    ChkPoint* checkpoints = nullptr;
    ViewRefresher* views = nullptr;
    CDAOSectionTitlesSet* table = nullptr; // null: -54
    ReportLines* report = nullptr;         // a project run's report; null for one section
};

// Renumbers one section as a new version (fresh). 0, kNumberNotInTable,
// kTableUnavailable, -75 for a header that does not parse, or the store's error.
StoreError renumberSectionToMF2004(const RenumberRun& run, codenum code, codenum& fresh);

// The current section's command. Returns the result of the section.
StoreError renumberSectionNumbers(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, codenum code,
                                  const std::string& databasePath = {});
// The project's command; the number of sections renumbered.
int renumberProjectToMF2004(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, int slot,
                            const std::string& databasePath = {});

// The numbers of a text file converted: the file is rewritten (its old text
// kept beside it as NAME.bak) only when a number converted.
struct FileConversion {
    int converted = 0;
    int lines = 0;
    bool written = false;
    std::string problem; // empty, or what stopped it
};
FileConversion convertNumbersInFile(const std::string& path, bool spaces, CDAOSectionTitlesSet* table);

} // namespace tamrin
