/*
 * Creates a SQLite file from the schema script, fills it with n predictable rows through one
 * prepared insert, and returns its path for a benchmark to open.
 */
#pragma once
// A technical-standards database of n records "C0" ... for the benchmarks,
// built from the shipped SQL in a folder of its own.
#include "platform/Sqlite.h"
#include "platform/testing/TempFolder.h"

#include <fstream>
#include <iterator>
#include <string>

namespace tamrin::bench {

inline std::string makeStandardsDatabase(const char* folderName, int n)
{
    // Static, so the folder outlives the call and the returned path stays usable; folderName
    // counts on the first call only.
    static const testing::TempFolder folder(folderName);
    const std::string db = folder.path("TechStds.db");
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/data/TechStds.sql");
    const std::string schema{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SqliteDatabase d;
    d.open(db, SqliteDatabase::Mode::Create);
    d.execute(schema);
    // One transaction around all the inserts spares a commit to disk for each row.
    d.execute("BEGIN");
    SqliteStatement insert = d.prepare("INSERT INTO [Standards] ([PRD_ID], [DOC_TYPE], [DOC_NMBR], [DOC_REVN], "
                                       "[DOC_LANG], [TITLE]) VALUES (?1, '005', ?2, ?3, ?4, ?5)");
    for (int i = 0; i < n; ++i) {
        insert.reset();
        insert.bindInt(1, 100000 + i);
        insert.bindText(2, "C" + std::to_string(i));
        insert.bindText(3, std::to_string(1990 + i % 20));
        // Indexes divisible by 3 get "F": rows 0, 3 and 6 are "F", rows 1, 2, 4 and 5 are "E".
        insert.bindText(4, i % 3 ? "E" : "F");
        insert.bindText(5, "Standard Specification number " + std::to_string(i));
        insert.step();
    }
    d.execute("COMMIT");
    return db;
}

} // namespace tamrin::bench
