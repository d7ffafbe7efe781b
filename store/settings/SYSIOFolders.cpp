// Folders and environment of the system settings.
#include "store/settings/SYSIO.h"

#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/PathParts.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/util/ProcessUtils.h"
#include "store/settings/ProfileValues.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Looks the name up by effective user id, so it follows the account the process runs as. USER is
// read only when that lookup fails, and with neither the result is empty. The found name points
// into the local buf, so it has to be returned as a copy.
std::string userName()
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && pw.pw_name)
        return pw.pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// A value simply absent from the machine-wide profile is normal; only a profile
// that exists and cannot be read is worth a message.
void reportMachineReadError(const char* context)
{
    if (const int e = machineProfile().readError())
        notifier().show(Severity::Warning, std::string(context) + "\n" + systemErrorText(e));
}

} // namespace

std::string programFolderFor(const std::string& modulePath)
{
    if (modulePath.find("VS6Proj") == std::string::npos && modulePath.find("VS8Proj") == std::string::npos)
        return folderPart(modulePath);
    // The order of this list decides, not the position in the path: "/w/VS8Proj/release/Debug/app"
    // is cut at "Debug" and gives "/w/VS8Proj/release/". A development path with none of the four
    // falls through to its plain folder.
    for (const char* configuration : {"Debug", "debug", "Release", "release"}) {
        const auto at = modulePath.find(configuration);
        if (at != std::string::npos)
            return folderPart(modulePath.substr(0, at));
    }
    return folderPart(modulePath);
}

// The order matters: the working folder stands in for the program and module folders when the
// program's path is unknown, and the program folder stands in for the program files folder when
// there is no data folder.
void SYSIO::setCWD()
{
    const std::string cwd = currentFolder();
    // The root already ends with '/', so it is kept from becoming "//"; an unknown folder stays
    // empty rather than turning into the root.
    copyToField(folders.workingFolder, cwd.empty() ? cwd : (cwd == "/" ? cwd : cwd + "/"));
    const std::string module = programFilePath();
    if (module.empty()) {
        copyToField(folders.programFileName, "tamrin");
        copyToField(folders.programFolder, fieldText(folders.workingFolder));
        copyToField(folders.moduleFolder, fieldText(folders.workingFolder));
    } else {
        copyToField(folders.moduleFolder, folderPart(module));
        copyToField(folders.programFolder, programFolderFor(module));
        copyToField(folders.programFileName, namePart(module));
    }
    copyToField(folders.documentsFolder, documentsFolder());
    // Common data: the program's data folder. Program files: where masters and
    // other installed material go, the same data folder on this system.
    const std::string data = userDataFolder();
    copyToField(folders.commonDataFolder, data);
    copyToField(folders.programFilesFolder, data.empty() ? std::string(fieldText(folders.programFolder)) : data);
    copyToField(folders.windowsFolder, "");
    copyToField(folders.windowsDrive, "");
    // The data folder comes without a final '/', the program folder with one, so the slash is
    // added only if missing. This replaces any earlier AddFilePath; a stored one must be loaded
    // after this call to hold.
    std::string addPath(fieldText(folders.programFilesFolder));
    if (!addPath.empty() && addPath.back() != '/')
        addPath += '/';
    copyToField(settings.AddFilePath, addPath + "RixS2008/");
}

void SYSIO::detectWindowsVersion()
{
    // Not a Windows system: the family code that every Windows-only path tests stays 0.
    windowsFamily = 0;
}

bool SYSIO::readUILanguage(int& language)
{
    std::string value;
    readString(userProfile(), kSettingsSection, "UILanguage", value);
    // The machine-wide value is asked for only when the user has none, so the user's choice wins.
    if (value.empty())
        value = machineProfileString(std::string(kSettingsSection), "UILanguage");
    if (value.empty())
        return false;
    language = toAnsiUpper(value) == "FRENCH" ? 1 : 0;
    return true;
}

std::string SYSIO::userOnComputer() const
{
    // The bounds keep the text to 275 characters and the subtraction below from wrapping: a name
    // cut to 271 plus the 4 of " on " leaves 276 - 1 - 275 = 0 for the host.
    constexpr std::size_t kMax = 276;
    std::string text = userName().substr(0, kMax - 5) + " on ";
    // Zero-filled and offered one byte short, so the host name stays terminated even when cut, and
    // is empty if the call fails.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    text += std::string(host).substr(0, kMax - 1 - text.size());
    return text;
}

bool SYSIO::copyFiles(const std::string& destination, const std::string& source)
{
    std::error_code ec;
    if (source.empty() || destination.empty() || !fs::exists(source, ec))
        return false;
    // The contents of a source folder land directly in destination, not in a subfolder named after
    // the source.
    if (fs::is_directory(source, ec)) {
        fs::create_directories(destination, ec);
        fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        return !ec;
    }
    std::string target = destination;
    if (fs::is_directory(destination, ec))
        target = (fs::path(destination) / fs::path(source).filename()).string();
    return createFolderPath(target) && copyFileKeepTime(target, source);
}

int SYSIO::machineProfileInt(const std::string& section, const std::string& name, int fallback)
{
    const auto value = machineProfile().readInt(section, name);
    // Absent and unreadable values both give the fallback; the helper tells them apart and reports
    // just the second.
    if (!value)
        reportMachineReadError("SYSIO::GetMyProfileIntFrom_LOCAL_MACHINE: RegQueryValueEx hSecKey failure.");
    return value.value_or(fallback);
}

std::string SYSIO::machineProfileString(const std::string& section, const std::string& name)
{
    const auto value = machineProfile().readString(section, name);
    if (!value)
        reportMachineReadError("SYSIO::GetMyProfileStringFrom_LOCAL_MACHINE: RegQueryValueEx hSecKey failure.");
    return value.value_or(std::string());
}

} // namespace tamrin
