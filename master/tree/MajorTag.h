#pragma once
// The heads of the units of a master file: divisions, mini-masters,
// mini-specifications and sections. Each holds its ID, number, English and
// French titles and revision status; the unit's content is read by the
// parse driver after the head.
#include "master/tree/SgmlWriter.h"
#include "master/tree/Tag.h"

#include <memory>

namespace tamrin {

class MajorTag : public Tag {
public:
    // Reads the head of the element whose start tag was just returned: its
    // header and revision status; the first other start tag is pushed back.
    MajorTag(SGMLParser& parser, int number);

    int tagFamily() const override { return 4; }

    // The value of the element's first attribute, whatever its name.
    std::string_view id() const { return id_ ? id_->view() : std::string_view(); }
    const Text* number() const { return number_text_.get(); }
    const Text* englishTitle() const { return english_.get(); }
    const Text* frenchTitle() const { return french_.get(); }
    const Text* revision() const { return revision_.get(); }

    // The unit's start tag and head as SGML: ID, number, titles and revision
    // status. With a capitals state the titles may be capitalised.
    void writeHeaderSGML(SgmlWriter& writer, TitleCapitals* state) const;

private:
    std::unique_ptr<Text> id_, number_text_, english_, french_, revision_;
};

class Div : public MajorTag {
public:
    using MajorTag::MajorTag;
    std::string_view className() const override { return "Div"; }
};

class MMast : public MajorTag {
public:
    using MajorTag::MajorTag;
    std::string_view className() const override { return "MMast"; }
};

class MSpec : public MajorTag {
public:
    using MajorTag::MajorTag;
    std::string_view className() const override { return "MSpec"; }
};

class Sect : public MajorTag {
public:
    using MajorTag::MajorTag;
    std::string_view className() const override { return "Sect"; }
    // 2, 3, 4 for sectl2 to sectl4, else 0.
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

private:
    int level_ = 0;
};

// The level of a section element number: sectl2 2, sectl3 3, sectl4 4, else 0.
int sectionLevelOf(int elementNumber);

} // namespace tamrin
