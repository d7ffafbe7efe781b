#pragma once
// Front matter (front) and back matter (bm) of a master: a root that reads
// its children itself, each child of its own class (logo, effective date,
// publication title, disclaimer, copyright, descriptions, overview,
// newsletter, glossary, revision group, lists of references). The content is
// laid out like plain elements; the Rixdesc description puts out nothing.
#include "master/tree/Tag.h"

namespace tamrin {

class TagTop : public Tag {
public:
    TagTop(SGMLParser& parser, int number);
    std::string_view className() const override { return "TagTop"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

// A child of front or back matter; its class name comes from its element.
class MatterElement : public Tag {
public:
    MatterElement(SGMLParser& parser, int number, Tag* parent, std::string_view className)
        : Tag(parser, number, parent, false), className_(className) {}
    std::string_view className() const override { return className_; }
    void outputTo(int language, const OutputCallback& cb) override;

private:
    std::string_view className_;
};

// The class of a front- or back-matter child element, empty for others.
std::string_view matterClassOf(int elementNumber);

} // namespace tamrin
