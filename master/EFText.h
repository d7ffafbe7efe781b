#pragma once
// English and French wording of a paragraph (eng, fr): only the wording of
// the language being laid out is put out, with change marks when the
// paragraph's title carries them.
#include "master/Tag.h"

namespace tamrin {

class EFText : public Tag {
public:
    EFText(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "EFText"; }
    void outputTo(int language, const OutputCallback& cb) override;
};

// True when a private/public filter is set and the element is marked for the
// other audience; counts the skip in the run options.
bool filteredOut(SGMLParser& parser, const Tag& element, int counter);

} // namespace tamrin
