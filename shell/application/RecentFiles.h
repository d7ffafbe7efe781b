#pragma once
// The recent-project list of the profile ("Recent File List", "File1" to
// "File8"), and the choices start-up and the File menu make from it.
#include <string>
#include <vector>

namespace tamrin {

class Profile;

class RecentFiles {
public:
    static constexpr int kEntries = 8;

    explicit RecentFiles(Profile& profile) : profile_(profile) {}
    // The stored entries in order, empty ones left out.
    std::vector<std::string> read() const;
    // Puts path first (once), keeps 8, writes the list.
    void add(const std::string& path);
    // Removes every entry from the last to the first.
    void clear();

private:
    Profile& profile_;
};

// The first entry whose upper-cased text contains ".SPP" (only that one is
// ever tried), or empty.
std::string firstProjectEntry(const std::vector<std::string>& entries);

} // namespace tamrin
