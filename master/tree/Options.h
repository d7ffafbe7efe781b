#pragma once
// Options of the writer inside paragraph text ([option text]), actions (an
// Options) and fill-in blanks (empty). Each remembers the action depth of
// its paragraph at which it was built.
#include "master/tree/Tag.h"

namespace tamrin {

class Options : public Tag {
public:
    // An options element: read as a plain element, counted.
    Options(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "Options"; }
    void outputTo(int language, const OutputCallback& cb) override { layoutOptions(language, &cb, nullptr, nullptr); }
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override
    {
        layoutOptions(language, nullptr, &a, &b);
    }
    int actionDepth() const { return actionDepth_; }

protected:
    struct NoRead {};
    Options(SGMLParser& parser, Tag* parent, bool counted, NoRead);
    int actionDepth_ = 0;

private:
    // "[", each child's text, "]": laid out through cb, or handed to the
    // head callback (the body callback without one).
    void layoutOptions(int language, const OutputCallback* cb, const WordApiCallback* head,
                       const WordApiCallback* body);
};

class Action : public Options {
public:
    Action(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "Action"; }

private:
    void captureReferenceTitle();
};

class Empty : public Options {
public:
    // A blank to fill in: read as a plain element, not counted.
    Empty(SGMLParser& parser, int number, Tag* parent);
    std::string_view className() const override { return "Empty"; }
    void outputTo(int language, const OutputCallback& cb) override;
    void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b) override;
};

} // namespace tamrin
