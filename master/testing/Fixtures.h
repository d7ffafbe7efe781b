#pragma once
// For tests that read hand-written masters: the first section body of a
// master, read as the parse driver reads it.
#include "master/parser/ElementTable.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/SectCon.h"

#include <memory>
#include <string>

namespace tamrin::testing {

// The first sectcon of sgml, read in the run language; null when there is none.
inline std::unique_ptr<SectCon> readSectionBody(SGMLParser& parser, const std::string& sgml, int language)
{
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (!parser.startInput()) return nullptr;
    std::unique_ptr<SectCon> body;
    int start = 0, n = 0;
    while (!body && parser.nextTag(start, n)) {
        if (start && n == el::Sectcon) body = std::make_unique<SectCon>(parser, n, el::Sect, language);
        parser.clearPending();
    }
    parser.closeInputs();
    return body;
}

} // namespace tamrin::testing
