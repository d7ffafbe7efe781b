/*
 * Reads bracketed options, actions and fill-in blanks into the tree and later writes them out, to
 * the layout engine or to the Word callbacks. The public constructors share one that reads
 * nothing, then set the element number and read the children themselves. An action goes on to use
 * its text as the title of the last reference in its paragraph. One routine writes options and
 * actions for both targets, while a blank writes a fixed string and not its children.
 */
#include "master/tree/Options.h"

#include "master/tree/ReferenceTitle.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include "master/tree/EFText.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "sectiontext/util/BlankTrim.h"

namespace tamrin {

namespace {

int ownerDepth(const Para* owner)
{
    return owner ? owner->actionDepth() : 0;
}

// Only ' ' counts as a blank here: "  a   b " becomes "a b", while tabs and line breaks stay.
// Blanks alone give an empty string, which layoutOptions skips.
std::string collapseBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::string out;
    for (const char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out.push_back(c);
    return out;
}

} // namespace

Options::Options(SGMLParser& parser, Tag* parent, bool counted, NoRead) : Tag(parser, parent, counted, Plain{})
{
    // Taken before any child is read, so depth changes made during the reading do not alter it.
    actionDepth_ = ownerDepth(owner_);
}

Options::Options(SGMLParser& parser, int number, Tag* parent) : Options(parser, parent, true, NoRead{})
{
    number_ = number;
    readChildren();
}

Action::Action(SGMLParser& parser, int number, Tag* parent) : Options(parser, parent, true, NoRead{})
{
    number_ = number;
    // Cleared before the children are read, so that a reference pending from earlier text is not
    // titled by this action.
    if (owner_) owner_->setReferencePending(false);
    readChildren();
    captureReferenceTitle();
}

// "<action><sectref .../> - Title</action>": the text after a reference
// recorded inside the action is that reference's title.
void Action::captureReferenceTitle()
{
    if (!owner_ || !children_ || !owner_->referencePending()) return;
    const Text* text = lastText(*this);
    CListRefIDElement& refs = owner_->references();
    if (!text || refs.empty()) return;
    // " - Title" is trimmed to "- Title", loses its hyphen and is trimmed again to "Title".
    std::string_view title = trimBlanks(text->view());
    while (!title.empty() && title.front() == '-') title.remove_prefix(1);
    title = trimBlanks(title);
    // With several references only the last gets the title; the empty() test above keeps size() -
    // 1 from wrapping.
    RefIDElem* ref = refs.at(refs.size() - 1);
    ref->setTitle(codePages().oemToAnsiText(title));
}

Empty::Empty(SGMLParser& parser, int number, Tag* parent) : Options(parser, parent, false, NoRead{})
{
    number_ = number;
    readChildren();
}

void Options::layoutOptions(int language, const OutputCallback* cb, const WordApiCallback* head,
                            const WordApiCallback* body)
{
    // Inside language elements the filter is applied by the caller already;
    // applying it here as well covers options placed elsewhere.
    if (filteredOut(*parser_, *this, ParserRunOptions::SkippedInlineOptions)) return;
    LayoutEngine& engine = parser_->engine();
    // Without cb both head and body must be non-null, since they are dereferenced.
    const auto put = [&](const std::string& text) {
        if (cb) layoutTextPiece(engine, text, *cb);
        else callWordApi(*head, *body, nullptr, text.c_str(), 0);
    };
    put("[");
    if (children_) {
        const std::size_t count = children_->size();
        for (std::size_t k = 0; k < count; ++k) {
            TreeChild& child = (*children_)[k];
            std::string text =
                collapseBlanks(child.isText() ? renderedText(*parser_, *child.text) : laidOutText(*child.tag, language));
            if (text.empty()) continue;
            const bool more = k + 1 < count;
            // \xB6 is dropped where two children meet but kept at the outer ends: "\xB6a\xB6" and
            // "\xB6b\xB6" go out as "\xB6a" and "b\xB6". Empty children still count for the
            // position.
            if (k > 0)
                while (!text.empty() && text.front() == '\xB6') text.erase(text.begin());
            if (more)
                while (!text.empty() && text.back() == '\xB6') text.pop_back();
            if (!text.empty()) put(text);
        }
    }
    put("]");
}

void Empty::outputTo(int, const OutputCallback& cb)
{
    layoutTextPiece(parser_->engine(), "[______]", cb);
}

void Empty::outputToWordApi(int, const WordApiCallback& a, const WordApiCallback& b)
{
    callWordApi(a, b, nullptr, "[______]", 0);
}

} // namespace tamrin
