/*
 * Builds front or back matter in the constructor by reading children up to the first end tag.
 * Numbers that matterClassOf knows become MatterElement children, and the rest go through
 * createChild. Output takes the plain Tag path.
 */
#include "master/tree/TagTop.h"

#include "master/layout/LayoutEngine.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/TagContent.h"

namespace tamrin {

namespace {
constexpr int kRixdesc = 11;
}

std::string_view matterClassOf(int n)
{
    switch (n) {
    case 6: return "Logo";
    case 7: return "Effdt";
    case 8: return "Pubttl";
    case 9: return "Disclaim";
    case 10: return "Copyrt";
    case kRixdesc: return "Rixdesc";
    case 17: return "Overview";
    case 18: return "Newsltr";
    case 19: return "Glossary";
    case 20: return "Revgrp";
    case 21: case 22: return "LoR";
    default: return {};
    }
}

TagTop::TagTop(SGMLParser& parser, int number) : Tag(parser, nullptr, false, Plain{})
{
    // The base constructor is not given the number, so it is set here before any child is read
    // with this as parent.
    number_ = number;
    readTagsToEnd(true, [&](int n) {
        const std::string_view cls = matterClassOf(n);
        if (cls.empty()) return createChild(n);
        appendChild(std::make_unique<MatterElement>(*parser_, n, this, cls));
        return true;
    });
    // Must wait until reading has ended.
    dropEmptyChildren();
}

void TagTop::outputTo(int language, const OutputCallback& cb)
{
    Tag::outputTo(language, cb);
    parser_->engine().flushLines(cb, 1);
}

void MatterElement::outputTo(int language, const OutputCallback& cb)
{
    // The element stays in the tree; only its output is skipped.
    if (number_ == kRixdesc) return;
    Tag::outputTo(language, cb);
}

} // namespace tamrin
