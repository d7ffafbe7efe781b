// Whether the project-defaults data source can be used: a SQLite file in the
// data folder with the table [Project].
#include "store/settings/SYSIO.h"

#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/Services.h"
#include "platform/Sqlite.h"
#include "sectiontext/util/FileUtils.h"

#include <cstdio>
#include <sqlite3.h>

namespace tamrin {

std::string SYSIO::projectDefaultsDatabasePath() const
{
    if (!projectDefaultsDatabaseOverride.empty())
        return projectDefaultsDatabaseOverride;
    const std::string data = userDataFolder();
    return data.empty() ? data : data + "/QuillonSystemDefaults.db";
}

bool SYSIO::canUseProjectDefaultsDatabase()
{
    const std::string path = projectDefaultsDatabasePath();
    // Not installed: no defaults to offer, and nothing to report.
    if (path.empty() || !fileExists(path))
        return false;
    SqliteDatabase db;
    int rc = db.open(path, SqliteDatabase::Mode::ReadOnly);
    bool hasRow = false;
    std::string detail;
    if (rc == 0 && db.holdsStoredCode()) {
        // A view could keep the read waiting: the data source holds tables only.
        rc = SQLITE_ERROR;
        detail = path + ": the data source holds views or triggers";
    } else if (rc == 0) {
        SqliteStatement q = db.prepare("SELECT 1 FROM [Project] LIMIT 1");
        const auto step = q.isValid() ? q.step() : SqliteStatement::Step::Error;
        hasRow = step == SqliteStatement::Step::Row;
        rc = step == SqliteStatement::Step::Error ? db.errorCode() : 0;
    }
    if (rc != 0) {
        char head[96];
        std::snprintf(head, sizeof head, "ODBC Exception %d on Project Default Properties database:\n\t", rc);
        notifier().show(Severity::Warning, head + (!detail.empty() ? detail : db.isOpen() ? db.errorMessage() : path));
        return false;
    }
    return hasRow;
}

} // namespace tamrin
