/*
 * Writes an element tree as trace text by laying each line out through the parser's layout engine.
 * Tag::dump pushes a paragraph definition, writes the element's own lines, then its text and child
 * elements in order, calling itself one level deeper, and pops the definition. Finished lines come
 * back through the callback, which gathers them into one string that dumpTree splits. The
 * recursion shares one engine, so each push needs its pop and open text must be ended before a
 * child starts.
 */
#include "master/driver/TreeDump.h"

#include "master/parser/AsciiCase.h"
#include "master/tree/CalsTable.h"
#include "master/parser/ElementTable.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"

#include <cstdio>

namespace tamrin {

namespace {

const std::string kRule(3, static_cast<char>(0xCD));
const std::string kAttr(3, static_cast<char>(0xC4));
// Ends a run of character data: the soft filler joins the 0xFE to the run
// without a blank, so the end of each run shows in the dump.
const std::string kMarker = {static_cast<char>(0xB6), static_cast<char>(0xFE)};

std::string printed(const char* format, int n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// "%8.8s": the first eight characters, right-aligned in eight.
std::string field8(std::string_view s)
{
    std::string f(s.substr(0, 8));
    f.insert(0, 8 - f.size(), ' ');
    return f;
}

void setOffsets(LayoutEngine& engine, int first, int next)
{
    ParaDef& pd = engine.current();
    pd.spaceBeforeText = 0;
    pd.firstTextOffset = first;
    pd.nextTextOffset = next;
}

// One paragraph of the dump: its pieces laid out in turn, then closed.
void layLine(LayoutEngine& engine, const OutputCallback& cb, std::initializer_list<std::string_view> pieces)
{
    for (std::string_view p : pieces) layoutTextPiece(engine, p, cb);
    engine.closeParagraph(cb);
}

// Indents by two columns per level and hangs wrapped parts three further: depth 1 gives 17 and 20.
// A negative next selects that default.
void followUpOffsets(LayoutEngine& engine, int depth, int next = -1)
{
    setOffsets(engine, 2 * depth + 15, next < 0 ? 2 * depth + 18 : next);
}

// Number and class have fixed widths, so the name field starts after 13 characters plus two per
// level. The plain class Tag leaves its nine columns blank; names are cut to eight characters and
// right-aligned.
std::string elementLine(int number, std::string_view className, int depth)
{
    std::string line = printed("%3.3d ", number) + (className == "Tag" ? std::string(9, ' ') : field8(className) + " ");
    line.append(static_cast<std::size_t>(2 * depth), ' ');
    return line + field8(elementName(number));
}

// A value outside the table stays visible with a question mark: 9 gives align:9?.
std::string alignText(int align)
{
    static constexpr std::string_view names[] = {"Left", "Right", "Center", "Justify", "Char", "No"};
    if (align >= 0 && align <= 5) return "  align:" + std::string(names[align]);
    return "  align:" + std::to_string(align) + "?";
}

std::string spanText(const SpanRecord& s)
{
    std::string line = kRule + "SPANSPEC name:'" + s.spanname + "'";
    // Either flag brings out both ends of the range, even if one name is empty.
    if (s.flags & (SpanRecord::NameSt | SpanRecord::NameEnd))
        line += "  from:'" + s.namest + "' to:'" + s.nameend + "'";
    if (s.flags & SpanRecord::Align) line += alignText(s.align);
    if (s.flags & SpanRecord::CharOff) line += "  charoff:" + std::to_string(s.charoff);
    if (s.flags & SpanRecord::Char) line += "  charval:" + std::to_string(s.chr);
    if (s.flags & SpanRecord::ColSep) line += "  colsep:" + std::to_string(s.colsep);
    if (s.flags & SpanRecord::RowSep) line += "  rowsep:" + std::to_string(s.rowsep);
    return line;
}

std::string columnText(const ColumnRecord& c)
{
    std::string line = kRule + "COLSPEC number:" + std::to_string(c.colnum);
    if (c.flags & ColumnRecord::ColName) line += "  name:'" + c.colname + "'";
    if (c.flags & ColumnRecord::Align) line += alignText(c.align);
    if (c.flags & ColumnRecord::CharOff) line += "  charoff:" + std::to_string(c.charoff);
    if (c.flags & ColumnRecord::Char) line += "  charval:" + std::to_string(c.chr);
    if (c.flags & ColumnRecord::ColWidth)
        line += printed("  colwid:%2d", c.colwidth) + (c.unit == ColumnRecord::Proportional ? "" : "PT");
    if (c.flags & ColumnRecord::ColSep) line += "  colsep:" + std::to_string(c.colsep);
    if (c.flags & ColumnRecord::RowSep) line += "  rowsep:" + std::to_string(c.rowsep);
    return line;
}

// Lists no more widths than the vector holds: 12 and 7 for three columns adds "12, 7" to the head.
// A null vector leaves the head alone.
std::string widthsText(std::string head, const std::vector<int>* widths, int columns)
{
    const int n = widths ? std::min(columns, static_cast<int>(widths->size())) : 0;
    for (int k = 0; k < n; ++k) head += (k == 0 ? "" : ", ") + std::to_string((*widths)[static_cast<std::size_t>(k)]);
    return head;
}

} // namespace

void dumpAttributeLines(LayoutEngine& engine, const OutputCallback& cb, int depth,
                        const AttributeList& attributes)
{
    for (const ElementAttribute& a : attributes) {
        if (a.value.empty()) continue;
        followUpOffsets(engine, depth);
        layLine(engine, cb, {kAttr + std::string(a.name) + ":" + std::string(a.value)});
    }
}

void dumpElementLines(LayoutEngine& engine, const OutputCallback& cb, int depth, const DumpedElement& e,
                      const AttributeList& attributes)
{
    // The pieces are views of strings built in the call; those live until the call returns, so no
    // piece may be kept longer.
    layLine(engine, cb, {elementLine(e.number, e.className, depth)});
    followUpOffsets(engine, depth);
    if (!e.numberText.empty()) layLine(engine, cb, {kRule + "number:" + std::string(e.numberText)});
    if (e.englishTitle) layLine(engine, cb, {kRule + "ETitle:", e.englishTitle->view()});
    if (e.frenchTitle) layLine(engine, cb, {kRule + "FTitle:", e.frenchTitle->view()});
    // The defaults of -1 keep this line away from other elements; one positive length is enough to
    // show both.
    if (e.englishLength > 0 || e.frenchLength > 0)
        layLine(engine, cb,
                {kRule + "ETextLength:" + std::to_string(e.englishLength) + "  FTextLength:" + std::to_string(e.frenchLength)});
    dumpAttributeLines(engine, cb, depth, attributes);
}

void dumpTableGroupLines(LayoutEngine& engine, const OutputCallback& cb, int depth, int number,
                         const std::vector<SpanRecord>& spans, const std::vector<ColumnRecord>& columns,
                         const DumpedWidths& widths, const AttributeList& attributes)
{
    layLine(engine, cb, {elementLine(number, "TGroup", depth)});
    for (const SpanRecord& s : spans) {
        // Span lines wrap deeper than the rest, at 29 for depth 1, so the usual offsets are set
        // again before the columns.
        followUpOffsets(engine, depth, 2 * depth + 27);
        layLine(engine, cb, {spanText(s)});
    }
    followUpOffsets(engine, depth);
    for (const ColumnRecord& c : columns) layLine(engine, cb, {columnText(c)});
    if (widths.columns > 0) {
        layLine(engine, cb, {widthsText(kRule + printed("COLS ENG #:%2.2d, wid: ", widths.columns), widths.english, widths.columns)});
        layLine(engine, cb, {widthsText(kRule + "COLS FRN       wid: ", widths.french, widths.columns)});
    }
    dumpAttributeLines(engine, cb, depth, attributes);
}

void Tag::dump(const OutputCallback& cb, int depth) const
{
    LayoutEngine& engine = parser().engine();
    // Ends a paragraph the caller may have open before its settings are covered by the new ones.
    engine.closeParagraph(cb);
    ParaDef& pd = engine.push();
    pd.leftIndent = pd.firstRightIndent = pd.nextRightIndent = 0;

    if (equalsNoCase(className(), "TGROUP")) {
        // When the class name matches but the cast fails, the group's own lines are left out and
        // its children are still dumped.
        if (const auto* g = dynamic_cast<const TGroup*>(this)) {
            const DumpedWidths widths{g->widestRow(), &g->naturalWidths(0), &g->naturalWidths(1)};
            dumpTableGroupLines(engine, cb, depth, tagNumber(), g->spans(), g->columns(), widths, attributes());
        }
    } else {
        DumpedElement e;
        e.number = tagNumber();
        e.className = className();
        // The numberText of e is a view, so this string has to outlive the dumpElementLines call.
        const std::string number = tagFamily() == 5 ? numberText() : std::string();
        e.numberText = number;
        if (const auto* p = tagFamily() == 5 ? dynamic_cast<const Para*>(this) : nullptr) {
            e.englishTitle = p->englishTitle();
            e.frenchTitle = p->frenchTitle();
        }
        if (const auto* entry = equalsNoCase(className(), "TENTRY") ? dynamic_cast<const TEntry*>(this) : nullptr) {
            e.englishLength = entry->naturalWidth(0);
            e.frenchLength = entry->naturalWidth(1);
        }
        dumpElementLines(engine, cb, depth, e, attributes());
    }

    // True while text has been laid out since the last marker. Children a, b, an element and c
    // give two markers: after b and after c.
    bool runOpen = false;
    if (const BackList* list = children()) {
        for (const TreeChild& c : *list) {
            if (c.isText()) {
                setOffsets(engine, 2 * depth + 15, 2 * depth + 15);
                layoutTextPiece(engine, c.text->view(), cb);
                runOpen = true;
            } else if (c.tag) {
                // The marker must come before the child's dump, which begins by closing the
                // current paragraph.
                if (runOpen) layoutTextPiece(engine, kMarker, cb);
                runOpen = false;
                c.tag->dump(cb, depth + 1);
            }
        }
    }
    if (runOpen) layoutTextPiece(engine, kMarker, cb);
    engine.flushLines(cb, 1);
    engine.closeParagraph(cb);
    engine.pop();
}

// Codes from 'n' upwards are questions, answered yes for the trace dump alone; lower codes deliver
// a line. The callback holds text by reference, so text must outlive it. A line without cells
// still adds its line end, which keeps blank lines.
OutputCallback traceDumpCallback(std::string& text)
{
    return [&text](int code, const AttrCell* cells, int start, int count, int) {
        if (code >= 'n') return code == query::TraceDump ? 1 : 0;
        for (int k = 0; cells && k < count; ++k) text.push_back(cells[start + k].ch);
        text.push_back('\n');
        return 1;
    };
}

std::string dumpText(const Tag& root, int depth)
{
    std::string text;
    root.dump(traceDumpCallback(text), depth);
    return text;
}

std::vector<std::string> dumpTree(const Tag& root, int depth)
{
    std::vector<std::string> lines;
    const std::string text = dumpText(root, depth);
    std::size_t from = 0;
    // Text after the last line end would be dropped, but the callback ends each line with one.
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    return lines;
}

} // namespace tamrin
