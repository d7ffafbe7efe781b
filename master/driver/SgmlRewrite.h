#pragma once
// Writes a master back as SGML through the parse driver's SGML mode: the
// document type declaration, then front matter, divisions, sections,
// mini-masters and mini-specifications with their heads, bodies and end
// tags, and back matter, with the parser's option rewrite rules
// (ParserOptionFlags) and their messages in its run log.
#include "master/tree/SgmlWriter.h"

#include <string>
#include <string_view>

namespace tamrin {

class SGMLParser;
struct ProcessReport;

// The first line of a master written back: the master document type, whose
// declarations the catalog resolves.
inline constexpr std::string_view kSgmlDoctype = "<!DOCTYPE rix SYSTEM \"rix.dtd\">";

// Rewrites the buffer attached with SGMLParser::setInputBuffer into out.
// Every section is written, whatever its number. Returns kProcessFailed
// (ParseDriver.h) when there is no buffer or the input cannot start, else 0;
// the report, when given, tells what the run read and could not keep.
int rewriteBufferAsSgml(SGMLParser& parser, std::string& out, TitleCapitals* capitals = nullptr,
                        ProcessReport* report = nullptr);

} // namespace tamrin
