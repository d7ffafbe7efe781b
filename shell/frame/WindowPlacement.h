#pragma once
// Where the main window opens: the normal rectangle and the show state kept
// in the profile ("Settings"/"WindowPos", "Settings"/"WindowMaximised"), and
// the show command the program was started with.
#include <string>
#include <string_view>

namespace tamrin {

class Profile;

enum class ShowCommand { Hide = 0, Normal = 1, Minimized = 2, Maximized = 3 };

struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    WindowRect normal;
    ShowCommand show = ShowCommand::Normal;
    bool restoreToMaximized = false;
};

// "left,top,right,bottom" read from the right: fewer commas set only the
// trailing numbers they have (one comma: right and bottom; none: nothing).
void applyWindowPos(std::string_view text, WindowRect& rect);
std::string formatWindowPos(const WindowRect& rect);

// The placement to show: the stored maximised state and rectangle over the
// current one; a start command other than Normal wins over the stored state.
WindowPlacement restoredPlacement(Profile& profile, WindowPlacement current, ShowCommand start);
// What WM_CLOSE writes back.
void saveWindowPlacement(Profile& profile, const WindowPlacement& placement);

} // namespace tamrin
