// The typed settings read from the user's profile on hostile INI text: the
// system settings (numbers, switches, paths copied into fixed fields, column
// lists) and the project defaults kept there. Every path field stays
// terminated, the header layout stays on its grid, and the settings written
// to a fresh profile read back the same (an empty path as the fresh default).
#include "platform/Profile.h"
#include "platform/testing/TempFolder.h"
#include "store/project/ProjectDefaults.h"
#include "store/settings/SYSIO.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace tamrin;

namespace {

char (SystemSettings::*const kPaths[])[256] = {
    &SystemSettings::AddFilePath,     &SystemSettings::AddMSWordFilePath, &SystemSettings::SaveFilePath,
    &SystemSettings::OpenProjectPath, &SystemSettings::OpenSectionPath,   &SystemSettings::ImportRix1ProjectPath,
};

SYSIO loadFrom(Profile& profile)
{
    setUserProfile(&profile);
    SYSIO sys;
    sys.loadSettings();
    int language = 0;
    sys.readUILanguage(language);
    return sys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tamrin::testing::TempFolder folder("tamrin-fuzz-settings"); // removed when the run ends
    for (const char* name : {"read.ini", "written.ini"})
        std::filesystem::remove(folder.path(name));
    folder.write("read.ini", std::string(reinterpret_cast<const char*>(data), size));

    IniProfile profile(folder.path("read.ini"), true);
    const SYSIO sys = loadFrom(profile);
    for (auto field : kPaths)
        if (!std::memchr(sys.settings.*field, 0, sizeof(sys.settings.*field)))
            std::abort();
    ProfileDefaultsSource defaults(profile);
    ProjectHeader header = builtInDefaultsHeader();
    applyProjectDefaults(header, defaults);
    if (header.layout.rows > HdrLayout::kMaxRows || header.layout.width > HdrLayout::kMaxWidth)
        std::abort();

    IniProfile written(folder.path("written.ini"));
    setUserProfile(&written);
    SYSIO copy = sys;
    if (!copy.saveSettings() || !writeProjectDefaultsToRegistry(header, written))
        std::abort(); // a fresh profile in a private folder takes every write
    const SYSIO again = loadFrom(written);
    // An empty path is saved by deleting its value, so it reads back as the
    // path a fresh start has.
    const SYSIO fresh;
    for (auto field : kPaths) {
        const char* expected = (sys.settings.*field)[0] ? sys.settings.*field : fresh.settings.*field;
        if (std::strcmp(expected, again.settings.*field) != 0)
            std::abort();
    }
    if (std::memcmp(sys.settings.FileListColumnOrderIndices, again.settings.FileListColumnOrderIndices,
                    sizeof sys.settings.FileListColumnOrderIndices) != 0)
        std::abort();
    setUserProfile(nullptr);
    return 0;
}
