#include "sectiontext/databases/ReferenceDatabase.h"

#include "platform/KnownFolders.h"
#include "platform/Services.h"

#include <filesystem>
#include <sqlite3.h>

namespace tamrin {

StoreError openReferenceDatabase(SqliteDatabase& db, const std::string& path, bool readOnly)
{
    if (db.isOpen())
        return err::Ok;
    int rc = SQLITE_CANTOPEN;
    std::string detail = "unable to open the database file";
    // Only regular files: SQLite would make a missing one or read a device.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        rc = db.open(path, readOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite);
        if (rc == SQLITE_OK) {
            // Opening reads nothing; the first statement tells a database from other bytes.
            SqliteStatement probe = db.prepare("SELECT count(*) FROM sqlite_master");
            rc = probe.isValid() && probe.step() == SqliteStatement::Step::Row ? SQLITE_OK : db.errorCode();
            // The shipped databases hold tables only; a replaced one with views
            // or triggers could keep every reader waiting.
            if (rc == SQLITE_OK && db.holdsStoredCode()) {
                db.close();
                return err::DatabaseUnreadable;
            }
            if (rc == SQLITE_OK)
                return err::Ok;
            detail = db.errorMessage();
        }
        db.close();
    }
    if (rc == SQLITE_NOTADB)
        return err::DatabaseUnreadable;
    char head[64];
    std::snprintf(head, sizeof head, "DAO Exception %d on '", rc);
    notifier().show(Severity::Warning, head + path + "':\n\t" + detail);
    return err::DatabaseOpenFailed;
}

std::string programDataPath(const std::string& fileName)
{
    return (std::filesystem::path(programFilePath()).parent_path() / fileName).string();
}

} // namespace tamrin
