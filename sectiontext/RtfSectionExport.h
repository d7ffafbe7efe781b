#pragma once
// The RTF export of a section text in the line format, as a file holds it:
// its format line says the indent layout, the language and the font.
#include "sectiontext/SectionExportOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct SectionTextFormat {
    bool ok = false;
    std::string error;
    int formatKind = 0; // indent row the text is read with
    int language = 0;   // 1 French
    std::string fontName;
    int fontSize = 0;
};

// What the format line at the start of a section text says.
SectionTextFormat readSectionFormat(std::string_view sectionText);

struct RtfSectionExport {
    bool ok = false;
    std::string error;              // why nothing was exported
    std::vector<std::string> lines; // the RTF, one output line each
};

RtfSectionExport exportSectionToRtf(std::string_view sectionText, const SectionExportOptions& options);

} // namespace tamrin
