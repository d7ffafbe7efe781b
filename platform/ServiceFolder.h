#pragma once
// Where the program and its editors meet: a folder only this user can enter
// (mode 0700) under $XDG_RUNTIME_DIR, else under the private temporary
// folder, holding one socket per editing session; and the random token each
// session's editor must present.
#include <string>

namespace tamrin {

// A new service folder; empty (with the reason) when none can be made.
std::string createServiceFolder(std::string& error);
// Whether path is a folder (not a link) of this user that only it can enter.
bool isPrivateFolder(const std::string& path);
// 32 hexadecimal digits from the system's random source.
std::string randomToken();

} // namespace tamrin
