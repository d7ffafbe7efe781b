// Taking back a working file the editor has written: any bytes at all are
// stored as the new version (or refused) and read back without harm.
#include "platform/AppSingletons.h"
#include "platform/PrivateTemp.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/testing/EditorSaves.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tamrin;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(0, slot, 0, 0, false, {}, true) != err::Ok)
        return 0;
    SectionEntry e;
    e.sourceType = 5;
    e.level = 4;
    setShortNumber(e, "012345");
    codenum code = kNoSection;
    if (store.addSectionBuffer(slot, e, "seed.mas", code, "\x01seed line\r\n", false, nullptr, 0) != err::Ok)
        return 0;
    std::string file;
    if (store.createSectionEditFile(code, file, 0, 1) != err::Ok)
        std::abort();
    const std::string edited(reinterpret_cast<const char*>(data), size);
    if (!fakes::editorWritesInPlace(file, edited))
        std::abort();
    codenum fresh = kNoSection;
    const StoreError rc = store.closeSection(code, fresh, false, false);
    if (rc == err::Ok) {
        SectionTextRecord head;
        std::string body;
        if (store.readSectionTextRecord(slot, store.textRecordOffset(fresh), head, nullptr, &body, nullptr) != err::Ok)
            std::abort();
    } else if (store.isSectionOpen(code)) {
        (void)store.discardSection(code); // cleanup: any outcome is fine for hostile input
    }
    (void)store.discardProject(slot); // cleanup
    return 0;
}
