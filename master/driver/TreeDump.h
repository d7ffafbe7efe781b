#pragma once
// The trace dump of an element tree (Tag::dump): one line per element
// (number, class, tag name indented by depth), a paragraph's number and
// titles, a table entry's text lengths, a table group's spans, columns and
// widths, the attributes, and the character data under each element. Every
// line goes through the layout engine, so long lines wrap at its line width
// like any laid-out text; the lines reach the caller's OutputCallback.
#include "master/layout/OutputCallback.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class LayoutEngine;
class Tag;
class Text;
struct ColumnRecord;
class AttributeList;
struct SpanRecord;

// What a dump line of an element shows besides its number and class.
struct DumpedElement {
    int number = 0;
    std::string_view className;
    std::string_view numberText;
    const Text* englishTitle = nullptr;
    const Text* frenchTitle = nullptr;
    int englishLength = -1; // a table entry's text lengths; -1 for others
    int frenchLength = -1;
};

// The column-width record of a table group: the widest row and the width
// each column position needs in English and in French.
struct DumpedWidths {
    int columns = 0;
    const std::vector<int>* english = nullptr;
    const std::vector<int>* french = nullptr;
};

void dumpElementLines(LayoutEngine& engine, const OutputCallback& cb, int depth, const DumpedElement& element,
                      const AttributeList& attributes);
void dumpTableGroupLines(LayoutEngine& engine, const OutputCallback& cb, int depth, int number,
                         const std::vector<SpanRecord>& spans, const std::vector<ColumnRecord>& columns,
                         const DumpedWidths& widths, const AttributeList& attributes);
void dumpAttributeLines(LayoutEngine& engine, const OutputCallback& cb, int depth,
                        const AttributeList& attributes);

// The trace dump's callback: answers yes to 't' only and appends the
// characters of each line, then a line end, to text.
OutputCallback traceDumpCallback(std::string& text);

// The dump of a tree as text, and as its lines (without line ends).
std::string dumpText(const Tag& root, int depth = 0);
std::vector<std::string> dumpTree(const Tag& root, int depth = 0);

} // namespace tamrin
