#pragma once
// Readable listings of what the parser sees, for the developer tool: the
// stream of element events, and an element tree.
#include "sectiontext/util/EscapeBytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class SGMLParser;
class Tag;

// Reads the parser's attached input to its end: one line per event, the text
// gathered in front of it first ("text" and the text), then "start" or
// "end", the element number and name, and a start tag's attributes.
std::vector<std::string> listEvents(SGMLParser& parser);

// One line per element (number, class, name indented by depth, attributes
// and private/public kind) and per text run (quoted).
std::vector<std::string> listTree(const Tag& root);

} // namespace tamrin
