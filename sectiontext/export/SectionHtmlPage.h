#pragma once
// The HTML page of a stored section text, alone or compared with an older
// version of it (added units green, removed ones struck through).
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct SectionHtmlPage {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;
};

SectionHtmlPage sectionHtmlPage(std::string_view sectionText);
SectionHtmlPage sectionComparePage(std::string_view oldText, std::string_view newText);

} // namespace tamrin
