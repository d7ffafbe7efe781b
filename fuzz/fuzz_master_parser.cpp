// Fuzz target: the master parser on hostile SGML. Reads the input into an
// element tree, lays it out in both languages and under a filter, lists the
// event stream, and runs the header pass.
#include "master/ParserListing.h"
#include "master/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    tamrin::SGMLParser parser;
    for (int language = 0; language < 2; ++language) {
        parser.runOptions().filter = language == 0 ? 0 : 2;
        tamrin::testing::convertLines(parser, sgml, language);
    }
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (parser.startInput()) tamrin::listEvents(parser);
    parser.closeInputs();
    parser.setInputBuffer(sgml.data(), sgml.size());
    parser.readBufferHeader();
    return 0;
}
