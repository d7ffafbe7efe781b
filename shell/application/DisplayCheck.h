#pragma once
// Whether the program can open windows: a display (X11 or Wayland) or a Qt
// platform named by QT_QPA_PLATFORM (offscreen included).
namespace tamrin {

bool hasDisplay();
const char* noDisplayMessage();

} // namespace tamrin
