// Fuzz target: importing a legacy project list over arbitrary bytes. The
// input is the resource file's length (two bytes, little-endian), the
// resource file, then the project list; one section file lies beside them.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "store/undo/ChkPoint.h"
#include "store/import/LegacyResources.h"
#include "store/project/RixPIO.h"

#include <cstdlib>
#include <fstream>
#include <string>

using namespace tamrin;

namespace {

// Removed with its files when the run ends.
const std::string& workFolder()
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-legacy");
    static const bool sectionWritten = [] {
        folder.write("A.MAS", "\x01Section text\r\n");
        return true;
    }();
    (void)sectionWritten;
    return folder.path();
}

void writeFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t resourceLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    const std::string folder = workFolder();
    writeFile(folder + "/JOB.res", bytes, resourceLength);
    writeFile(folder + "/JOB.prj", bytes + resourceLength, size - 2 - resourceLength);

    std::vector<LegacyResourceEntry> table;
    parseResourceFile(std::string_view(bytes, resourceLength), table);

    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    if (store.createProject(3, slot, 0, 1, false, "", true) != 0)
        std::abort();
    if (store.importOldProject(slot, folder + "/JOB.prj") == 0) {
        const HdrLayout* layout = &store.slot(slot).header->layout;
        if (layout->rows > HdrLayout::kMaxRows || layout->width > HdrLayout::kMaxWidth)
            std::abort(); // an imported layout stays on the header grid
        (void)store.discardProject(slot); // cleanup
    } else if (store.isSlotInUse(slot)) {
        std::abort(); // a failed import releases its slot
    }
    return 0;
}
