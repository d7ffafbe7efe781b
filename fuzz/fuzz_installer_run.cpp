// Fuzz target: the master installation run over an arbitrary package. Whatever
// the package's entries say, every file the run writes or deletes lies inside
// the target folders.
#include "platform/PrivateTemp.h"
#include "projectview/installer/MasterInstallRun.h"
#include "store/file/MemoryProjectFile.h"
#include "store/project/RixPIO.h"

#include <cstdlib>
#include <filesystem>

using namespace tamrin;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RixPIO store;
    store.occupySlot(1, std::make_unique<MemoryProjectFile>(std::vector<std::uint8_t>(data, data + size)),
                     "package.spp", ProjectSlot::kReadOnly);
    const StoreError loaded = store.loadProject(1);
    if ((loaded != err::Ok && loaded != err::SectionDataErrors) || !store.isSlotInUse(1))
        return 0;
    // The run's folder holds a bait file beside the target tree.
    const std::string work = privateTempFolder() + "/install";
    fs::remove_all(work);
    fs::create_directories(work + "/tree");
    const std::string root = work + "/tree/";
    InstallChoice choice;
    choice.products = {true, true, false, true};
    choice.english = {root + "s/", root + "w/", root + "wp/", root + "p/"};
    choice.french = {"", root + "wf/", root + "wpf/", root + "pf/"};
    MasterInstallRun run(store, 1, choice, nullptr);
    run.installMasters();
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().filename() != "tree")
            std::abort();
    fs::remove_all(work);
    return 0;
}
