#pragma once
// Where the standards-store controls of the viewer's strip go: from the right
// edge in, the store label, then forward, then back; a control that would
// not clear the new-window box is hidden instead.
namespace tamrin {

inline constexpr int kStripWithStore = 28;
inline constexpr int kStripPlain = 18;

struct StripPlace {
    int x = 0;
    int y = 0;
    bool shown = false;
};

struct StripLayout {
    StripPlace label; // 1341
    StripPlace forward; // 1094
    StripPlace back;    // 1093
};

// right: the form's right edge; boxRight: the right edge of box 1250.
StripLayout layoutStoreControls(int right, int labelWidth, int forwardWidth, int backWidth, int boxRight);

} // namespace tamrin
