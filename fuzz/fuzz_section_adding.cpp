// A section file from disk added to a project, as Add Sections and the
// demonstration project's builder add it: its kind told or guessed, its
// header read into the new entry. A file the project took is saved with it
// and opens again from the project read back. The input is one option byte
// (file name and hints), then the file.
#include "ScratchProject.h"
#include "projectview/adding/SectionAdding.h"

#include <cstdlib>
#include <string>

using namespace tamrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 400000)
        return 0;
    static constexpr const char* kNames[] = {"section.sgm", "SECTION.MAS", "section.txt", "section"};
    const unsigned options = data[0];
    const testing::TempFolder folder("tamrin-fuzz-adding");
    const std::string file =
        folder.write(kNames[options & 3], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::string project = folder.path("demo.spp");

    fuzzing::ScratchStore scratch;
    RixPIO& store = scratch.store;
    int slot = 0;
    if (store.createProject(3, slot, options >> 2 & 1, 1 + (options >> 3 & 1), false, project, true) != err::Ok)
        std::abort(); // a private folder takes a new project
    SectionAdding adding(store, slot);
    const int hint = options & 0x10 ? addhint::LineFormat : addhint::Unknown;
    const StoreError added = adding.addSectionFile(file, hint, nullptr, nullptr, 1 + (options >> 5 & 1));
    store.slot(slot).headerChanged = 1;
    if (store.closeProject(slot) != err::Ok)
        std::abort(); // the project is ours, in a private folder
    if (added != err::Ok)
        return 0;
    int again = 0;
    if (store.openProject(project, 2, again) != err::Ok || store.loadProject(again) != err::Ok)
        std::abort(); // the project with the added section reads back whole
    const codenum code = store.lastSectionCode(again);
    if (isNoSection(code) || store.ZopenSection(code, 0, false, 0, false, true, nullptr, false) != err::Ok)
        std::abort(); // and so does the section
    (void)store.resetSection(code);
    (void)store.closeProject(again);
    return 0;
}
