#pragma once
// The main frame's numbered window messages, as the project window sends
// them. The main frame implements the dispatcher; until one is given, the
// project window applies its own list settings.
#include <cstdint>

namespace tamrin {

class FrameMessages {
public:
    // A list box of the active project window changed: wparam the setting
    // (1 by division, 2 structured, 4 removed), lparam its state 0 or 1.
    static constexpr int kListSetting = 0x0400 + 210;

    virtual ~FrameMessages() = default;
    // True when the message was handled.
    virtual bool dispatch(int message, std::intptr_t wparam, std::intptr_t lparam) = 0;
};

} // namespace tamrin
