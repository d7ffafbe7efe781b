// The section numbers of a user's text file converted to the 2004 numbering:
// any bytes as the file (long lines, no line ends, numbers cut short, bytes
// of either code page), against a small cross-reference table. The file is
// rewritten only when a number converted, its original kept as the backup.
#include "platform/Sqlite.h"
#include "platform/testing/TempFolder.h"
#include "projectview/rewrites/SectionRenumber.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using namespace tamrin;

namespace {

struct Fixture {
    Fixture()
    {
        const std::string db = folder.path("SectXref.db");
        SqliteDatabase d;
        if (d.open(db, SqliteDatabase::Mode::Create) != 0)
            std::abort();
        d.execute("CREATE TABLE [Xref] ([MF_1995] VARCHAR(255), [MF_2004] VARCHAR(255), [ETitle_1995] VARCHAR(255),"
                  " [FTitle_1995] VARCHAR(255), [ETitle_2004] VARCHAR(255), [FTitle_2004] VARCHAR(255),"
                  " [Duplicate_1995] BOOLEAN NOT NULL DEFAULT 0, [EChange] BOOLEAN NOT NULL DEFAULT 0,"
                  " [FChange] BOOLEAN NOT NULL DEFAULT 0);"
                  "CREATE INDEX [MF_1995] ON [Xref] ([MF_1995]);"
                  "INSERT INTO [Xref] VALUES ('09910', '09 91 23', 'Painting', 'Peinture', 'Interior Painting',"
                  " 'Peinture', 0, 1, 1), ('03300', '03 30 00', 'Concrete', 'B\xE9ton', 'Concrete', 'B\xE9ton', 0, 0, 0);");
        d.close();
        table = openSectionTitlesTable(db);
        if (!table)
            std::abort();
    }
    testing::TempFolder folder{"tamrin-fuzz-numbers"};
    std::unique_ptr<CDAOSectionTitlesSet> table;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    const std::string input = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    const std::string file = fixture.folder.path("numbers.txt");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
    const FileConversion done = convertNumbersInFile(file, size % 2 == 1, fixture.table.get());
    if (done.converted > 0 && done.problem.empty()) {
        // The backup holds the input as it was.
        std::ifstream in(fixture.folder.path("numbers.bak"), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != input)
            std::abort();
    }
    if (done.converted == 0 && !done.written) {
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (after != input)
            std::abort();
    }
    return 0;
}
