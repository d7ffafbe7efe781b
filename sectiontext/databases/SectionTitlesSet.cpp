/*
 * Reads the section cross-reference table into ANSI rows, whole or for one 1995 number. Both
 * queries share one column list and go through select, which binds the number when there is one;
 * openDatabase must come first.
 */
#include "sectiontext/databases/SectionTitlesSet.h"

#include "platform/CodePage1252.h"
#include "sectiontext/databases/ReferenceDatabase.h"

namespace tamrin {
namespace {

// select reads these by position, so a change of order here needs the same change there.
constexpr const char* kColumns = "SELECT [MF_1995], [MF_2004], [ETitle_1995], [FTitle_1995], [ETitle_2004], "
                                 "[FTitle_2004], [Duplicate_1995], [EChange], [FChange] FROM [Xref]";

} // namespace

CDAOSectionTitlesSet::CDAOSectionTitlesSet(std::string databasePath)
    : path_(databasePath.empty() ? programDataPath("SectXref.db") : std::move(databasePath))
{
}

StoreError CDAOSectionTitlesSet::openDatabase(bool readOnly)
{
    return openReferenceDatabase(db_, path_, readOnly);
}

std::vector<SectionXrefRow> CDAOSectionTitlesSet::select(const char* sql, const std::string* key)
{
    std::vector<SectionXrefRow> rows;
    SqliteStatement q = db_.prepare(sql);
    if (!q.isValid())
        return rows;
    // The number is bound as UTF-8, as the database stores it; the query for the whole table has
    // no parameter.
    if (key)
        q.bindText(1, ansiToUtf8(*key));
    while (q.step() == SqliteStatement::Step::Row) {
        SectionXrefRow r;
        // Pointers in the order of columns 0 to 5, so one loop converts the six texts.
        std::string* texts[] = {&r.mf1995, &r.mf2004, &r.englishTitle1995, &r.frenchTitle1995, &r.englishTitle2004,
                                &r.frenchTitle2004};
        for (int c = 0; c < 6; ++c)
            *texts[c] = utf8ToAnsi(q.columnText(c));
        r.duplicate1995 = q.columnInt(6) != 0;
        r.englishChanged = q.columnInt(7) != 0;
        r.frenchChanged = q.columnInt(8) != 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

bool CDAOSectionTitlesSet::readRows(std::vector<SectionXrefRow>& rows)
{
    if (!db_.isOpen())
        return false;
    rows = select((std::string(kColumns) + " ORDER BY rowid").c_str(), nullptr);
    return true;
}

std::vector<SectionXrefRow> CDAOSectionTitlesSet::findBy1995(const std::string& number)
{
    return select((std::string(kColumns) + " WHERE [MF_1995] = ?1 ORDER BY rowid").c_str(), &number);
}

} // namespace tamrin
