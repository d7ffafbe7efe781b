#pragma once
// Reading and writing settings in the profile by the system's rules. Reads
// use sentinels: an int read as 0xffff or a string read as "ZZZUNKNOWNSTRING"
// counts as absent and leaves the caller's value as it was. Writes happen only
// when the stored value differs, and report true when nothing had to be
// written.
#include "platform/Profile.h"

#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kProjectSettingsSection = "Settings\\Project";
inline constexpr std::string_view kRecentFileSection = "Recent File List";
inline constexpr int kAbsentInt = 0xffff;
inline constexpr std::string_view kAbsentString = "ZZZUNKNOWNSTRING";

// value := 1 when stored 1, 0 when stored otherwise; unchanged when absent.
// Each read returns true when the value was present.
bool readSwitch(Profile& profile, std::string_view section, std::string_view name, int& value);
bool readInt(Profile& profile, std::string_view section, std::string_view name, int& value);
bool readString(Profile& profile, std::string_view section, std::string_view name, std::string& value);

// Written when absent or when the stored value differs from (value != 0).
bool writeSwitch(Profile& profile, std::string_view section, std::string_view name, int value);
bool writeInt(Profile& profile, std::string_view section, std::string_view name, int value);
// Written when different from the stored text (absent reads as empty); an
// empty value deletes the stored one.
bool writeString(Profile& profile, std::string_view section, std::string_view name, std::string_view value);
bool deleteValue(Profile& profile, std::string_view section, std::string_view name);

// The section "Installation Folders\<name>", where the master installer
// records its target folders.
std::string installationFolderSection(std::string_view name);
bool getInstallationFolderValue(std::string_view name, std::string_view valueName, std::string& value);
bool setInstallationFolderValue(std::string_view name, std::string_view valueName, std::string_view value);
bool deleteInstallationFolderValue(std::string_view name, std::string_view valueName);

} // namespace tamrin
