#pragma once
// The technical-standards database: cited standards looked up by
// organisation, number and language for their title, revision and edition,
// and a maintenance pass that fills the lookup fields from the published
// designations and removes duplicate records.
#include "platform/Sqlite.h"
#include "platform/StoreError.h"
#include "sectiontext/standards/StandardsOrgTable.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

// One record of [Standards] (texts in ANSI).
struct TechStandardRow {
    std::int64_t rowid = 0;
    double productId = 0;
    std::string docNo, docType, docNumber;
    std::optional<std::string> edition; // a date, "yyyy-mm-dd..."; null when absent
    std::string revision;
    bool duplicate = false;
    std::string editionText, suffix, language, alt1, alt2, title, titleAlt;
};

struct TechStandardLookup {
    std::string title, revision, edition, suffix, year;
    int resultCode = -101;
};

struct TechStandardsRebuildReport {
    int updated = 0; // records whose lookup fields or language changed
    int deleted = 0;
    std::string backupPath;
};

class CDAOTechStandardsSet {
public:
    enum class Index { DocNo, Std, StdAlt1, StdAlt2, StdSuffix };
    static constexpr int kNotFound = -101;

    // Defaults to the common data folder's "Orvane/TechStds.db" when it
    // exists, else "TechStds.db" in the program's folder.
    explicit CDAOTechStandardsSet(std::string databasePath = {});

    const std::string& databasePath() const { return path_; }
    // Open on index STD; an unreadable database shows message 243, another
    // failure message 244 with the code.
    StoreError openOnStdIndex(bool readOnly = true);
    // Open on index DOC_NO, without messages.
    StoreError openOnDocNoIndex(bool readOnly = true);
    // 0, or -62 when the database has no such index.
    int selectIndex(Index index);
    int closeSet();
    bool isOpen() const { return db_.isOpen(); }

    // The product id (0 when not found); french selects the language key and
    // the texts of a failed lookup.
    double lookupStandard(TechStandardLookup& out, StandardOrgCode code, std::string designation, bool french);
    // The code found, or -101; language "E", "F", "B" or empty.
    int seekStandard(int code, std::string number, const std::string& language);
    int seekStandardCode(int code, const std::string& number, const std::string& language);
    // The record the last successful seek found.
    const TechStandardRow& current() const { return current_; }

    // The maintenance pass: 0 when the database could not be opened, else 1.
    // The file is copied beside itself first and every change applied in one
    // transaction, so a failure leaves the records as they were.
    int rebuildDatabase(TechStandardsRebuildReport* report = nullptr);

private:
    bool seekRow(const std::string& type, const std::string& number, const std::string& language, bool atLeast);
    std::vector<TechStandardRow> followingRows(const TechStandardRow& found);
    bool readAll(std::vector<TechStandardRow>& rows);
    // A prepared statement kept for the set's life, reset for its next use.
    SqliteStatement& statement(const std::string& sql);

    std::string path_;
    SqliteDatabase db_;
    Index index_ = Index::Std;
    TechStandardRow current_;
    std::map<std::string, SqliteStatement> statements_;
    std::map<Index, bool> indexes_; // whether the database has each index
};

// 1 when the first edition is the same as or newer than the second: each
// side is its alternative when given, read as a number; two non-zero numbers
// compare, otherwise 1.
int isSameOrNewerEdition(const std::string& edition, const std::string& alternative, const std::string& other,
                         const std::string& otherAlternative);
// The database in the common data folder.
std::string getTechStdsCommonPath();
// The French and bilingual title tests of the maintenance pass (ANSI text).
bool isFrenchStandardTitle(const std::string& title);
bool isBilingualStandardTitle(const std::string& title);

} // namespace tamrin
