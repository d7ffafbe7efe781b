#pragma once
// Writes an element tree back as SGML: start tags with their attributes, the
// text with its bytes as entity references, and end tags (none for elements
// written without one). Paragraph titles are written back in front of the
// content; a table's title and its column and span specifications go back
// where the table model wants them. With a parser, its option bits switch
// the option rewrite rules on and its run log receives their messages.
#include "master/tree/OptionRewrite.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class Para;
class SGMLParser;
class Tag;

// Title capitals of a rewrite run: with mode 0 or 1 section titles, with
// mode 0 or 2 paragraph titles, are written in capitals (change-mark tags
// kept in lower case); the reports tell whether the last English and French
// title was changed.
struct TitleCapitals {
    int mode = 0;
    int englishReport = 0;
    int frenchReport = 0;
};

// The title as written under a capitals state: in capitals when it is not
// already; report 1 when it was changed.
std::string capitalTitle(std::string_view title, int& report);

class SgmlWriter {
public:
    SgmlWriter() = default;
    explicit SgmlWriter(SGMLParser& parser) : parser_(&parser) {}

    // kind 1 start tag, 2 end tag, 3 text, 0 a break after a text element.
    void event(int kind, int element, std::string_view text, const std::string* attributes = nullptr);
    void writeElement(const Tag& element);
    // The element's children only (no start or end tag of its own).
    void writeContent(const Tag& element);
    const std::string& text() const { return out_; }
    // Capitals of paragraph titles (mode 0 or 2); null: titles as read.
    void setTitleCapitals(TitleCapitals* state) { capitals_ = state; }
    // Text whose change-mark tags ("<ins>", "</del>", ...) are written as tags.
    void writeMarkedText(std::string_view text);

private:
    int optionBits() const;
    // A paragraph's titles in capitals, as title, eng and fr elements.
    void writeCapitalTitles(const Para& para);
    void writeText(std::string_view text);
    // CLEAN_OPTION: true when the empty option was written as a soft filler.
    bool cleanEmptyOption(const Tag& empty);
    // REP_ENGINEER: true when the rule wrote the text.
    bool rewriteEngineer(std::string_view text);
    // The innermost open action or options element (index into open_), -1 none.
    int openOption() const;
    void log(const std::string& line) const;

    std::string out_;
    bool afterText_ = false;
    SGMLParser* parser_ = nullptr;
    std::vector<const Tag*> open_; // elements being written, outermost first
    OptionTracking tracking_;
    TitleCapitals* capitals_ = nullptr;
};

// The tag name the writer gives an element number; empty: not written.
std::string sgmlTagName(int element);

// Text as it stands inside SGML: markup characters and bytes with an entity
// row as references.
std::string sgmlEscaped(std::string_view text);

// An element's attributes as start-tag text: " name=\"value\"" each; with
// bareNames an attribute without value is written as its name alone.
std::string sgmlAttributes(const Tag& element, bool bareNames = true);

} // namespace tamrin
