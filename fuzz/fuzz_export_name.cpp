// Fuzz target of the stored names that decide where a section is exported: a
// name that is accepted must name a file inside the export folder.
#include "store/project/SectionExportPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    tamrin::SectionExportPath path;
    if (tamrin::splitStoredExportName(stored, path) != 0)
        return 0;
    if (!tamrin::isPlainExportPart(path.file))
        std::abort();
    for (const std::string& folder : path.folders)
        if (!tamrin::isPlainExportPart(folder))
            std::abort();
    tamrin::UsedExportNames used;
    tamrin::makeExportNameUnique(path, used);
    const std::string first = path.relative();
    tamrin::makeExportNameUnique(path, used);
    if (used.size() != 2 || path.relative() == first || !tamrin::isPlainExportPart(path.file))
        std::abort();
    (void)tamrin::exportFileNamePart(stored);
    return 0;
}
