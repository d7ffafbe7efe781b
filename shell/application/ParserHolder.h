#pragma once
// The master parser made at start-up, created and freed in a file of its own
// (its headers and Qt's keywords do not mix).
#include <memory>

namespace tamrin {

class SGMLParser;

struct ParserDeleter {
    void operator()(SGMLParser* parser) const;
};
using ParserHolder = std::unique_ptr<SGMLParser, ParserDeleter>;
ParserHolder makeParser();

} // namespace tamrin
