/*
 * Renders an element tree as a list of text lines for tracing. dumpInto handles one element: its
 * heading line, then the details its class offers, its attributes that have a value, and its
 * children in document order, with a recursive call one level deeper for each child element. All
 * lines go to one shared vector, and a line may still be extended after it was added, so the order
 * of the pushes matters.
 */
#include "master/TreeDump.h"

#include "master/CalsTable.h"
#include "master/ElementTable.h"
#include "master/Para.h"

#include <cstdio>

namespace tamrin {

namespace {

const std::string kRule(3, static_cast<char>(0xCD));
const std::string kAttr(3, static_cast<char>(0xC4));
const std::string kMarker = std::string{static_cast<char>(0xB6), static_cast<char>(0xFE)};

// Right-aligns in eight columns: a name of four characters gets four blanks in front, and a longer
// one is cut to its first eight.
std::string field8(std::string_view s)
{
    std::string f(s.substr(0, 8));
    f.insert(0, 8 - f.size(), ' ');
    return f;
}

std::string indent(int depth, int extra) { return std::string(static_cast<std::size_t>(2 * depth + extra), ' '); }

std::string alignName(int a)
{
    static const char* names[] = {"Left", "Right", "Center", "Justify", "Char", "No"};
    // A value outside 0 to 5 is shown as a question mark and the number, for example "?7", so the
    // table is never read out of range.
    return a >= 0 && a <= 5 ? names[a] : "?" + std::to_string(a);
}

void elementLine(std::vector<std::string>& out, const Tag& t, int depth)
{
    char head[32];
    // Both forms fill 13 columns for a number of up to three digits, so the indented names line up
    // whether or not a class name is shown.
    if (t.className() == "Tag")
        std::snprintf(head, sizeof head, "%3.3d          ", t.tagNumber());
    else
        std::snprintf(head, sizeof head, "%3.3d %8.8s ", t.tagNumber(), std::string(t.className()).c_str());
    out.push_back(head + indent(depth, 0) + field8(elementName(t.tagNumber())));
}

void groupLines(std::vector<std::string>& out, const TGroup& g, int depth)
{
    for (const SpanRecord& s : g.spans()) {
        std::string l = indent(depth, 15) + kRule + "SPANSPEC name:'" + s.spanname + "'";
        if (s.flags & 3) l += "  from:'" + s.namest + "' to:'" + s.nameend + "'";
        out.push_back(l);
    }
    for (const ColumnRecord& c : g.columns()) {
        std::string l = indent(depth, 15) + kRule + "COLSPEC number:" + std::to_string(c.colnum);
        if (c.flags & ColumnRecord::ColName) l += "  name:'" + c.colname + "'";
        if (c.flags & ColumnRecord::Align) l += "  align:" + alignName(c.align);
        if (c.flags & ColumnRecord::ColWidth)
            l += "  colwid:" + std::to_string(c.colwidth) + (c.unit == ColumnRecord::Proportional ? "" : "PT");
        out.push_back(l);
    }
}

void dumpInto(std::vector<std::string>& out, const Tag& t, int depth)
{
    elementLine(out, t, depth);
    // Family 5 must be given to Para objects only, since the cast below is unchecked; the table
    // classes further down are tested with dynamic_cast instead.
    if (t.tagFamily() == 5) {
        const auto& p = static_cast<const Para&>(t);
        const std::string number = p.numberText();
        if (!number.empty()) out.push_back(indent(depth, 15) + kRule + "number:" + number);
        if (p.englishTitle()) out.push_back(indent(depth, 15) + kRule + "ETitle:" + std::string(p.englishTitle()->view()));
        if (p.frenchTitle()) out.push_back(indent(depth, 15) + kRule + "FTitle:" + std::string(p.frenchTitle()->view()));
    }
    if (const auto* e = dynamic_cast<const TEntry*>(&t)) {
        if (e->naturalWidth(0) > 0 || e->naturalWidth(1) > 0)
            out.push_back(indent(depth, 15) + kRule + "ETextLength:" + std::to_string(e->naturalWidth(0)) +
                          "  FTextLength:" + std::to_string(e->naturalWidth(1)));
    }
    if (const auto* g = dynamic_cast<const TGroup*>(&t)) groupLines(out, *g, depth);
    for (const ElementAttribute& a : t.attributes())
        if (!a.value.empty()) out.push_back(indent(depth, 15) + kAttr + a.name + ":" + a.value);
    const BackList* children = t.children();
    if (!children) return;
    bool open = false;
    for (const TreeChild& c : *children) {
        if (c.isText()) {
            out.push_back(indent(depth, 15) + std::string(c.text->view()));
            open = true;
        } else if (c.tag) {
            // The marker ends a run of text. While open is set, the last line in out is the text
            // just added, so it must be appended before the child adds its own lines. Of several
            // text nodes in a row only the last gets it.
            if (open) out.back() += kMarker;
            open = false;
            dumpInto(out, *c.tag, depth + 1);
        }
    }
    if (open) out.back() += kMarker;
}

} // namespace

std::vector<std::string> dumpTree(const Tag& root, int depth)
{
    std::vector<std::string> out;
    dumpInto(out, root, depth);
    return out;
}

} // namespace tamrin
