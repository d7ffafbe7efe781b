/*
 * Creates and deletes the parser where its type is complete, as delete requires.
 */
#include "shell/application/ParserHolder.h"

#include "master/parser/SGMLParser.h"

namespace tamrin {

void ParserDeleter::operator()(SGMLParser* parser) const { delete parser; }
ParserHolder makeParser() { return ParserHolder(new SGMLParser); }

} // namespace tamrin
