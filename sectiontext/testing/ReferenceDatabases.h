#pragma once
// Test helper: a reference database in a temporary folder, built from the
// shipped SQL in data/ and then changed by a test's own statements.
#include "platform/Sqlite.h"
#include "platform/testing/ReadTestFile.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tamrin::testing {

class TempDatabaseFolder : public TempFolder {
public:
    TempDatabaseFolder() : TempFolder("tamrin-refdb") {}

    // name.db from data/name.sql, then the changes.
    std::string build(const std::string& name, const std::string& changes = {}) const
    {
        const std::string db = path(name + ".db");
        std::filesystem::remove(db);
        SqliteDatabase d;
        EXPECT_EQ(d.open(db, SqliteDatabase::Mode::Create), 0);
        EXPECT_EQ(d.execute(readTestFile(std::string(TAMRIN_SOURCE_DIR) + "/data/" + name + ".sql")), 0)
            << d.errorMessage();
        if (!changes.empty()) {
            EXPECT_EQ(d.execute(changes), 0) << d.errorMessage();
        }
        return db;
    }
};

} // namespace tamrin::testing
