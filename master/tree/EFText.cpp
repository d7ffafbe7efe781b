/*
 * Reads the wording of one language into a list of text runs and child elements, and walks that
 * list again for output. While reading, the constructor tells the owning paragraph which language
 * and action depth apply, since references met inside look there, and follows a small state
 * machine that finds the title of a section reference. emit serves both the line layout and the
 * Word callbacks, and puts out nothing when the element's language is not the one asked for.
 * Output may shorten stored text runs, so the tree is not constant under it.
 */
#include "master/tree/EFText.h"

#include "master/parser/ElementTable.h"
#include "master/tree/Options.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/ReferenceTitle.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/BlankTrim.h"

namespace tamrin {

// A section reference written "<sectref> - <action>Title</action>" (the
// dash between two actions) takes the second action's text as its title.
EFText::TitleState EFText::captureTitle(Para& p, const Tag& action, TitleState state)
{
    // For "<action>1.2</action> - <action>Scope</action>" the first action moves the state to
    // AfterReference, the lone dash to AfterDash, and the second action gives "Scope" to the last
    // reference still without a title.
    if (!p.referencePending() && state == TitleState::AfterDash) {
        const Text* text = lastText(action);
        RefIDElem* ref = text ? lastReferenceWithoutTitle(p) : nullptr;
        if (ref) ref->setTitle(codePages().oemToAnsiText(text->view()));
    }
    // An action with content ends the search; the next test may start a new one at once if this
    // action left a reference pending.
    if (action.children()) state = TitleState::Idle;
    if (p.referencePending() && state == TitleState::Idle && lastReferenceWithoutTitle(p))
        state = TitleState::AfterReference;
    return state;
}

EFText::EFText(SGMLParser& parser, int number, Tag* parent) : Tag(parser, parent, false, Plain{})
{
    number_ = number;
    // An eng/fr element outside any paragraph (a section title) has no owner:
    // there is no reading language or action depth to track then.
    Para* o = owner_;
    if (o) o->setReadingLanguage(number == el::Eng ? 0 : 1);

    bool made = false;
    TitleState title = TitleState::Idle;
    int start = 1;
    int n = 0;
    while (parser.nextTag(start, n)) {
        // Text read before this tag is stored first, so children_ keeps the document order and its
        // last item is the run to test for the dash.
        if (flushPendingText()) {
            made = true;
            if (title == TitleState::AfterReference && trimBlanks(children_->back().text->view()) == "-")
                title = TitleState::AfterDash;
        }
        if (start) {
            ensureChildren();
            if (n == el::Action || n == el::Empty) {
                NestingGuard guard(parser);
                if (guard.ok) {
                    if (o) o->raiseActionDepth();
                    std::unique_ptr<Tag> child;
                    if (n == el::Action) child = std::make_unique<Action>(parser, n, this);
                    else child = std::make_unique<Empty>(parser, n, this);
                    if (n == el::Action) addChildStatistics(*child);
                    // The reference stays valid after the move below, because only the pointer
                    // changes hands and not the element.
                    Tag& made_child = *child;
                    appendChild(std::move(child));
                    if (o) o->lowerActionDepth();
                    made = true;
                    if (o && n == el::Action) title = captureTitle(*o, made_child, title);
                }
            } else {
                if ((n == el::Ins || n == el::Del) && o && o->readingTitle()) {
                    if (n == el::Ins) o->setInsertMarks();
                    else o->setDeleteMarks();
                }
                if (createChild(n)) made = true;
            }
        }
        parser.clearPending();
        if (!start) break;
    }
    // Without content the list is dropped, so the null test at the top of emit also covers empty
    // wording.
    if (!made && !parser.rawText) children_.reset();
    // 2 stands for neither language; references read from here on are not taken as English or
    // French.
    if (o) o->setReadingLanguage(2);
}

bool filteredOut(SGMLParser& parser, const Tag& element, int counter)
{
    ParserRunOptions& run = parser.runOptions();
    const int kind = element.privPub();
    // Filter 0 lets everything through, and so does an element marked neither private nor public.
    // Only a mark that differs from the filter is skipped and counted.
    if (run.filter == 0 || (kind != privpub::Private && kind != privpub::Public) || kind == run.filter) return false;
    ++run.skipped[counter];
    return true;
}

namespace {

// After a reference or an action, a run that starts with blanks before
// punctuation loses the blanks, so "see 1.2 ." reads "see 1.2.".
void dropBlanksBeforePunctuation(Text& text)
{
    const std::string_view v = text.view();
    std::size_t k = 0;
    while (k < v.size() && v[k] == ' ') ++k;
    // A run of blanks only is left alone, as no punctuation follows within it.
    if (k == 0 || k >= v.size()) return;
    const char c = v[k];
    if (c == '.' || c == ',' || c == ';' || c == ':') text.set(std::string(v.substr(k)));
}

} // namespace

void EFText::emit(int language, const OutputCallback* cb, const WordApiCallback* a, const WordApiCallback* b)
{
    if (!children_) return;
    if (!((number_ == el::Eng && language == 0) || (number_ == el::Fr && language == 1))) return;
    LayoutEngine& engine = parser_->engine();
    const Para* o = owner_;
    const bool marks = o && (o->insertMarks() || o->deleteMarks());
    const auto text = [&](std::string_view t) {
        if (cb) layoutTextPiece(engine, t, *cb);
        else callWordApi(*a, *b, nullptr, std::string(t).c_str(), 0);
    };
    const auto element = [&](Tag& t) {
        if (cb) t.outputTo(language, *cb);
        else t.outputToWordApi(language, *a, *b);
    };
    bool afterReference = false;
    for (TreeChild& child : *children_) {
        if (child.isText()) {
            if (afterReference) dropBlanksBeforePunctuation(*child.text);
            afterReference = false;
            text(child.text->view());
            continue;
        }
        Tag& t = *child.tag;
        switch (t.tagNumber()) {
        case el::PARENTrf:
            element(t);
            afterReference = true;
            break;
        case el::Action: case el::Empty:
            if (!filteredOut(*parser_, t, ParserRunOptions::SkippedInlineOptions)) {
                element(t);
                afterReference = true;
            }
            // A skipped option leaves afterReference as it was, so the blanks before a full stop
            // are still dropped when the option stood between it and a reference.
            break;
        case el::Options:
            if (!filteredOut(*parser_, t, ParserRunOptions::SkippedInlineOptions)) element(t);
            afterReference = false;
            break;
        case el::Ins:
            // Inserted text is framed by marks only in the laid-out text.
            if (cb && marks) {
                text("<ins>");
                text("\xB6");
            }
            element(t);
            if (cb && marks) {
                text("\xB6");
                text("</ins>");
            }
            afterReference = false;
            break;
        // Deleted text appears only in the laid-out text of a paragraph with change marks;
        // otherwise, and always for Word, it is left out whole.
        case el::Del:
            if (cb && marks) {
                text("<del>");
                text("\xB6");
                element(t);
                text("\xB6");
                text("</del>");
            }
            afterReference = false;
            break;
        default:
            element(t);
            afterReference = false;
            break;
        }
    }
}

} // namespace tamrin
