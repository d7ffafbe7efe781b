#pragma once
// A readable listing of the tag reader's token stream, one line a token (and
// one a trace line), used by the developer tool and by the fixture tests.
#include "sectiontext/util/EscapeBytes.h"

#include <string>
#include <string_view>

namespace tamrin {

class TagServr;

// Reads every token of a document already attached to reader (setInputFile or
// setInputBuffer) and returns the listing. With withTrace, the reader's trace
// lines appear where they were written, marked "# ".
std::string dumpTagTokens(TagServr& reader, bool withTrace);

// Convenience forms: a file on disk, or a buffer.
std::string dumpTagTokensOfFile(const std::string& path, bool withTrace);
std::string dumpTagTokensOfBuffer(std::string_view buffer, bool withTrace);

} // namespace tamrin
