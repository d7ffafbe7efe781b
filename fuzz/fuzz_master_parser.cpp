// Fuzz target: the master parser on hostile SGML. Reads the input into an
// element tree, lays it out under a filter, lists the
// event stream, and runs the header pass.
#include "master/driver/ParserListing.h"
#include "master/parser/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    tamrin::SGMLParser parser;
    // One layout per input keeps the replay short under ASan; the input's
    // length picks the language and the private/public filter.
    parser.runOptions().filter = static_cast<int>(size % 3);
    tamrin::testing::convertLines(parser, sgml, static_cast<int>(size & 1));
    parser.setInputBuffer(sgml.data(), sgml.size());
    if (parser.startInput()) tamrin::listEvents(parser);
    parser.closeInputs();
    parser.setInputBuffer(sgml.data(), sgml.size());
    parser.readBufferHeader();
    return 0;
}
