// Fuzz target: the project-file reader (header check, event and group chains,
// text records) and the listing built on it, over arbitrary bytes.
#include "store/file/MemoryProjectFile.h"
#include "store/project/ProjectDump.h"
#include "store/project/RixPIO.h"

#include <cstdlib>
#include <sstream>

using namespace tamrin;

namespace {

void readEverything(const std::vector<std::uint8_t>& bytes)
{
    RixPIO store;
    store.occupySlot(1, std::make_unique<MemoryProjectFile>(bytes), {}, ProjectSlot::kReadOnly);
    if (RixPIO::checkProjectHeader(*store.slot(1).file) != err::Ok || store.readProjectHeader(1) != err::Ok ||
        store.readEventRecords(1) != err::Ok)
        return;
    // A damaged block still leaves a table to walk; that walk is what is fuzzed.
    (void)store.readGroupBlocks(1);
    SectionTable& table = *store.slot(1).sections;
    for (int g = 1; g <= table.groupCount; ++g) {
        for (int item = 1; item <= table.itemCount(g); ++item) {
            const codenum code = makeCodenum(1, g, item);
            if (!store.isValidCode(code))
                std::abort();
            store.isRetired(code);
            if (const std::uint64_t at = store.textRecordOffset(code)) {
                SectionTextRecord head;
                std::string name, text;
                if (store.readTextRecord(1, at, head, &name, &text) == err::Ok) {
                    FormatSettings settings;
                    formatLineToSettings(settings, head.formatLine, 0);
                    writeFormatLine(head.formatLine);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    readEverything(bytes);
    std::ostringstream listing;
    (void)dumpProjectFile(std::make_unique<MemoryProjectFile>(std::move(bytes)), listing); // any outcome is fine
    return 0;
}
