/*
 * Turns parser events or a finished element tree into lines of text, with values passed through
 * printable. The event listing pulls tags from the parser until its input ends, and between tags
 * it clears the parser's pending state and its string pool. The tree listing walks depth first, so
 * a parent's line comes before those of its children.
 */
#include "master/driver/ParserListing.h"

#include "master/parser/ElementTable.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/Tag.h"
#include "sectiontext/util/EscapeBytes.h"

#include <charconv>

namespace tamrin {

namespace {

// Pads with leading zeros to three characters: 7 takes two of the zeros in front and gives 007,
// while 1234 comes back whole.
std::string number3(int n)
{
    char buf[8] = {'0', '0', '0'};
    char digits[8];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    const std::size_t len = static_cast<std::size_t>(r.ptr - digits);
    if (len >= 3) return std::string(digits, len);
    std::string s(buf, 3 - len);
    return s + std::string(digits, len);
}

void listElement(const Tag& t, int depth, std::vector<std::string>& out)
{
    std::string line = number3(t.tagNumber()) + " " + std::string(t.className());
    // Pads to column 14 so element names line up; a longer class name still gets one blank and
    // pushes its own line right.
    line.resize(std::max<std::size_t>(line.size() + 1, 14), ' ');
    line += std::string(static_cast<std::size_t>(2 * depth), ' ') + std::string(elementName(t.tagNumber()));
    for (const ElementAttribute& a : t.attributes()) line += " " + std::string(a.name) + "=\"" + printable(a.value) + "\"";
    if (t.privPub() != 3) line += " [kind " + std::to_string(t.privPub()) + "]";
    const std::string number = t.numberText();
    if (!number.empty()) line += " [" + number + "]";
    out.push_back(line);
    if (!t.children()) return;
    for (const TreeChild& c : *t.children()) {
        if (c.isText())
            out.push_back(std::string(14 + static_cast<std::size_t>(2 * depth + 2), ' ') + "\"" +
                          printable(c.text->view()) + "\"");
        else if (c.tag)
            listElement(*c.tag, depth + 1, out);
    }
}

} // namespace

std::vector<std::string> listEvents(SGMLParser& parser)
{
    std::vector<std::string> out;
    int start = 0;
    int number = 0;
    while (parser.nextTag(start, number)) {
        if (!parser.pendingText().empty()) out.push_back("text  \"" + printable(parser.pendingText()) + "\"");
        std::string line = (start ? "start " : "end   ") + number3(number) + " " + std::string(elementName(number));
        if (start) {
            for (const AttributePair& p : parser.pendingAttributes())
                line += " " + std::string(parser.pool().name(p.nameId)) + "=\"" +
                        printable(parser.pool().value(p.valueId)) + "\"";
        }
        out.push_back(line);
        parser.clearPending();
        // Names and values are looked up in the pool by id, so it is emptied after the line is
        // built and kept while a tag is pushed back.
        if (!parser.tagPushedBack()) parser.pool().reset();
    }
    // Text after the last tag has no event to carry it.
    if (!parser.pendingText().empty()) out.push_back("text  \"" + printable(parser.pendingText()) + "\"");
    return out;
}

std::vector<std::string> listTree(const Tag& root)
{
    std::vector<std::string> out;
    listElement(root, 0, out);
    return out;
}

} // namespace tamrin
