// Fuzz target: a master written back as SGML through the parse driver's SGML
// mode, with the option rewrite rules and title capitals switched by the
// input's size; the written SGML is read and written once more.
#include "master/parser/SGMLParser.h"
#include "master/driver/SgmlRewrite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000) return 0;
    const std::string sgml(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> log;
    tamrin::TitleCapitals capitals{static_cast<int>(size % 3), 0, 0};
    tamrin::TitleCapitals* state = (size & 4) ? &capitals : nullptr;
    std::string once;
    {
        tamrin::SGMLParser parser;
        parser.setOptionFlags(static_cast<int>(size & 3));
        parser.setRunLog(&log);
        parser.setInputBuffer(sgml.data(), sgml.size());
        tamrin::rewriteBufferAsSgml(parser, once, state);
    }
    tamrin::SGMLParser again;
    again.setInputBuffer(once.data(), once.size());
    std::string twice;
    tamrin::rewriteBufferAsSgml(again, twice, nullptr);
    return 0;
}
