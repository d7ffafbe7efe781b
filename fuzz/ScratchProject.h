#pragma once
// What the targets over a project's stored sections share: a store with its
// checkpoints and the master parser installed as the program installs them,
// and the standards database built once from the shipped SQL.
#include "master/parser/SGMLParser.h"
#include "platform/AppSingletons.h"
#include "platform/Sqlite.h"
#include "platform/testing/ReadTestFile.h"
#include "platform/testing/TempFolder.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <cstdlib>
#include <string>

namespace tamrin::fuzzing {

struct ScratchStore {
    RixPIO store;
    ChkPoint checkpoints{store};
    ScopedAppSingleton<ChkPoint> checkpointsInstalled{&checkpoints};
    SGMLParser parser;
    ScopedAppSingleton<SGMLParser> parserInstalled{&parser};
};

// The path of TechStds.db made from data/TechStds.sql in a folder removed when the run ends.
inline const std::string& shippedStandardsDatabase()
{
    static const testing::TempFolder folder("tamrin-fuzz-standards");
    static const std::string db = [] {
        const std::string path = folder.path("TechStds.db");
        SqliteDatabase d;
        if (d.open(path, SqliteDatabase::Mode::Create) != 0 ||
            d.execute(testing::readTestFile(std::string(TAMRIN_SOURCE_DIR) + "/data/TechStds.sql")) != 0)
            std::abort();
        return path;
    }();
    return db;
}

} // namespace tamrin::fuzzing
