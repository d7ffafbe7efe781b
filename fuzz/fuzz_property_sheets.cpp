// The property sheets' values loaded from outside: the project sheet from a
// project's header (any header the file check lets through), the system
// sheet from the user's profile. Applying what a sheet loaded, with nothing
// changed, may tidy a value once, but a second round changes nothing more.
// The input is the 672-byte project header, then the profile's INI text.
#include "platform/AppSingletons.h"
#include "platform/Profile.h"
#include "platform/testing/TempFolder.h"
#include "sectiontext/util/ByteCodec.h"
#include "shell/sheets/ProjectSheetValues.h"
#include "shell/sheets/SheetMessages.h"
#include "shell/sheets/SystemPages.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

using namespace tamrin;

namespace {

class QuietMessages final : public SheetMessages {
public:
    int lineLength(int) override { return 72; }
    void headerLayoutChanged(int) override {}
    void refreshProjectWindows() override {}
    void closeHeaderWindow(int) override {}
};

void projectSheetRound(RixPIO& store, ChkPoint& chk, int slot)
{
    QuietMessages messages;
    ProjectSheetValues values;
    values.load(store, slot, messages, 1);
    if (values.apply(store, &chk, messages).refused)
        std::abort(); // no other command holds the project
}

void systemSheetRound(SYSIO& sys)
{
    SystemSheetValues values;
    values.load(sys, true);
    values.apply(sys);
}

void checkProjectSheet(std::span<const std::uint8_t, ProjectHeader::kSize> bytes)
{
    if (ProjectHeader::check(bytes) != err::Ok)
        return;
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    // A project in the private folder; discarding it removes the file.
    if (store.createProject(0, slot, 0, 1, false, {}, true) != err::Ok)
        return;
    *store.slot(slot).header = decodeRecord<ProjectHeader>(bytes);
    projectSheetRound(store, chk, slot);
    const ProjectHeader once = *store.slot(slot).header;
    projectSheetRound(store, chk, slot);
    if (!(*store.slot(slot).header == once))
        std::abort();
    (void)store.discardProject(slot);
}

void checkSystemSheet(const std::string& ini)
{
    static const testing::TempFolder folder("tamrin-fuzz-sheets"); // removed when the run ends
    std::filesystem::remove(folder.path("profile.ini"));
    folder.write("profile.ini", ini);
    IniProfile profile(folder.path("profile.ini"), true);
    setUserProfile(&profile);
    SYSIO sys;
    sys.loadSettings();
    systemSheetRound(sys);
    const SystemSettings once = sys.settings;
    systemSheetRound(sys);
    if (std::memcmp(&once, &sys.settings, sizeof once) != 0)
        std::abort();
    setUserProfile(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < ProjectHeader::kSize)
        return 0;
    checkProjectSheet(std::span<const std::uint8_t, ProjectHeader::kSize>(data, ProjectHeader::kSize));
    checkSystemSheet(std::string(reinterpret_cast<const char*>(data) + ProjectHeader::kSize, size - ProjectHeader::kSize));
    return 0;
}
