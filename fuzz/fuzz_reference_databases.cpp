// The reference databases as a user may replace them: technical standards,
// division titles, section cross-references and the project defaults, each
// read from one file. Input that starts as an SQLite file is that file;
// anything else is SQL run into a fresh one (damaged tables, wrong column
// types, huge values). Every reader must answer or refuse, within bounds.
#include "platform/Sqlite.h"
#include "platform/testing/TempFolder.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/databases/SectionTitlesSet.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "store/project/ProjectDefaults.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tamrin;

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

// SQL from the input gets a bounded amount of work and of memory.
bool buildFromSql(const std::string& path, const std::string& sql)
{
    SqliteDatabase db;
    if (db.open(path, SqliteDatabase::Mode::Create) != 0)
        return false;
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    db.execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"); // many inputs a second
    int steps = 0;
    sqlite3_progress_handler(db.handle(), 1000, [](void* n) { return ++*static_cast<int*>(n) > 2000 ? 1 : 0; }, &steps);
    db.execute(sql);
    return true;
}

void readStandards(const std::string& path, bool rebuild)
{
    CDAOTechStandardsSet set(path);
    if (set.openOnStdIndex() == err::Ok) {
        TechStandardLookup found;
        set.lookupStandard(found, StandardOrgCode::make(5, 0, 0), "C150", false);
        set.lookupStandard(found, StandardOrgCode::make(0, 0, 0), "A23.1", true);
        set.seekStandard(67, "1-GP-12C", "E");
        if (set.selectIndex(CDAOTechStandardsSet::Index::StdAlt1) == 0)
            set.seekStandard(5, "A653", "");
        set.closeSet();
    }
    if (rebuild) {
        TechStandardsRebuildReport report;
        CDAOTechStandardsSet(path).rebuildDatabase(&report);
        if (!report.backupPath.empty())
            std::filesystem::remove(report.backupPath);
    }
}

void readTitles(const std::string& path)
{
    for (int language : {0, 1}) {
        DivisionTitles titles(path);
        (void)titles.load(language, true); // an unreadable database is a fine outcome; the reads below still run
        for (int edition : {0, 1}) {
            titles.selectEdition(edition);
            if (titles.count(edition) < 0 || titles.count(edition) > DivisionTitles::kEntries)
                std::abort();
            if (titles.titleOf("03").size() > DivisionTitles::kTitleLength)
                std::abort();
            titles.upperTitleOf("08");
        }
    }
    CDAOSectionTitlesSet xref(path);
    if (xref.openDatabase(true) == err::Ok) {
        std::vector<SectionXrefRow> rows;
        xref.readRows(rows);
        xref.findBy1995("07210");
    }
}

void readDefaults(const std::string& path)
{
    DatabaseDefaultsRow row;
    std::string error;
    if (row.readFirstRow(path, error) == 0 && !row.empty()) {
        ProjectHeader header = builtInDefaultsHeader();
        applyProjectDefaults(header, row);
        if (header.layout.rows > HdrLayout::kMaxRows || header.layout.width > HdrLayout::kMaxWidth)
            std::abort(); // the defaults keep the header on its grid
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-databases"); // removed when the run ends
    const std::string path = folder.path("reference.db");
    std::filesystem::remove(path);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with(kSqliteMagic))
        std::ofstream(path, std::ios::binary) << bytes;
    else if (!buildFromSql(path, bytes))
        return 0;
    for (const char* extra : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(path + extra);
    readTitles(path);
    readDefaults(path);
    readStandards(path, size % 4 == 0);
    return 0;
}
