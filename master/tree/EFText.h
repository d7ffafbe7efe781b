#pragma once
// English and French wording of a paragraph (eng, fr): only the wording of
// the language being laid out is put out, with change marks when the
// paragraph's title carries them.
#include "master/tree/Tag.h"

namespace tamrin {

class EFText : public Tag {
public:
    EFText(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "EFText"; }
    void outputTo(int language, const OutputCallback& cb) override { emit(language, &cb, nullptr, nullptr); }
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override
    {
        emit(language, nullptr, &a, &b);
    }

private:
    // Where a section reference's title is looked for: after a reference, then
    // after a lone dash that follows it.
    enum class TitleState { Idle, AfterReference, AfterDash };
    static TitleState captureTitle(Para& p, const Tag& action, TitleState state);

    // One walk for both outputs: laid out through cb, or handed to a / b.
    void emit(int language, const OutputCallback* cb, const WordApiCallback* a, const WordApiCallback* b);
};

// True when a private/public filter is set and the element is marked for the
// other audience; counts the skip in the run options.
bool filteredOut(SGMLParser& parser, const Tag& element, int counter);

} // namespace tamrin
