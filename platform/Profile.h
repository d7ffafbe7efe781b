#pragma once
// The application's profile: named values in named sections ("Settings",
// "Settings\Project", "Recent File List", "Installation Folders\<name>"), kept
// in an INI file per user with a machine-wide one beside it for fallbacks.
// Values are ANSI (Windows-1252) strings in the core and UTF-8 in the file.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/IniDocument.h"

namespace tamrin {

class Profile {
public:
    virtual ~Profile() = default;
    virtual std::optional<std::string> readString(std::string_view section, std::string_view name) = 0;
    // True when the value is stored.
    virtual bool writeString(std::string_view section, std::string_view name, std::string_view value) = 0;
    // True when the value is gone afterwards (also when it was never there).
    virtual bool deleteValue(std::string_view section, std::string_view name) = 0;
    // Writes between begin and end reach the file once, at the end; end tells
    // whether that write succeeded. Batches nest.
    virtual void beginBatch() {}
    virtual bool endBatch() { return true; }
    // The errno of the last failed read of the store (0 when it read, or does
    // not exist: an absent store simply holds no values).
    virtual int readError() const { return 0; }

    // Whole numbers as decimal text. A stored value that is not a number reads
    // as 0, as the profile functions always did.
    std::optional<int> readInt(std::string_view section, std::string_view name);
    bool writeInt(std::string_view section, std::string_view name, int value);
};

// Scoped batch: one file write for many value writes.
class ProfileBatch {
public:
    explicit ProfileBatch(Profile& p) : profile_(p) { profile_.beginBatch(); }
    ~ProfileBatch()
    {
        if (!ended_)
            profile_.endBatch();
    }
    bool end()
    {
        ended_ = true;
        return profile_.endBatch();
    }
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

private:
    Profile& profile_;
    bool ended_ = false;
};

// A profile in one INI file. Reads see changes other processes made (the file
// is read again when it changed); writes take an advisory lock on a lock file
// beside it, read the file again, apply the change and replace the file
// atomically, so concurrent writers lose nothing. A file that cannot be read
// or is too large is never overwritten: writes fail instead.
class IniProfile final : public Profile {
public:
    explicit IniProfile(std::string path, bool readOnly = false);
    std::optional<std::string> readString(std::string_view section, std::string_view name) override;
    bool writeString(std::string_view section, std::string_view name, std::string_view value) override;
    bool deleteValue(std::string_view section, std::string_view name) override;
    void beginBatch() override { ++batchDepth_; }
    bool endBatch() override;

    const std::string& path() const { return path_; }
    int readError() const override { return readError_; }
    std::vector<std::string> valueNames(std::string_view section);

private:
    struct Op {
        std::string section, name, value;
        bool erase;
    };
    bool refresh();
    bool apply(const Op& op);
    bool flush();
    std::string path_;
    bool readOnly_;
    IniDocument doc_;
    struct {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        long long mtimeNs = -1;
    } seen_;
    int readError_ = 0;
    int batchDepth_ = 0;
    std::vector<Op> pending_;
};

// "$XDG_CONFIG_HOME/ORV/Quillon Professional.ini" ($HOME/.config when unset).
std::string userProfilePath();
// The same file under the first $XDG_CONFIG_DIRS entry (/etc/xdg when unset).
std::string machineProfilePath();

// Process-wide access; null profiles (nothing stored, writes fail) until the
// application installs real ones. Setting nullptr restores the null profile.
Profile& userProfile();
Profile& machineProfile();
void setUserProfile(Profile* p);
void setMachineProfile(Profile* p);

// The application's profiles at the standard places, installed for the
// object's lifetime (the ones installed before come back afterwards).
class StandardProfiles {
public:
    StandardProfiles();
    ~StandardProfiles();
    StandardProfiles(const StandardProfiles&) = delete;
    StandardProfiles& operator=(const StandardProfiles&) = delete;
    IniProfile& user() { return user_; }
    IniProfile& machine() { return machine_; }

private:
    IniProfile user_;
    IniProfile machine_;
    Profile* previousUser_;
    Profile* previousMachine_;
};

} // namespace tamrin
