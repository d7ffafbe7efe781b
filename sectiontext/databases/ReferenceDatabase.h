#pragma once
// The opener every reference database goes through (division titles, section
// cross-references, technical standards): SQLite files beside the program.
#include "platform/Sqlite.h"
#include "platform/StoreError.h"

#include <string>

namespace tamrin {

// 0 when db is open (already, or now); -61 when the file is not a database
// the program can read (no box); -69 for any other failure, after the box
// "DAO Exception %d on '%s':\n\t%s" naming the path.
StoreError openReferenceDatabase(SqliteDatabase& db, const std::string& path, bool readOnly);

// The file name in the program's folder (where shipped data lies).
std::string programDataPath(const std::string& fileName);

} // namespace tamrin
