// A project file opened from disk as the project window opens it: the
// document's open (lock, shared opening, the load of every section), then
// the section list and the tree built from it, in every sort order and with
// the list's boxes the input picks, each cell read, and the close. The input
// is the project file; its last byte picks the sort and the boxes.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionTreeModel.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

class NoWindows final : public ProjectDocumentHost {
public:
    std::optional<std::string> askSavePath(const std::string&) override { return std::nullopt; }
    void closeEditingDocument(codenum) override {}
    void openLinkedProjects(int) override {}
};

void readModel(const QAbstractItemModel& model, const QModelIndex& parent, int depth)
{
    if (depth > 3)
        std::abort(); // the tree is root, chains and versions
    for (int r = 0; r < model.rowCount(parent); ++r)
        for (int c = 0; c < model.columnCount(parent); ++c) {
            const QModelIndex index = model.index(r, c, parent);
            if (!index.isValid() || model.parent(index) != parent)
                std::abort();
            model.data(index).toString();
            if (c == 0)
                readModel(model, index, depth + 1);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_project_window";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-project-window"); // removed when the run ends
    std::filesystem::remove_all(folder.path("work"));
    std::filesystem::create_directories(folder.path("work"));
    const std::string file =
        folder.write("work/JOB.spp", std::string(reinterpret_cast<const char*>(data), size));
    const unsigned options = size ? data[size - 1] : 0;

    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    SYSIO settings;
    settings.settings.ViewRetiredSections = options & 1;
    settings.settings.ViewSectionListByDivision = options >> 1 & 1;
    settings.uiLanguage = options >> 2 & 1;
    NoWindows host;
    {
        CTamrinPrj document(store, settings, nullptr, host);
        if (document.onOpenDocument(file)) {
            PFileViewers list(store, settings, nullptr);
            SectionTreeModel tree;
            list.setTreeModel(&tree);
            list.setSlot(document.slot);
            document.setModel(&list);
            for (int sortMode : {0, 1, 2, 3, 99})
                list.refreshViews(sortMode == 0, sortMode);
            readModel(list, {}, 0);
            readModel(tree, {}, 0);
            document.setModel(nullptr);
            document.onCloseDocument();
        }
    }
    for (int s = 1; s <= 8; ++s)
        if (store.isSlotInUse(s))
            (void)store.discardProject(s); // cleanup
    return 0;
}
