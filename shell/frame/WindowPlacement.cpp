#include "shell/frame/WindowPlacement.h"

#include "platform/Profile.h"

#include <charconv>

namespace tamrin {
namespace {

// A decimal number as the old conversion read it: leading blanks, a sign,
// digits up to the first other character; 0 when there are none.
int readDecimal(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace

void applyWindowPos(std::string_view text, WindowRect& rect)
{
    // From the right: each comma sets the number after it; the text left
    // before the last comma found sets the next one.
    int* fields[] = {&rect.bottom, &rect.right, &rect.top, &rect.left};
    std::size_t end = text.size();
    for (int taken = 0; taken < 3; ++taken) {
        const std::size_t comma = end == 0 ? std::string_view::npos : text.rfind(',', end - 1);
        if (comma == std::string_view::npos) {
            if (taken > 0)
                *fields[taken] = readDecimal(text.substr(0, end));
            return;
        }
        *fields[taken] = readDecimal(text.substr(comma + 1, end - comma - 1));
        end = comma;
    }
    rect.left = readDecimal(text.substr(0, end));
}

std::string formatWindowPos(const WindowRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

WindowPlacement restoredPlacement(Profile& profile, WindowPlacement current, ShowCommand start)
{
    if (profile.readInt("Settings", "WindowMaximised").value_or(65535) == 1) {
        current.show = ShowCommand::Maximized;
        current.restoreToMaximized = true;
    }
    if (const auto pos = profile.readString("Settings", "WindowPos"); pos && !pos->empty())
        applyWindowPos(*pos, current.normal);
    if (start != ShowCommand::Normal)
        current.show = start;
    return current;
}

void saveWindowPlacement(Profile& profile, const WindowPlacement& placement)
{
    ProfileBatch batch(profile);
    profile.writeInt("Settings", "WindowMaximised", placement.show == ShowCommand::Maximized ? 1 : 0);
    profile.writeString("Settings", "WindowPos", formatWindowPos(placement.normal));
    batch.end();
}

} // namespace tamrin
