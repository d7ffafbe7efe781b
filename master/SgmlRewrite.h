#pragma once
// Writes the sections of a master back as SGML through the parse driver's
// SGML mode: each section's head, its body and its end tag, with the
// parser's option rewrite rules (ParserOptionFlags) and their messages in
// its run log.
#include "master/SgmlWriter.h"

#include <string>

namespace tamrin {

class SGMLParser;

// Rewrites the buffer attached with SGMLParser::setInputBuffer into out.
// Every section is written, whatever its number. Returns kProcessFailed
// (ParseDriver.h) when there is no buffer or the input cannot start, else 0.
int rewriteBufferAsSgml(SGMLParser& parser, std::string& out, TitleCapitals* capitals = nullptr);

} // namespace tamrin
