#pragma once
// The table [Xref] of the section cross-reference database: each section's
// number and titles in the 1995 and the 2004 numbering.
#include "platform/Sqlite.h"
#include "platform/StoreError.h"

#include <optional>
#include <string>
#include <vector>

namespace tamrin {

struct SectionXrefRow {
    std::string mf1995, mf2004;
    std::string englishTitle1995, frenchTitle1995, englishTitle2004, frenchTitle2004; // ANSI
    bool duplicate1995 = false;
    bool englishChanged = false;
    bool frenchChanged = false;
};

class CDAOSectionTitlesSet {
public:
    // Defaults to "SectXref.db" in the program's folder.
    explicit CDAOSectionTitlesSet(std::string databasePath = {});

    const std::string& databasePath() const { return path_; }
    static constexpr const char* kTableName = "Xref";
    StoreError openDatabase(bool readOnly);
    bool isOpen() const { return db_.isOpen(); }
    // Every row in table order.
    bool readRows(std::vector<SectionXrefRow>& rows);
    // The rows whose 1995 number is number (a duplicated number gives several).
    std::vector<SectionXrefRow> findBy1995(const std::string& number);

private:
    std::vector<SectionXrefRow> select(const char* sql, const std::string* key);

    std::string path_;
    SqliteDatabase db_;
};

} // namespace tamrin
