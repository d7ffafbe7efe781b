#pragma once
// What the outside editor does when it saves: it writes the working file it
// was handed anew, in place (the store refuses any other file at that path).
#include <fstream>
#include <string>
#include <string_view>

namespace tamrin::fakes {

inline bool editorWritesInPlace(const std::string& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace tamrin::fakes
