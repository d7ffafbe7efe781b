#pragma once
// Lists (ordered, unordered, simple, numbered; definition-style lists),
// terms, fractions, references, processing instructions and graphics, and
// the marker paragraphs that frame lists in the laid-out text.
#include "master/tree/Tag.h"

namespace tamrin {

enum class BlockKind { List = 0, Table = 1, Form = 2 };

// Writes "$LIST %d" (start) or "$LISTEND %d" (end) as a paragraph of its own,
// the number being the nesting depth of block markers.
void writeBlockMarker(SGMLParser& parser, bool start, BlockKind kind, const OutputCallback& cb);

class Ulst : public Tag {
public:
    Ulst(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "Ulst"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

class Dlst : public Tag {
public:
    Dlst(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "Dlst"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

// TERM: its text emphasised.
class Term : public Tag {
public:
    Term(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "Term"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

class Fraction : public Tag {
public:
    Fraction(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "Fraction"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

// A reference (sectref, termref, standref, PARENTrf): always element number
// 52 itself, owning one plain element with the real number, the
// reference's attributes and its content.
class Refph : public Tag {
public:
    Refph(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "Refph"; }
    void outputTo(int language, const OutputCallback& cb) override { emit(language, &cb, nullptr, nullptr); }
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override
    {
        emit(language, nullptr, &a, &b);
    }
    Tag* inner() const;

private:
    void emit(int language, const OutputCallback* cb, const WordApiCallback* head, const WordApiCallback* body);
    // Files what the reference cites with its paragraph while it is read.
    void captureSectionReference(Para& p, Tag& t);
    void captureStandard(Para& p, Tag& t);
};

class ProcInst : public Tag {
public:
    ProcInst(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "ProcInst"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

class Graphic : public Tag {
public:
    Graphic(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "Graphic"; }
};

} // namespace tamrin
