/*
 * Puts out lists, terms, fractions, references and processing instructions by setting the layout
 * engine's current paragraph definition and then sending text to it. The list methods push a
 * definition, change it from item to item and pop it at the end, so their settings do not reach
 * the surrounding text. Block markers and the ordered-list indent are counters on the parser,
 * shared by nested lists, and each list must bring them back to where it found them. References
 * work in two steps: their constructor records them with the owning paragraph, and emit later
 * writes them.
 */
#include "master/tree/ListElements.h"

#include "master/parser/ElementTable.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/StandardDesignationCheck.h"
#include "platform/DecimalText.h"


namespace tamrin {

namespace {

void closeTwice(LayoutEngine& engine, const OutputCallback& cb)
{
    engine.closeParagraph(cb);
    engine.closeParagraph(cb);
}

} // namespace

void writeBlockMarker(SGMLParser& parser, bool start, BlockKind kind, const OutputCallback& cb)
{
    static constexpr const char* kStart[] = {"$LIST ", "$TABLE ", "$FORM "};
    static constexpr const char* kEnd[] = {"$LISTEND ", "$TABLEEND ", "$FORMEND "};
    // The depth rises before a start marker and falls only after an end marker, so both carry the
    // same number: a list within a list gives $LIST 1, $LIST 2, $LISTEND 2, $LISTEND 1.
    if (start) ++parser.blockDepth();
    const int depth = parser.blockDepth();
    // The kind is used as an index, so both text arrays must stay in the order of BlockKind.
    const std::string text = (start ? kStart : kEnd)[static_cast<int>(kind)] + decimalText(depth);
    // A form inside another block writes no marker, but its depth is still counted, so its end
    // must be reported too.
    if (kind != BlockKind::Form || depth == 1) {
        LayoutEngine& engine = parser.engine();
        closeTwice(engine, cb);
        engine.push();
        layoutTextPiece(engine, text, cb);
        closeTwice(engine, cb);
        engine.pop();
    }
    if (!start && parser.blockDepth() > 0) --parser.blockDepth();
}

void Ulst::outputTo(int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    closeTwice(engine, cb);
    engine.push();
    const bool ordered = number_ == el::OL;
    int counter = 0;
    int h = 0;
    if (ordered) {
        // h is the indent this list starts at, and the raised value is what a nested ordered list
        // finds. The outer list has labels at 0 and text at 5, one nested in it labels at 7 and
        // text at 12.
        h = parser_->listIndent();
        parser_->listIndent() += 7;
    }
    // The end marker is written only for a start marker written, so a list
    // never lowers the marker depth below where it found it.
    bool marked = false;
    if (children_) {
        engine.closeParagraphSpaced(cb);
        // An unordered list keeps h at 0 and so writes markers at any depth; an ordered list
        // writes them only when no other ordered list encloses it.
        if (h == 0) {
            writeBlockMarker(*parser_, true, BlockKind::List, cb);
            marked = true;
        }
        ParaDef& pd = engine.current();
        pd.spaceBeforeText = 0;
        pd.firstTextOffset = 3;
        pd.nextTextOffset = 6;
        for (TreeChild& child : *children_) {
            if (!child.tag) continue;
            Tag& item = *child.tag;
            if (item.tagNumber() == el::Table) {
                engine.closeParagraph(cb);
                item.outputTo(language, cb);
                engine.closeParagraph(cb);
            } else if (item.tagNumber() == el::LI) {
                engine.closeParagraph(cb);
                ParaDef& p = engine.current();
                // The whole label setup is repeated for each item, because the lines after the
                // item's output overwrite the offsets. The counter grows only here, so a table
                // between two items does not take a number.
                if (ordered) {
                    p.spaceBefore = 0;
                    p.spaceAfterLabel = -1;
                    p.labelIndent = h;
                    p.labelFill = ' ';
                    p.spaceBeforeText = -1;
                    p.firstTextOffset = p.nextTextOffset = h + 5;
                    p.markLabel = "(" + decimalText(++counter) + ")";
                    p.labelPad = 0;
                    p.numberAttr = p.titleAttr = p.markAttr = 128;
                    p.underlineRest = 0;
                    p.underlineMode = 1;
                    p.startPending = 1;
                }
                item.outputTo(language, cb);
                ParaDef& after = engine.current();
                after.spaceBeforeText = 1;
                after.firstTextOffset = 3;
                after.nextTextOffset = 6;
            }
        }
    }
    // Lowered before the test below, which therefore sees the enclosing indent: only a list
    // outside all ordered lists ends with the spaced close.
    if (ordered) parser_->listIndent() -= 7;
    if (marked) writeBlockMarker(*parser_, false, BlockKind::List, cb);
    if (parser_->listIndent() == 0) engine.closeParagraphSpaced(cb);
    engine.closeParagraph(cb);
    engine.pop();
}

namespace {

struct DlstSetup {
    bool marker;
    int labelIndent;
    int labelFill;
    int firstOffset, nextOffset;
    // Whether space is put before each entry after the first.
    bool blankBetween;
};

// The label of the next paragraph (a list term, or with bit 0x80 an
// underlined heading), laid out in advance with `bit` added to the text
// attribute and followed by two blanks.
void setTermLabel(SGMLParser& parser, Tag& term, LineRecord& scratch, int bit, int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser.engine();
    engine.pushAttr(bit);
    layoutIntoBuffer(term, scratch, language, cb);
    engine.popAttr();
    ParaDef& pd = engine.current();
    // The paragraph points at the scratch record and does not own it, so the record must stay
    // alive and unchanged until that paragraph has been put out.
    pd.labelBlock = &scratch;
    pd.labelPad = 2;
    pd.startPending = 1;
}

} // namespace

void Dlst::outputTo(int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    // One record is borrowed for the whole list and reused for every term and heading; it must
    // outlive the last paragraph that uses it as a label.
    BorrowedRecord borrowed(engine);
    LineRecord& scratch = borrowed.record();
    closeTwice(engine, cb);
    engine.push();
    int starts = 0;
    // Other list kinds start without a marker or a layout of their own; a heading among their
    // children sets the offsets for the entries after it.
    DlstSetup setup{false, 0, ' ', 0, 0, false};
    switch (number_) {
    case el::DL: setup = {true, 2, ' ', 0, 4, true}; break;
    case el::Varl: setup = {true, 3, ' ', 8, 11, true}; break;
    case el::Orglist: setup = {true, 0, '.', 12, 12, false}; break;
    case el::Syml: setup = {true, 2, '.', 12, 15, false}; break;
    default: break;
    }
    if (setup.marker) {
        engine.closeParagraphSpaced(cb);
        writeBlockMarker(*parser_, true, BlockKind::List, cb);
        // Counts the start markers written, here and at each Refhead, to know how many end markers
        // are due.
        ++starts;
        ParaDef& pd = engine.current();
        pd.labelIndent = setup.labelIndent;
        pd.labelFill = setup.labelFill;
        pd.firstTextOffset = setup.firstOffset;
        pd.nextTextOffset = setup.nextOffset;
        pd.spaceBefore = 0;
        pd.spaceAfterLabel = -1;
        pd.spaceBeforeText = -1;
    }
    bool firstDefinition = true;
    if (children_) {
        for (TreeChild& child : *children_) {
            if (!child.tag) continue;
            Tag& t = *child.tag;
            switch (t.tagNumber()) {
            // ORGNAME reads as orgname (12): the two names coincide once
            // upper-cased, and inside a list it is the organisation's name.
            case el::Var: case el::Sym: case el::Revh: case el::ORGNAME: case el::Orgname:
                setTermLabel(*parser_, t, scratch, 0x50, language, cb);
                break;
            case el::Dt:
                setTermLabel(*parser_, t, scratch, 0x40, language, cb);
                break;
            case el::Dd: case el::Reftit: case el::Desc: case el::Revi: case el::Orgaddr:
                t.outputTo(language, cb);
                engine.closeParagraph(cb);
                // Set once, after the first definition, and kept for the rest of the list, so the
                // space falls between entries and not before the first one.
                if (setup.blankBetween && firstDefinition) {
                    ParaDef& pd = engine.current();
                    pd.spaceBefore = 1;
                    pd.spaceAfterLabel = -1;
                    pd.labelIndent = setup.labelIndent;
                    pd.labelFill = ' ';
                }
                firstDefinition = false;
                break;
            case el::Refhead: {
                engine.closeParagraphSpaced(cb);
                writeBlockMarker(*parser_, true, BlockKind::List, cb);
                ++starts;
                ParaDef& pd = engine.current();
                pd.spaceBefore = 0;
                pd.spaceAfterLabel = 1;
                // -1 asks for a centred label in place of a fixed column.
                pd.labelIndent = -1;
                pd.labelFill = ' ';
                setTermLabel(*parser_, t, scratch, 0x80, language, cb);
                // The centred heading stands on its own line, with a line
                // after it, as the revision-list title does; the first
                // reference would otherwise run on from the centred heading.
                engine.closeParagraph(cb);
                engine.closeParagraphSpaced(cb);
                ParaDef& next = engine.current();
                next.labelIndent = 0;
                next.labelFill = ' ';
                next.spaceBeforeText = -1;
                // The references hang: their first line starts at 0 and the following lines at 4.
                next.firstTextOffset = 0;
                next.nextTextOffset = 4;
                break;
            }
            // References run on in one paragraph, divided by the comma, since no paragraph is
            // closed after them.
            case el::Refref:
                t.outputTo(language, cb);
                layoutTextPiece(engine, ", ", cb);
                break;
            case el::Revttl: {
                engine.closeParagraphSpaced(cb);
                ParaDef& pd = engine.current();
                pd.spaceBefore = 1;
                pd.spaceAfterLabel = 1;
                pd.labelIndent = -1;
                pd.labelFill = 0xCD;
                setTermLabel(*parser_, t, scratch, 0x80, language, cb);
                engine.closeParagraph(cb);
                engine.closeParagraphSpaced(cb);
                // From here on the revisions are laid out like a table: the label starts at 2,
                // dots fill up to the text at 12.
                ParaDef& next = engine.current();
                next.labelIndent = 2;
                next.labelFill = '.';
                next.spaceBeforeText = -1;
                next.firstTextOffset = next.nextTextOffset = 12;
                break;
            }
            default:
                break;
            }
        }
    }
    // One end marker for each start marker this list wrote, so lists
    // without headings write none and the depth comes back where it was.
    for (int k = 0; k < starts; ++k) writeBlockMarker(*parser_, false, BlockKind::List, cb);
    engine.closeParagraph(cb);
    // The label pointer is cleared before the borrowed record goes back at the end of the method,
    // so the definition does not keep pointing at it.
    engine.current().labelBlock = nullptr;
    engine.pop();
}

void Term::outputTo(int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    // Adds to the attribute in force, so a term keeps that of the text around it; the push needs
    // the pop below, or the attribute would run on into later text.
    engine.pushAttr(0x20);
    Tag::outputTo(language, cb);
    engine.popAttr();
}

namespace {

// Gathers the text at every depth in document order, without any attributes or layout.
void appendTexts(const Tag& t, std::string& out)
{
    if (!t.children()) return;
    for (const TreeChild& c : *t.children()) {
        if (c.isText()) out += c.text->view();
        else if (c.tag) appendTexts(*c.tag, out);
    }
}

std::string fractionPart(std::string s)
{
    Text t{std::string_view(s)};
    // Trimmed before the test, because a blank inside counts like an operator. "a+b" becomes
    // "(a+b)" and "12" stays bare; a lone "x" is bracketed too, as it is among the characters
    // looked for.
    t.trim(true, true, true, ' ');
    std::string r(t.view());
    if (r.find_first_of(" +-*/()x") != std::string::npos) r = "(" + r + ")";
    return r;
}

} // namespace

void Fraction::outputTo(int, const OutputCallback& cb)
{
    std::string numerator, denominator;
    if (children_) {
        for (const TreeChild& c : *children_) {
            // Whatever is not in a Nu element counts towards the denominator, loose text included.
            // Nu "a+b" followed by "2" gives "(a+b) / 2".
            if (c.isText()) denominator += c.text->view();
            else if (c.tag && c.tag->tagNumber() == el::Nu) appendTexts(*c.tag, numerator);
            else if (c.tag) appendTexts(*c.tag, denominator);
        }
    }
    layoutTextPiece(parser_->engine(), fractionPart(numerator) + " / " + fractionPart(denominator), cb);
}

Refph::Refph(SGMLParser& parser, int number, Tag* parent) : Tag(parser, parent, false, PassAttributes{})
{
    // This wrapper goes by one number for all kinds of reference, which is what EFText tests for;
    // the real kind is the number of the inner element.
    number_ = el::PARENTrf;
    // The reference's attributes belong to the inner element, whose
    // constructor takes them from the accumulator.
    auto inner = std::make_unique<Tag>(parser, number, this, false);
    addChildStatistics(*inner);
    Tag& t = *inner;
    appendChild(std::move(inner));
    // Capture comes after the inner element has been read in full, since its text is the key, and
    // needs an owner: a reference outside any paragraph is not recorded.
    if (owner_ && number == el::Sectref) captureSectionReference(*owner_, t);
    if (owner_ && number == el::Standref) captureStandard(*owner_, t);
}

namespace {

// The reference's text as it would be laid out, cut to `cells` cells.
std::string referenceText(Tag& t, int language, std::size_t cells)
{
    // A reading language of 2, outside both wordings, is rendered as English.
    std::string text = renderedText(t, language == 1 ? 1 : 0);
    if (text.size() > cells) text.resize(cells);
    return text;
}

void trimByte(std::string& s, char c, bool leading)
{
    // For a string made up wholly of c the search finds nothing, and the minimum turns that into
    // erasing the full length.
    if (leading) s.erase(0, std::min(s.find_first_not_of(c), s.size()));
    while (!s.empty() && s.back() == c) s.pop_back();
}

} // namespace

void Refph::captureSectionReference(Para& p, Tag& t)
{
    std::string rid;
    if (!t.findAttribute("RID", rid)) return;
    // Set even if the text turns out too long to be a key below, so the paragraph still knows that
    // a reference was read.
    p.setReferencePending(true);
    // Reads more than a number may hold, so that long text is recognised and refused; cut at 14 it
    // would pass for a number.
    constexpr std::size_t kReadCells = 40, kNumberChars = 14;
    std::string key = referenceText(t, p.readingLanguage(), kReadCells);
    trimByte(key, ' ', true);
    if (key.size() > kNumberChars) return;
    // Comes after the length test, so trailing marks count towards the 14 characters.
    trimByte(key, '\xB6', false);
    const SectionReferenceMaps* maps = p.referenceMaps();
    // While the maps are not filed a reference is only counted, and only if its language has a
    // map. A paragraph without maps goes on to record it.
    if (maps && !maps->filed) {
        if (maps->referenceMap(p.readingLanguage())) ++sectionRefCount_;
        return;
    }
    int position = 0;
    // The number of the element the reference text starts with, or 0 when it starts with plain
    // text or is empty.
    if (const BackList* c = t.children(); c && !c->empty() && c->front().tag) position = c->front().tag->tagNumber();
    RefIDElem* item = p.recordReference(p.readingLanguage(), key, position, &t, p.partNumber() == 1);
    if (!item) return;
    p.references().add(*item);
    ++sectionRefCount_;
}

void Refph::captureStandard(Para& p, Tag& t)
{
    std::string idref;
    SectionReferenceMaps* maps = p.referenceMaps();
    if (!maps || !t.findAttribute("IDREF", idref)) return;
    const int mode = p.readingLanguage();
    // Standards are collected from one language only, the one the map is tagged with, so a
    // standard named in both wordings is not entered twice.
    if (mode != maps->standards.getTag()) {
        // Text in the other language (or outside both) is only weighed.
        if (mode == 0) ++standardRefBalance_;
        else if (mode == 1) --standardRefBalance_;
        return;
    }
    constexpr std::size_t kDesignationCells = 84;
    const std::string text = referenceText(t, mode, kDesignationCells);
    std::string formatted;
    // A designation that is empty or not recognised is neither recorded nor counted.
    if (text.empty() || !checkStandardDesignation(formatted, text, idref)) return;
    trimByte(formatted, '\xB6', true);
    if (formatted.empty()) return;
    // The count below rises whether or not the maps are filed; only the recording depends on it.
    if (maps->filed) p.addStandardOccurrence(p.recordStandard(formatted, idref, p.partNumber() == 1));
    ++standardRefCount_;
}

Tag* Refph::inner() const
{
    // Null before the inner element has been appended, so callers must test the result.
    return children_ && !children_->empty() ? (*children_)[0].tag.get() : nullptr;
}

void Refph::emit(int language, const OutputCallback* cb, const WordApiCallback* head, const WordApiCallback* body)
{
    Tag* t = inner();
    // A reference with no content has nothing to show; it leaves a trace line and no output.
    if (!t || !t->children()) {
        parser_->log().traceLine("Refph::outputTo - No childlist defined!");
        return;
    }
    switch (t->tagNumber()) {
    case el::Sectref: case el::Termref:
        if (cb) t->outputTo(language, *cb);
        else t->outputToWordApi(language, *head, *body);
        break;
    case el::Standref: {
        // The designation is put out in its formatted form; when its
        // organisation or prefix is not recognised it is put out as written
        // rather than dropped.
        std::string text = renderedText(*t, language);
        std::string idref, formatted;
        if (t->findAttribute("IDREF", idref) && checkStandardDesignation(formatted, text, idref)) text = formatted;
        if (text.empty()) break;
        if (cb) layoutTextPiece(parser_->engine(), text, *cb);
        else callWordApi(*body, *head, nullptr, text.c_str(), 0);
        break;
    }
    // Other kinds of reference put out nothing, though their content stays in the tree.
    default:
        break;
    }
}

void ProcInst::outputTo(int, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    // The mark is written only when the current line already holds something, so an instruction at
    // the start of a line leaves no trace.
    if (engine.line().count > 0) layoutTextPiece(engine, "\xB6", cb);
}

} // namespace tamrin
