#pragma once
// Writing a whole buffer to a file descriptor.
#include <string_view>

namespace tamrin {

// Writes all of bytes to fd, going on after short writes and interruptions;
// false on the first failing write (errno tells why) or one that writes nothing.
bool writeAllToFd(int fd, std::string_view bytes);

} // namespace tamrin
