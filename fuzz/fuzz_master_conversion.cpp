// Fuzz target: a whole master file converted to section line text through
// the parse driver (front and back matter, divisions, sections,
// mini-specifications), in line-text and word-trace mode.
#include "master/ParseDriver.h"
#include "master/SGMLParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    tamrin::SGMLParser parser;
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    tamrin::ParserRunOptions options;
    options.filter = static_cast<int>(size % 3);
    tamrin::ProcessRequest r;
    r.language = static_cast<int>(size & 1);
    r.layoutOption = static_cast<int>(size % 4);
    r.titleOption = (size & 4) != 0;
    r.runOptions = &options;
    if (size & 8) {
        r.wordMode = true;
        r.showWordTrace = false;
        r.wordTrace = &out;
    } else {
        r.output = &out;
    }
    tamrin::processBuffer(parser, r);
    return 0;
}
