#pragma once
// Test fixture helper: a fresh temporary folder set as $XDG_CONFIG_HOME (and a
// second as the first $XDG_CONFIG_DIRS entry), with the standard profiles
// installed on it for the object's lifetime. Restores the environment after.
#include "platform/Profile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace tamrin::fakes {

class TempProfileEnv {
public:
    TempProfileEnv()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tamrin-test-XXXXXX").string();
        root_ = ::mkdtemp(templ.data());
        std::filesystem::create_directories(root_ + "/user");
        std::filesystem::create_directories(root_ + "/machine");
        saveAndSet("XDG_CONFIG_HOME", root_ + "/user", savedHome_);
        saveAndSet("XDG_CONFIG_DIRS", root_ + "/machine:/etc/xdg", savedDirs_);
        profiles_ = std::make_unique<StandardProfiles>();
    }
    ~TempProfileEnv()
    {
        profiles_.reset();
        restore("XDG_CONFIG_HOME", savedHome_);
        restore("XDG_CONFIG_DIRS", savedDirs_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempProfileEnv(const TempProfileEnv&) = delete;
    TempProfileEnv& operator=(const TempProfileEnv&) = delete;

    const std::string& root() const { return root_; }
    IniProfile& user() { return profiles_->user(); }
    IniProfile& machine() { return profiles_->machine(); }
    // The machine-wide profile is read-only to the program; tests write it here.
    IniProfile machineWriter() { return IniProfile(machineProfilePath()); }

private:
    static void saveAndSet(const char* name, const std::string& value, std::optional<std::string>& saved)
    {
        if (const char* v = std::getenv(name))
            saved = v;
        ::setenv(name, value.c_str(), 1);
    }
    static void restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string root_;
    std::optional<std::string> savedHome_, savedDirs_;
    std::unique_ptr<StandardProfiles> profiles_;
};

} // namespace tamrin::fakes
