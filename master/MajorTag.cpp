/*
 * Reads the head of a sectioning element: the id comes from the first attribute, then header and
 * revision elements are consumed until a different start tag, which is handed back, or an end tag.
 */
#include "master/MajorTag.h"

#include "master/ElementTable.h"
#include "master/SGMLParser.h"

namespace tamrin {

namespace {
constexpr int kRevstatu = 29;
}

int sectionLevelOf(int n)
{
    // Sectl2 gives 2 and the numbers after it count on from there up to Sectl4; other elements
    // give 0.
    return n >= el::Sectl2 && n <= el::Sectl4 ? n - el::Sectl2 + 2 : 0;
}

MajorTag::MajorTag(SGMLParser& parser, int number) : Tag(parser, nullptr, false, Plain{})
{
    number_ = number;
    if (!attributes_.empty()) id_ = std::make_unique<Text>(std::string_view(attributes_.front().value));
    int start = 1;
    int n = 0;
    while (parser_->nextTag(start, n)) {
        if (start && (n == el::Header || n == kRevstatu)) {
            flushPendingText();
            NestingGuard guard(*parser_);
            if (guard.ok) {
                Tag head(*parser_, n, nullptr, false);
                if (n == el::Header)
                    head.decodeHeader(number_text_, english_, french_);
                else
                    head.decodeRevision(revision_);
            }
        } else if (start) {
            // This tag opens content the caller still has to read, so it goes back, and the break
            // skips clearPending.
            parser_->ungetTag();
            break;
        }
        parser_->clearPending();
        if (!start) break;
    }
}

} // namespace tamrin
