// Fuzz target: a whole document import over arbitrary bytes, read as a text
// document and as an RTF one (no converter: the RTF's header only), in every
// format; the list must always be a header, body records and the footer.
#include "fuzz/ImportedListCheck.h"
#include "store/import/DocImprt.h"
#include "store/import/WordImportMeta.h"
#include "platform/testing/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace tamrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-word"); // removed when the run ends
    const std::string base = folder.path("document");
    for (const char* ext : {".txt", ".rtf"}) {
        const std::string path = base + ext;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const int formatKind = static_cast<int>(size % 3);
        DocImprt doc{DocumentConverter("")};
        WordImportMeta meta(formatKind, size % 2 == 1, 1 + static_cast<int>(size % 5 == 0), path, doc);
        const int result = meta.importDocument();
        fuzzing::checkImportedList(meta, result);
        const auto& records = meta.metaList->records;
        for (const auto& r : records)
            if (r->text.size() > 16 * size + 8192)
                std::abort();
        ::unlink(path.c_str());
    }
    return 0;
}
