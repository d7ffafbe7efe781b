// Copying the marked sections of a project read from outside (the drag's
// source) into a new project: the version links, marks and records of the
// source come from the input. A copy that succeeds from a project that read
// whole leaves a target that saves and opens again without a fault. The
// input is one option byte (copy choice and marks), then the project file.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "projectview/copying/SectionCopy.h"
#include "store/file/MemoryProjectFile.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <cstdlib>
#include <vector>

using namespace tamrin;

namespace {

constexpr int kSource = 1;

void markEverySection(RixPIO& store, int mode)
{
    const SectAttrFilter all = SectAttrFilter::all();
    int walked = 0;
    for (codenum c = store.findFirstSection(kSource, true, all); !isNoSection(c) && ++walked < 4096;
         c = store.findNextSection(c, true, all))
        store.markSection(c, mode, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    store.occupySlot(kSource, std::make_unique<MemoryProjectFile>(std::vector<std::uint8_t>(data + 1, data + size)),
                     "source.spp", ProjectSlot::kSharedWrite);
    if (RixPIO::checkProjectHeader(*store.slot(kSource).file) != err::Ok)
        return 0;
    const StoreError loaded = store.loadProject(kSource);
    if (loaded != err::Ok && loaded != err::SectionDataErrors)
        return 0;
    const unsigned options = data[0];
    markEverySection(store, options & 3);

    const testing::TempFolder folder("tamrin-fuzz-copy");
    const std::string path = folder.path("copy.spp");
    int target = 0;
    if (store.createProject(0, target, options >> 2 & 1, 1, false, path, true) != err::Ok)
        std::abort(); // a private folder takes a new project
    CopyChoice choice;
    choice.keepLayout = options & 0x10;
    choice.keepFormat = options & 0x20;
    choice.newProject = options & 0x40;
    int count = 0;
    const StoreError copied = copyMarkedSections(store, &chk, target, kSource, copyOptions(choice), count);
    store.slot(target).headerChanged = 1; // written even when nothing was copied
    if (store.closeProject(target) != err::Ok)
        std::abort(); // the target is a project of our own in a private folder
    if (copied == err::Ok && loaded == err::Ok) {
        int again = 0;
        if (store.openProject(path, 2, again) != err::Ok || store.loadProject(again) != err::Ok)
            std::abort(); // what the copy wrote reads back whole
        (void)store.closeProject(again);
    }
    return 0;
}
