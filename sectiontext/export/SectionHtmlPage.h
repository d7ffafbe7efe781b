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

class MyMetaList;

SectionHtmlPage sectionHtmlPage(std::string_view sectionText);
// The same, its meta list built into a list kept from page to page (its
// records reused).
SectionHtmlPage sectionHtmlPage(std::string_view sectionText, MyMetaList& kept);
SectionHtmlPage sectionComparePage(std::string_view oldText, std::string_view newText);

} // namespace tamrin
