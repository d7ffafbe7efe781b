/*
 * Turns an element tree back into SGML text. writeElement puts out the start tag, the titles and
 * specs held outside the children, the content and the end tag, and recurses through writeContent;
 * the output passes through event(), which sets line breaks and escapes text. open_ holds the
 * elements now being written, and afterText_ tells whether an end tag may follow on the same line.
 * With the option flags set, tracking_ watches options and texts, so that empty options can be
 * dropped and engineer options rewritten on the way.
 */
#include "master/tree/SgmlWriter.h"

#include "master/parser/AsciiCase.h"
#include "master/parser/CharacterEntities.h"
#include "master/tree/CalsTable.h"
#include "master/parser/ElementTable.h"
#include "master/tree/ListElements.h"
#include "master/tree/Options.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "platform/FixedField.h"
#include "sectiontext/util/EscapeMarkup.h"

namespace tamrin {

namespace {

bool inlineElement(int n) { return (n >= 49 && n <= 52) || (n >= 57 && n <= 62) || n == 167 || n == 168; }

// Table, entry, row, colspec, thead, tgroup, tbody, tfoot and spanspec write
// every attribute with its value, also an empty one.
bool tableModelElement(int n) { return n == el::Table || (n >= 65 && n <= 73 && n != el::Tblttl); }

} // namespace

std::string sgmlEscaped(std::string_view text)
{
    return encodeEntities(escapeMarkup(text));
}

std::string sgmlTagName(int n)
{
    switch (n) {
    case 32: return "APRVLDT";
    case 35: return "execution";
    case 39: return "SubPara";
    case 40: return "SpecNote";
    case 43: return "snsupport";
    // With an empty name event() writes no tag, so the wrapper of a reference leaves only its
    // content.
    case el::PARENTrf: return {};
    default: break;
    }
    std::string name = asciiLower(elementName(n));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Kinds: 1 start tag, 2 end tag, 3 text, 0 forget that text came last. Attributes are used by kind
// 1 only and must already be escaped.
void SgmlWriter::event(int kind, int element, std::string_view text, const std::string* attributes)
{
    if (kind == 3) {
        std::size_t i = 0;
        // A leading B6 takes back one blank already written: after a word and a blank, B6 and a
        // comma put the comma directly behind the word. B6 itself is not written, and B7 becomes a
        // blank.
        if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xB6 && !out_.empty() && out_.back() == ' ')
            out_.pop_back();
        std::string piece;
        for (; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b == 0xB6) continue;
            piece.push_back(b == 0xB7 ? ' ' : text[i]);
        }
        out_ += sgmlEscaped(piece);
        // Set even when the piece came out empty, so an end tag after a lone B6 stays on the line.
        afterText_ = true;
        return;
    }
    if (kind == 0) {
        afterText_ = false;
        return;
    }
    const std::string name = sgmlTagName(element);
    if (name.empty()) return;
    if (kind == 1) {
        if (!inlineElement(element)) out_ += "\n";
        out_ += "<" + name;
        if (attributes) out_ += *attributes;
        out_ += ">";
        afterText_ = false;
        return;
    }
    if (lookupTag(name).empty) return;
    if (!afterText_ && !inlineElement(element)) out_ += "\n";
    out_ += "</" + name + ">";
    afterText_ = false;
}

std::string sgmlAttributes(const Tag& element, bool bareNames)
{
    std::string attributes;
    for (const ElementAttribute& a : element.attributes()) {
        attributes += " " + std::string(a.name);
        if (!a.value.empty() || !bareNames) attributes += "=\"" + sgmlEscaped(a.value) + "\"";
    }
    return attributes;
}

std::string capitalTitle(std::string_view title, int& report)
{
    bool differs = false;
    // Upper-casing this copy only tells whether anything would change; the result is built below
    // from the text with entities encoded.
    UString(title).upperCase(differs);
    report = 0;
    if (!differs) return std::string(title);
    std::string upper;
    // When the marks cannot be normalised the title is returned as it was and report stays 0.
    if (!normalizeChangeMarks(upper, encodeEntities(title))) return std::string(title);
    report = 1;
    std::string bytes;
    expandEntities(bytes, upper, nullptr);
    return bytes;
}

int SgmlWriter::optionBits() const
{
    return parser_ ? parser_->optionFlags() & (ParserOptionFlags::RepEngineer | ParserOptionFlags::CleanOption) : 0;
}

void SgmlWriter::log(const std::string& line) const
{
    if (parser_ && parser_->runLog()) parser_->runLog()->push_back(line);
}

int SgmlWriter::openOption() const
{
    // Searched from the end, so nested options give the innermost; the result is an index into
    // open_.
    for (std::size_t i = open_.size(); i-- > 0;) {
        const int n = open_[i]->tagNumber();
        if (n == el::Action || n == el::Options) return static_cast<int>(i);
    }
    return -1;
}

void SgmlWriter::writeElement(const Tag& element)
{
    const int n = element.tagNumber();
    // A parent reference lays out nothing, so it writes nothing either: its
    // text would otherwise turn up as running text when read again. (The
    // wrapper of every reference carries the same number and writes its
    // inner element.)
    if (n == el::PARENTrf && !dynamic_cast<const Refph*>(&element)) return;
    const auto* option = dynamic_cast<const Options*>(&element);
    if (n == el::Empty && optionBits() && option) {
        // Decided before any tag is written: a dropped option leaves no tags, and takeEmpty sees
        // only the kept ones.
        if (cleanEmptyOption(element)) return;
        tracking_.takeEmpty(option->actionDepth());
    }
    if (optionBits() && option && (n == el::Action || n == el::Options)) tracking_.takeOption(n, option->actionDepth());

    // Log lines name the paragraph being written.
    const auto* para = dynamic_cast<const Para*>(&element);
    std::string outerParagraph;
    if (para && parser_) {
        // The outer paragraph's name is saved because writing can recurse into another paragraph,
        // and is put back after the end tag.
        outerParagraph = parser_->currentParagraph();
        parser_->setCurrentParagraph(para->numberText());
    }
    const std::string attributes = sgmlAttributes(element, !tableModelElement(n));
    event(1, n, {}, &attributes);
    // Pushed after the start tag and popped before the end tag, so rewriteEngineer finds in open_
    // just the elements whose end tags are still due.
    open_.push_back(&element);
    // Capital titles replace the stored title elements in modes 0 and 2, and only for a paragraph
    // that has some.
    if (para && capitals_ && (capitals_->mode == 0 || capitals_->mode == 2) && !para->titleElements().empty())
        writeCapitalTitles(*para);
    else if (para)
        for (const auto& title : para->titleElements())
            if (title) writeElement(*title);
    if (const auto* table = dynamic_cast<const Table*>(&element); table && table->titleElement())
        writeElement(*table->titleElement());
    if (const auto* group = dynamic_cast<const TGroup*>(&element)) {
        for (const auto& spec : group->columnSpecElements()) writeElement(*spec);
        for (const auto& spec : group->spanSpecElements()) writeElement(*spec);
    }
    if (const auto* part = dynamic_cast<const TPart*>(&element))
        for (const auto& spec : part->specElements()) writeElement(*spec);
    writeContent(element);
    open_.pop_back();
    event(2, n, {});
    if (para && parser_) parser_->currentParagraph() = outerParagraph;
}

void SgmlWriter::writeCapitalTitles(const Para& para)
{
    event(1, el::Title, {});
    // Both language elements are written, an empty one when that title is missing. The title with
    // change marks is preferred to the plain one.
    for (int language = 0; language < 2; ++language) {
        const int element = language == 0 ? el::Eng : el::Fr;
        const Text* marked = language == 0 ? para.englishMarkedTitle() : para.frenchMarkedTitle();
        const Text* plain = language == 0 ? para.englishTitle() : para.frenchTitle();
        event(1, element, {});
        if (const Text* title = marked ? marked : plain) {
            int report = 0;
            writeMarkedText(capitalTitle(title->view(), report));
            (language == 0 ? capitals_->englishReport : capitals_->frenchReport) += report;
        }
        event(2, element, {});
    }
    event(2, el::Title, {});
}

void SgmlWriter::writeMarkedText(std::string_view text)
{
    static constexpr std::string_view kMarks[] = {"<ins>", "</ins>", "<del>", "</del>"};
    while (!text.empty()) {
        std::size_t at = std::string_view::npos;
        std::size_t which = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t p = text.find(kMarks[k]);
            if (p < at) {
                at = p;
                which = k;
            }
        }
        if (at == std::string_view::npos) {
            event(3, 0, text);
            return;
        }
        if (at > 0) event(3, 0, text.substr(0, at));
        // Marks go out as tag events, since event() would escape them as text. Even entries of
        // kMarks open and odd ones close; the first two are insertions. A marked B after a plain A
        // thus gives text, start tag, text, end tag.
        event(which % 2 == 0 ? 1 : 2, which < 2 ? el::Ins : el::Del, {});
        text.remove_prefix(at + kMarks[which].size());
    }
}

void SgmlWriter::writeContent(const Tag& element)
{
    const BackList* children = element.children();
    if (!children) return;
    for (const TreeChild& child : *children) {
        if (child.isText()) {
            writeText(child.text->view());
        } else if (child.tag) {
            writeElement(*child.tag);
            // Clears the after-text flag, so a block's end tag that follows a text element starts
            // its own line.
            if (child.tag->tagNumber() == el::TextEl) event(0, 0, {});
        }
    }
}

void SgmlWriter::writeText(std::string_view text)
{
    if (optionBits()) {
        // Noted before any rewriting, so the tracking gets the text as it stands in the tree.
        tracking_.noteText(text, openOption() >= 0);
        if (rewriteEngineer(text)) return;
    }
    event(3, 0, text);
}

bool SgmlWriter::cleanEmptyOption(const Tag& empty)
{
    if (!(optionBits() & ParserOptionFlags::CleanOption)) return false;
    const std::string para = parser_ ? parser_->currentParagraph() : std::string();
    switch (tracking_.verdictForEmpty(static_cast<const Options&>(empty).actionDepth())) {
    case OptionTracking::EmptyVerdict::Keep: return false;
    case OptionTracking::EmptyVerdict::DoubleEmpty:
        log("CLEAN_OPTION: para " + para + " - remove double empty option.");
        break;
    case OptionTracking::EmptyVerdict::AfterOption:
        log("CLEAN_OPTION: para " + para + " - remove empty option after option '" + tracking_.lastText() + "'.");
        break;
    }
    // Writes no character: it only takes back a blank left before the dropped option.
    event(3, 0, "\xB6");
    return true;
}

// False means the text was not handled, and writeText then puts it out unchanged.
bool SgmlWriter::rewriteEngineer(std::string_view text)
{
    if (!(optionBits() & ParserOptionFlags::RepEngineer)) return false;
    const int at = openOption();
    if (at < 0) return false;
    const EngineerRewrite r = matchEngineerOption(text);
    const std::string para = parser_ ? parser_->currentParagraph() : std::string();
    if (r.kind == EngineerRewrite::NotCandidate) return false;
    if (r.kind == EngineerRewrite::NoMatch) {
        const std::string section = parser_ ? std::string(fieldText(parser_->header().number)) : std::string();
        log("REP_ENGINEER: section " + section + " para " + para + " - could not match option '" + std::string(text) +
            "'");
        return false;
    }
    if (tracking_.departmental()) {
        log("REP_ENGINEER: para " + para + " - replace with TOV Representative");
        event(3, 0, r.replacement);
        return true;
    }
    // The departmental option stands as an option of its own; the public one
    // follows. Elements open inside the option (eng, fr) are closed first
    // and opened again, so the tags stay balanced.
    event(3, 0, r.departmental);
    const std::size_t option = static_cast<std::size_t>(at);
    // Closes from the innermost outwards and stops short of the option: with the option at index 2
    // and four elements open, only index 3 is closed here.
    for (std::size_t i = open_.size(); i-- > option + 1;) event(2, open_[i]->tagNumber(), {});
    const int optionElement = open_[option]->tagNumber();
    event(2, optionElement, {});
    // The new option carries only this attribute, none of the original's.
    const std::string publicMark = " privpub=\"public\"";
    event(1, optionElement, {}, &publicMark);
    // open_ itself stays as it is: the reopened tags stand for the same elements, which
    // writeElement closes later.
    for (std::size_t i = option + 1; i < open_.size(); ++i) {
        const std::string attributes = sgmlAttributes(*open_[i]);
        event(1, open_[i]->tagNumber(), {}, &attributes);
    }
    event(3, 0, r.replacement);
    tracking_.setDepartmental();
    log("REP_ENGINEER: para " + para + " - replace with TOV Representative; add Departmental Representative");
    return true;
}

} // namespace tamrin
