#pragma once
// The HTML page of a stored section text, alone or compared with an older
// version of it (added units green, removed ones struck through).
#include "sectiontext/util/LineList.h"

#include <string>
#include <string_view>

namespace tamrin {

struct SectionHtmlPage {
    bool ok = false;
    std::string error;
    LineList lines;
};

SectionHtmlPage sectionHtmlPage(std::string_view sectionText);
SectionHtmlPage sectionComparePage(std::string_view oldText, std::string_view newText);

} // namespace tamrin
