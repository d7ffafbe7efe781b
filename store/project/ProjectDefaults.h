#pragma once
// Project default properties: the margins, format, List of Contents switches,
// header style and header layout a new project starts with. They are kept
// column by column either in the profile section "Settings\Project" or in the
// first row of the table [Project] of the defaults data source; both stores
// read and write the same column texts.
#include "platform/Profile.h"
#include "platform/StoreError.h"
#include "store/file/ProjectHeader.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

class RixPIO;
class SYSIO;

// One store of the defaults; a column that cannot be read is absent.
class ProjectDefaultsSource {
public:
    virtual ~ProjectDefaultsSource() = default;
    virtual std::optional<int> readLong(std::string_view column) = 0;
    virtual std::optional<bool> readBool(std::string_view column) = 0;
    virtual std::optional<std::string> readText(std::string_view column) = 0;
};

// The profile section "Settings\Project" (absent values by the profile's
// sentinel rules).
class ProfileDefaultsSource final : public ProjectDefaultsSource {
public:
    explicit ProfileDefaultsSource(Profile& profile) : profile_(profile) {}
    std::optional<int> readLong(std::string_view column) override;
    std::optional<bool> readBool(std::string_view column) override;
    std::optional<std::string> readText(std::string_view column) override;

private:
    Profile& profile_;
};

// One row of the table [Project], read whole; NULL columns are absent.
class DatabaseDefaultsRow final : public ProjectDefaultsSource {
public:
    // 0 and the first row (empty when the table has none), or an SQLite error
    // code with its message.
    int readFirstRow(const std::string& databasePath, std::string& error);
    bool empty() const { return columns_.empty(); }
    void set(std::string column, std::string value) { columns_[std::move(column)] = std::move(value); }
    std::optional<int> readLong(std::string_view column) override;
    std::optional<bool> readBool(std::string_view column) override;
    std::optional<std::string> readText(std::string_view column) override;

private:
    std::map<std::string, std::string, std::less<>> columns_;
};

// Applies every column that can be read to header by the column rules.
void applyProjectDefaults(ProjectHeader& header, ProjectDefaultsSource& source);
// Writes every column (write-if-changed) to "Settings\Project"; true when
// every write succeeded.
bool writeProjectDefaultsToRegistry(const ProjectHeader& header, Profile& profile);

// The header the built-in defaults describe.
ProjectHeader builtInDefaultsHeader();

// The slot's header takes the profile's defaults.
StoreError loadProjectDefaultsFromRegistry(RixPIO& store, int slot, Profile& profile);
// The slot's header takes the data source's first row; a data source that
// cannot be opened is reported with its file name.
StoreError loadProjectDefaultsFromDatabase(RixPIO& store, int slot, const std::string& databasePath);
// A new project's defaults by the OpenProjectWithSavedProperties setting:
// 0 none, 1 the profile, 2 the data source.
StoreError applyNewProjectDefaults(RixPIO& store, int slot, SYSIO& sysio, Profile& profile);

// The project in slot, or for kBuiltInProject the built-in header.
inline constexpr int kBuiltInProject = 0xffff;
// Writes the slot's properties as the defaults, then clears its header word at +484.
bool saveProjectDefaults(RixPIO& store, int slot, Profile& profile);
bool saveBuiltInProjectDefaults(RixPIO& store, int slot, Profile& profile);
// True when the stored defaults give the project's header (kind, language,
// name, read-only byte and header style aside).
bool projectMatchesDefaults(RixPIO& store, int slot, Profile& profile);

// The column texts both stores use.
std::string formatMarginsColumn(const ProjectHeader& header);
std::string formatTabsColumn(const FormatSettings& format);
std::string formatHeaderItemColumn(const HdrLayoutItem& item);

} // namespace tamrin
