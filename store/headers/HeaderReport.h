#pragma once
// A readable account of a section file's format and header, for the
// developer tool and for checking fixtures by eye. Texts are shown in UTF-8.
#include <string>

namespace tamrin {

// layoutType 1 or 2; language 0 English, 1 French. Returns false (with the
// reason in report) when the file cannot be read.
bool describeSectionHeader(const std::string& path, int layoutType, int language, std::string& report);

} // namespace tamrin
