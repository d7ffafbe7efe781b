// Text output of the paragraph family: a PART as a heading line, a numbered
// paragraph as its number and underlined title with the text hanging beside
// it, a sub-paragraph led by its short number, a spec note by its heading and
// kind label. The run's private/public filter is applied here.
#include "master/tree/EFText.h"
#include "master/parser/ElementTable.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"

namespace tamrin {

// The paragraph definition pushed here carries the number, title and offsets, so it must be filled
// before the children are laid out through Tag::outputTo and popped only after the paragraph is
// closed. The private/public filter is not tested here; Part::outputParagraph does that before
// calling.
void Para::outputParagraph(int, int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    engine.startParagraph(cb);
    if (engine.outputOn()) engine.flushLines(cb, 1);
    ParaDef& pd = engine.push();
    pd.leftIndent = pd.firstRightIndent = pd.nextRightIndent = 0;
    // The paragraph's number is not noted as the current one here: only the
    // SGML writer reads that, and it notes each paragraph it writes itself.
    const std::string number = numberText();
    pd.numberLabel.reset();
    pd.numberWidth = 0;
    pd.titleLabel = number;
    pd.titleWidth = 1;
    pd.titleGap = 0;
    pd.startPending = 1;
    const Text* title = titleIn(language);
    // Without a title, 2.1 and 3.1 are left out together with their content and only logged.
    // Another untitled paragraph, such as 1.1, is logged too but goes out with "[Unknown]" as its
    // title.
    const bool dropped = !title && (number == "2.1" || number == "3.1");
    if (!title && !dropped)
        parser_->log().traceLine("   NOTE: Paragraph '" + number + "' is missing a title.");
    if (!dropped) {
        pd.markLabel = title ? std::string(title->view()) : std::string("[Unknown]");
        pd.labelPad = -19;
        pd.numberAttr = pd.titleAttr = pd.markAttr = 128;
        pd.underlineRest = 1;
        pd.underlineMode = 2;
        pd.spaceBefore = spaceBefore();
        pd.spaceAfterLabel = -1;
        pd.labelIndent = 0;
        pd.labelFill = ' ';
        pd.spaceBeforeText = -1;
        pd.firstTextOffset = 21;
        pd.nextTextOffset = 26;
        engine.layoutText("", engine.attr(), cb);
        Tag::outputTo(language, cb);
        // A header can need more lines than the text beside it, so lines are advanced until none
        // of it is left. The limit of 1000 ends the loop even if the count never falls.
        for (int guard = 0; engine.headerCount() > 0 && guard < 1000; ++guard) engine.advanceLines(1, cb);
    } else {
        // No label is laid out on this path, so the pending start set above is taken back before
        // the paragraph is closed.
        pd.startPending = 0;
        parser_->log().traceLine(std::string("   NOTE: Paragraph ") + number[0] + ".1 is missing a title.");
    }
    engine.closeParagraph(cb);
    engine.pop();
}

namespace {

// PART headings in the OEM code page (0x90 is the capital E acute).
const char* partHeading(int part, int language)
{
    static constexpr const char* kEnglish[] = {"PART 1 - GENERAL", "PART 2 - PRODUCTS", "PART 3 - EXECUTION"};
    // The last heading is split in two literals because a hex escape takes every hex digit after
    // it: "\x90CUTION" would read the C as part of the number. The N, R and S after the other
    // escapes are not hex digits.
    static constexpr const char* kFrench[] = {"PARTIE 1 - G\x90N\x90RALIT\x90S", "PARTIE 2 - PRODUITS",
                                              ("PARTIE 3 - EX\x90" "CUTION")};
    // The part number is 0 for a paragraph outside the three PARTs, which would index before the
    // tables.
    if (part < 1 || part > 3) return "";
    return (language == 1 ? kFrench : kEnglish)[part - 1];
}

} // namespace

// Writes the heading, then picks the children by element number instead of leaving them to
// Tag::outputTo. Text, tables and other elements directly under the PART are therefore not put
// out.
void Part::outputParagraph(int first, int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    // Text still open is finished under the enclosing definition before a new one is pushed.
    engine.closeParagraph(cb);
    ParaDef& pd = engine.push();
    const char* heading = partHeading(partNumber(), language);
    pd.spaceBeforeText = spaceBefore();
    pd.firstTextOffset = 0;
    pd.nextTextOffset = 0;
    engine.pushAttr(0x8E);
    layoutTextPiece(engine, heading, cb);
    engine.popAttr();
    // Closed before the children start, so the heading stands in a paragraph of its own.
    engine.closeParagraph(cb);
    if (children_) {
        for (TreeChild& child : *children_) {
            if (!child.tag) continue;
            Tag& t = *child.tag;
            const int n = t.tagNumber();
            if (n == el::Para) {
                // The cast holds because makeParagraph builds a Para for this element number.
                if (!filteredOut(*parser_, t, ParserRunOptions::SkippedParagraphs))
                    static_cast<Para&>(t).outputParagraph(0, language, cb);
            } else if (n == el::SubPara) {
                parser_->log().traceLine(std::string("Part::outputTo ") + heading + " - UNEXPECTED CLASS/NUM SubPara 39");
            } else if (n == el::SpecNote || n == el::Snenv) {
                // Of the note kinds only these two are written under a PART.
                if (!filteredOut(*parser_, t, ParserRunOptions::SkippedSpecNotes))
                    static_cast<Para&>(t).outputParagraph(first, language, cb);
            }
        }
    }
    engine.closeParagraph(cb);
    engine.pop();
}

void SubPara::outputTo(int language, const OutputCallback& cb)
{
    // Tested before the push, so a filtered sub-paragraph leaves the engine as it was.
    if (filteredOut(*parser_, *this, ParserRunOptions::SkippedSubParagraphs)) return;
    LayoutEngine& engine = parser_->engine();
    engine.closeParagraph(cb);
    engine.push();
    bool labelled = false;
    if (children_) {
        for (TreeChild& child : *children_) {
            if (!child.tag) continue; // direct text runs are layout whitespace
            Tag& t = *child.tag;
            if (t.tagNumber() == el::TextEl) {
                if (!t.children()) continue;
                // The short number goes out once, ahead of the first text element that has
                // children; without such an element no number is written. For item 3 at depth 2
                // the label is ".3 " and the offsets are 21 and 26, from indents of 22 and 27, in
                // line with the text offsets of a titled paragraph.
                if (!labelled) {
                    ParaDef& pd = engine.current();
                    pd.spaceBeforeText = spaceBefore();
                    pd.firstTextOffset = firstIndent() - 1;
                    pd.nextTextOffset = nextIndent() - 1;
                    layoutTextPiece(engine, shortNumber(), cb);
                    labelled = true;
                }
            }
            t.outputTo(language, cb);
        }
    }
    engine.closeParagraph(cb);
    engine.pop();
    // Output is on again for what follows, whatever state the children left it in.
    engine.outputOn() = 1;
}

namespace {

const char* noteKindLabel(int kind, int language)
{
    static constexpr const char* kEnglish[] = {": ", ": DESCRIPTION: ", ": ENVIRONMENTAL: ", ": SUPPORT: ",
                                               ": INFORMATION: "};
    static constexpr const char* kFrench[] = {": ", ": OBJET: ", ": PROTECTION DE L'ENVIRONNEMENT: ",
                                              ": VALIDATION: ", ": INFORMATION: "};
    // The labels start with a colon because they follow the heading: kind 3 under the default
    // title gives "SPEC NOTE: SUPPORT: ". A kind outside 0 to 4 falls back to the plain ": ".
    return (language == 1 ? kFrench : kEnglish)[kind >= 0 && kind <= 4 ? kind : 0];
}

// The note's heading passes through an 84-character work buffer: a longer
// title of the note's own is cut to 83 characters.
std::string noteHeading(const Text* title)
{
    return title ? std::string(title->view().substr(0, 83)) : std::string();
}

} // namespace

void SpecNote::outputParagraph(int, int language, const OutputCallback& cb)
{
    LayoutEngine& engine = parser_->engine();
    engine.closeParagraph(cb);
    ParaDef& pd = engine.push();
    // A note's own item is 0, so spaceBefore() gives 1 at every depth and both indents are 22,
    // making both offsets 21.
    pd.spaceBeforeText = spaceBefore();
    pd.firstTextOffset = firstIndent() - 1;
    pd.nextTextOffset = nextIndent() - 1;
    engine.pushAttr(0x80);
    layoutTextPiece(engine, noteHeading(titleIn(language)), cb);
    // The attribute covers the heading only; the kind label and the note's content follow without
    // it.
    engine.popAttr();
    layoutTextPiece(engine, noteKindLabel(noteKind(), language), cb);
    Tag::outputTo(language, cb);
    // Depth counts from 0, so this starts with notes whose number has five items.
    if (depth() > 3) engine.closeParagraphSpaced(cb);
    engine.outputOn() = 1;
    engine.closeParagraph(cb);
    engine.pop();
}

// Word-processor forms: (no style, no text, 1) is a paragraph break.

void Para::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    callWordApi(a, b, nullptr, nullptr, 1);
    const std::string number = numberText();
    parser_->setCurrentParagraph(number);
    const NumberingRecord style = styled(wordkind::Para);
    // The number is handed over twice, first with the style record and then as plain text with two
    // blanks after it.
    callWordApi(a, b, &style, number.c_str(), 0);
    // The joined string lives only until this call returns, so its pointer must not be kept.
    callWordApi(a, b, nullptr, (number + "  ").c_str(), 0);
    // A missing title is passed over silently here, with no "[Unknown]" and no log note, and 2.1
    // and 3.1 are not left out.
    if (const Text* title = titleIn(language)) callWordApi(a, b, nullptr, title->get(), 1);
    Tag::outputToWordApi(language, a, b);
    callWordApi(a, b, nullptr, nullptr, 1);
}

void Part::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    const NumberingRecord style = styled(wordkind::Part);
    callWordApi(a, b, &style, partHeading(partNumber(), language), 1);
    // All children go through the general child output, without the choice by element number made
    // in the layout form.
    Tag::outputToWordApi(language, a, b);
    callWordApi(a, b, nullptr, nullptr, 1);
}

void SubPara::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    const std::string number = numberText();
    parser_->setCurrentParagraph(number);
    callWordApi(a, b, nullptr, nullptr, 1);
    bool labelled = false;
    if (children_) {
        for (TreeChild& child : *children_) {
            if (!child.tag) continue;
            Tag& t = *child.tag;
            // As in the layout form, only the first text element with children brings the number,
            // here once with the style and once as the short label. Elements before it go out
            // unlabelled.
            if (t.tagNumber() == el::TextEl && t.children() && !labelled) {
                const NumberingRecord style = styled(wordkind::SubPara);
                callWordApi(a, b, &style, number.c_str(), 0);
                callWordApi(a, b, nullptr, shortNumber().c_str(), 0);
                labelled = true;
            }
            t.outputToWordApi(language, a, b);
        }
    }
    callWordApi(a, b, nullptr, nullptr, 1);
}

void SpecNote::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    callWordApi(a, b, nullptr, nullptr, 1);
    const NumberingRecord style = styled(wordkind::SpecNote);
    // The style goes out with no text, since a note shows its heading and kind label instead of a
    // number.
    callWordApi(a, b, &style, nullptr, 0);
    callWordApi(a, b, nullptr, noteHeading(titleIn(language)).c_str(), 0);
    callWordApi(a, b, nullptr, noteKindLabel(noteKind(), language), 0);
    Tag::outputToWordApi(language, a, b);
    callWordApi(a, b, nullptr, nullptr, 1);
}

} // namespace tamrin
