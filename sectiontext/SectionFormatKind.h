#pragma once
// Which indent row of the line format a section is read with, from its
// paragraph format: 1 for the narrow layouts, 0 for everything else.
#include <string_view>

namespace tamrin {

struct FormatSettings;

int sectionFormatKind(const FormatSettings& settings);

struct SectionTextFormat {
    int formatKind = 0;
    bool hasFormatLine = false; // the text begins with a format line (read first)
    bool french = false;        // the format line's language bit
};

// The format of a stored section text, from its own format line (format 0
// and no format line when it has none).
SectionTextFormat sectionTextFormat(std::string_view text);

} // namespace tamrin
