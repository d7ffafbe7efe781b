/*
 * Reads the [Titles] table as ANSI rows and writes corrected titles back as UTF-8. openDatabase
 * has to succeed first, since both the reading and the writing use its connection. An update
 * checks that exactly one row matches, then changes the given titles within one transaction.
 */
#include "sectiontext/databases/DivisionSet.h"

#include "platform/CodePage1252.h"
#include "sectiontext/databases/ReferenceDatabase.h"

namespace tamrin {

CDAODivisionSet::CDAODivisionSet(std::string databasePath)
    : path_(databasePath.empty() ? programDataPath("DivnTitl.db") : std::move(databasePath))
{
}

StoreError CDAODivisionSet::openDatabase(bool readOnly)
{
    return openReferenceDatabase(db_, path_, readOnly);
}

bool CDAODivisionSet::readRows(std::vector<DivisionRow>& rows)
{
    rows.clear();
    SqliteStatement q = db_.prepare(
        "SELECT [CatalogID], [SubCatalog], [Division], [ETitle], [FTitle] FROM [Titles] ORDER BY rowid");
    if (!q.isValid())
        return false;
    SqliteStatement::Step step;
    while ((step = q.step()) == SqliteStatement::Step::Row) {
        DivisionRow r;
        r.catalogId = static_cast<int>(q.columnInt(0));
        r.subCatalog = static_cast<int>(q.columnInt(1));
        r.division = utf8ToAnsi(q.columnText(2));
        r.englishTitle = utf8ToAnsi(q.columnText(3));
        r.frenchTitle = utf8ToAnsi(q.columnText(4));
        rows.push_back(std::move(r));
    }
    // The loop ends on an error as well as after the last row, and rows read before an error stay
    // in the vector.
    return step == SqliteStatement::Step::Done;
}

int CDAODivisionSet::updateTitles(int catalogId, const std::string& division,
                                  const std::optional<std::string>& englishTitle,
                                  const std::optional<std::string>& frenchTitle)
{
    if (!englishTitle && !frenchTitle)
        return 0;
    // The write lock is taken before the count, so no other connection can change the matches
    // between the count and the updates.
    if (db_.execute("BEGIN IMMEDIATE") != 0)
        return -1;
    SqliteStatement count = db_.prepare("SELECT count(*) FROM [Titles] WHERE [CatalogID] = ?1 AND [Division] = ?2");
    count.bindInt(1, catalogId);
    count.bindText(2, ansiToUtf8(division));
    const bool one = count.step() == SqliteStatement::Step::Row && count.columnInt(0) == 1;
    // Ends the count query before the updates and the commit run.
    count = SqliteStatement();
    bool ok = one;
    // Only the titles that changed are written.
    auto write = [&](const char* sql, const std::string& title) {
        SqliteStatement u = db_.prepare(sql);
        u.bindText(1, ansiToUtf8(title));
        u.bindInt(2, catalogId);
        u.bindText(3, ansiToUtf8(division));
        ok = ok && u.step() == SqliteStatement::Step::Done;
    };
    if (ok && englishTitle)
        write("UPDATE [Titles] SET [ETitle] = ?1 WHERE [CatalogID] = ?2 AND [Division] = ?3", *englishTitle);
    // After a failure the second title is not tried, and the rollback undoes the first.
    if (ok && frenchTitle)
        write("UPDATE [Titles] SET [FTitle] = ?1 WHERE [CatalogID] = ?2 AND [Division] = ?3", *frenchTitle);
    db_.execute(ok ? "COMMIT" : "ROLLBACK");
    return ok ? 0 : -1;
}

} // namespace tamrin
