#pragma once
// Superscript and subscript runs (sup, sub), put out as the program's raised
// and lowered character codes joined to the preceding word.
#include "master/tree/Tag.h"

namespace tamrin {

class SubSuper : public Tag {
public:
    SubSuper(SGMLParser& parser, int number, Tag* parent) : Tag(parser, number, parent, false) {}
    std::string_view className() const override { return "SubSuper"; }
    void outputTo(int language, const OutputCallback& cb) override;
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
    // The mapped text (soft filler first), or empty when there is no text.
    std::string mappedText();
};

} // namespace tamrin
