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

// The page of sectionHtmlPage appended to text as a file holds it, each line
// followed by a newline, written as it is made; false, with error set and
// text as it was, when the section has no page.
bool appendSectionHtmlPage(std::string_view sectionText, std::string& text, std::string& error);
// The same, its meta list built into a list kept from page to page.
bool appendSectionHtmlPage(std::string_view sectionText, MyMetaList& kept, std::string& text, std::string& error);

} // namespace tamrin
