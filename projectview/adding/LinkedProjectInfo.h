#pragma once
// What the link dialog shows of a project file: its name and master issue,
// read by opening it read-only in a free slot and closing it again.
#include <string>

namespace tamrin {

class RixPIO;

// False when the file does not open or load as a project.
bool readLinkedProjectInfo(RixPIO& store, const std::string& path, std::string& title, std::string& issue);

} // namespace tamrin
