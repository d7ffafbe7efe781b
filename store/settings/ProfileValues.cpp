/*
 * Wraps single profile reads and writes so that a caller's variable changes only when a usable
 * value was found, and so that unchanged values cause no write. Each write helper first reads what
 * is stored and compares. The installation folder functions add their section prefix and pass the
 * user's profile to the same helpers.
 */
#include "store/settings/ProfileValues.h"

namespace tamrin {

bool readSwitch(Profile& profile, std::string_view section, std::string_view name, int& value)
{
    const int stored = profile.readInt(section, name).value_or(kAbsentInt);
    if (stored == kAbsentInt)
        return false;
    value = stored == 1 ? 1 : 0;
    return true;
}

bool readInt(Profile& profile, std::string_view section, std::string_view name, int& value)
{
    const int stored = profile.readInt(section, name).value_or(kAbsentInt);
    if (stored == kAbsentInt)
        return false;
    value = stored;
    return true;
}

bool readString(Profile& profile, std::string_view section, std::string_view name, std::string& value)
{
    // Read into a local first, so value still holds the caller's default when the entry is absent.
    std::string stored = profile.readString(section, name).value_or(std::string(kAbsentString));
    if (stored == kAbsentString)
        return false;
    value = std::move(stored);
    return true;
}

bool writeSwitch(Profile& profile, std::string_view section, std::string_view name, int value)
{
    const int stored = profile.readInt(section, name).value_or(kAbsentInt);
    // Compared as a switch: a value of 5 counts as equal to a stored 1.
    if (stored != kAbsentInt && stored == (value != 0 ? 1 : 0))
        return true;
    return profile.writeInt(section, name, value);
}

bool writeInt(Profile& profile, std::string_view section, std::string_view name, int value)
{
    const int stored = profile.readInt(section, name).value_or(kAbsentInt);
    // Without the kAbsentInt test, writing 65535 to an absent entry would look like a match and be
    // skipped.
    if (stored != kAbsentInt && stored == value)
        return true;
    return profile.writeInt(section, name, value);
}

bool writeString(Profile& profile, std::string_view section, std::string_view name, std::string_view value)
{
    // An empty value with nothing stored returns here, so deleteValue is called only when there is
    // text to remove.
    if (profile.readString(section, name).value_or(std::string()) == value)
        return true;
    return value.empty() ? profile.deleteValue(section, name) : profile.writeString(section, name, value);
}

bool deleteValue(Profile& profile, std::string_view section, std::string_view name)
{
    // A missing entry counts as deleted, so repeating the call still reports success.
    if (!profile.readString(section, name))
        return true;
    return profile.deleteValue(section, name);
}

std::string installationFolderSection(std::string_view name)
{
    // The backslash nests the name under the common section, as in kProjectSettingsSection.
    return "Installation Folders\\" + std::string(name);
}

bool getInstallationFolderValue(std::string_view name, std::string_view valueName, std::string& value)
{
    return readString(userProfile(), installationFolderSection(name), valueName, value);
}

bool setInstallationFolderValue(std::string_view name, std::string_view valueName, std::string_view value)
{
    return writeString(userProfile(), installationFolderSection(name), valueName, value);
}

bool deleteInstallationFolderValue(std::string_view name, std::string_view valueName)
{
    return deleteValue(userProfile(), installationFolderSection(name), valueName);
}

} // namespace tamrin
