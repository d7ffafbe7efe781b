// rixtool demo OUT.spp en|fr SECTION...: writes a project of the given section
// files (the program's demonstration project is made so at build time).
#include "platform/AppSingletons.h"
#include "projectview/adding/SectionAdding.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "tools/RixtoolCommand.h"

#include <filesystem>
#include <iostream>

namespace {

int run(const rixtool::Args& args)
{
    if (args.size() < 3 || (args[1] != "en" && args[1] != "fr")) {
        std::cerr << "usage: rixtool demo OUT.spp en|fr SECTION...\n";
        return 2;
    }
    const std::string& out = args[0];
    for (std::size_t i = 2; i < args.size(); ++i)
        if (!rixtool::checkInputFile(args[i], rixtool::kMaxSectionBytes))
            return 1;
    // A project file is only ever made new: an older one is replaced whole.
    std::error_code ec;
    std::filesystem::remove(out, ec);
    tamrin::RixPIO store;
    tamrin::ChkPoint checkpoints(store);
    tamrin::ScopedAppSingleton<tamrin::ChkPoint> installed(&checkpoints);
    int slot = 0;
    if (const tamrin::StoreError e = store.createProject(3, slot, args[1] == "fr" ? 1 : 0, 1, false, out, true)) {
        std::cerr << "rixtool demo: '" << out << "' " << store.problemText(e) << "; error=" << e << "\n";
        return 1;
    }
    tamrin::SectionAdding adding(store, slot);
    for (std::size_t i = 2; i < args.size(); ++i)
        if (adding.addSectionFile(args[i], tamrin::addhint::Unknown, nullptr, nullptr, 1) != tamrin::err::Ok) {
            (void)store.discardProject(slot);
            std::filesystem::remove(out, ec);
            return 1; // the notifier has said why
        }
    store.slot(slot).headerChanged = 1;
    if (const tamrin::StoreError e = store.closeProject(slot)) {
        std::cerr << "rixtool demo: '" << out << "' " << store.problemText(e) << "; error=" << e << "\n";
        std::filesystem::remove(out, ec);
        return 1;
    }
    return 0;
}

static rixtool::Register reg("demo", {"demo OUT.spp en|fr SECTION...",
                                      "write a project (.spp) of the given section files", run});

} // namespace
