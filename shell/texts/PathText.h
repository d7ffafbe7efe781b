#pragma once
// File names and paths are the file system's bytes (UTF-8 on Linux); names
// that are not valid UTF-8 (from old project files) are shown as ANSI.
#include <QString>

#include <string_view>

namespace tamrin {

QString pathText(std::string_view bytes);

} // namespace tamrin
