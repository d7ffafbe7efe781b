// Fuzz target: the reader of a save's rollback journal over arbitrary bytes.
// A journal read as whole must encode back to the same bytes, and playing it
// back stays inside the saved length it names.
#include "store/file/MemoryProjectFile.h"
#include "store/file/RollbackJournal.h"

#include <cstdlib>

using namespace tamrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::uint64_t oldSize = 0;
    std::vector<JournalRegion> regions;
    if (RollbackJournal::decode({data, size}, oldSize, regions) != RollbackJournal::State::Valid)
        return 0;
    if (RollbackJournal::encode(oldSize, regions) != std::vector<std::uint8_t>(data, data + size))
        std::abort();
    if (oldSize > (1u << 20))
        return 0;
    MemoryProjectFile file(std::vector<std::uint8_t>(static_cast<std::size_t>(oldSize) + 100, 0x5A));
    if (RollbackJournal::restore(file, oldSize, regions, true) != err::Ok || file.size() != oldSize)
        std::abort();
    return 0;
}
