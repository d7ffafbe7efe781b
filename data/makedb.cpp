// Builds a reference database from its SQL: makedb SQL-FILE DATABASE. The
// database is made beside its final name and renamed over it when complete.
#include "platform/Sqlite.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedb SQL-FILE DATABASE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string sql{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::fprintf(stderr, "makedb: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string target = argv[2];
    const std::string partial = target + ".part";
    std::filesystem::remove(partial);
    {
        tamrin::SqliteDatabase db;
        if (db.open(partial, tamrin::SqliteDatabase::Mode::Create) != 0 || db.execute(sql) != 0) {
            std::fprintf(stderr, "makedb: %s: %s\n", argv[1], db.errorMessage().c_str());
            std::filesystem::remove(partial);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "makedb: cannot write %s: %s\n", target.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
