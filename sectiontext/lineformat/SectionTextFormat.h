#pragma once
// What the format line at the start of a section text says of how to read
// it: the indent layout, the language and the font.
#include <string>
#include <string_view>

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

} // namespace tamrin
