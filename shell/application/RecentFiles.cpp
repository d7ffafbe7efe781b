/*
 * Reads and rewrites the numbered values through the profile with no copy held in between, so an
 * add starts from what is stored at that moment. A missing or empty value is skipped by the read,
 * so a gap closes at the next add. Both writers put their changes inside a ProfileBatch and end it
 * explicitly.
 */
#include "shell/application/RecentFiles.h"

#include "platform/Profile.h"

namespace tamrin {
namespace {

constexpr const char* kSection = "Recent File List";
std::string valueName(int n) { return "File" + std::to_string(n); }

} // namespace

std::vector<std::string> RecentFiles::read() const
{
    std::vector<std::string> out;
    for (int n = 1; n <= kEntries; ++n)
        if (auto v = profile_.readString(kSection, valueName(n)); v && !v->empty())
            out.push_back(*v);
    return out;
}

void RecentFiles::add(const std::string& path)
{
    std::vector<std::string> list = read();
    // Erasing first moves a known path to the front instead of doubling it: A, B, C with C added
    // becomes C, A, B. The comparison is exact, so a path in another case is another entry.
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > kEntries)
        list.resize(kEntries);
    ProfileBatch batch(profile_);
    // Runs over all the numbers, not just the list's length, so values left from a longer list are
    // deleted.
    for (int n = 1; n <= kEntries; ++n) {
        if (static_cast<std::size_t>(n) <= list.size())
            profile_.writeString(kSection, valueName(n), list[static_cast<std::size_t>(n - 1)]);
        else
            profile_.deleteValue(kSection, valueName(n));
    }
    batch.end();
}

void RecentFiles::clear()
{
    ProfileBatch batch(profile_);
    for (int n = kEntries; n >= 1; --n)
        profile_.deleteValue(kSection, valueName(n));
    batch.end();
}

std::string firstProjectEntry(const std::vector<std::string>& entries)
{
    for (const std::string& e : entries) {
        std::string upper = e;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (upper.find(".SPP") != std::string::npos)
            return e;
    }
    return {};
}

} // namespace tamrin
