#pragma once
// The table [Titles] of the division-titles database: one row per division
// and numbering edition, with its English and French titles.
#include "platform/Sqlite.h"
#include "platform/StoreError.h"

#include <optional>
#include <string>
#include <vector>

namespace tamrin {

struct DivisionRow {
    int catalogId = 0;  // numbering edition, 1 or 2
    int subCatalog = 0; // kept, not used
    std::string division;
    std::string englishTitle; // ANSI (Windows-1252)
    std::string frenchTitle;
};

class CDAODivisionSet {
public:
    // Defaults to "DivnTitl.db" in the program's folder.
    explicit CDAODivisionSet(std::string databasePath = {});

    const std::string& databasePath() const { return path_; }
    StoreError openDatabase(bool readOnly);
    bool isOpen() const { return db_.isOpen(); }
    // Every row in table order; false when the table cannot be read.
    bool readRows(std::vector<DivisionRow>& rows);
    // Writes the titles given of the one row of that edition and division:
    // 0, or -1 when no row or more than one matches or the write fails.
    int updateTitles(int catalogId, const std::string& division, const std::optional<std::string>& englishTitle,
                     const std::optional<std::string>& frenchTitle);

private:
    std::string path_;
    SqliteDatabase db_;
};

} // namespace tamrin
