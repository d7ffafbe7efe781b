#pragma once
// The trace dump of an element tree: one line per element (number, class,
// tag name indented by depth), a paragraph's number and titles, a table
// entry's text lengths, a table group's columns, spans and widths, the
// attributes, and the character data under each element.
#include <string>
#include <vector>

namespace tamrin {

class Tag;

std::vector<std::string> dumpTree(const Tag& root, int depth = 0);

} // namespace tamrin
