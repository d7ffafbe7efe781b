/*
 * Reads the head of a master-file unit from the parser's tag stream into text fields, and writes
 * those fields back as SGML events. The constructor consumes tags until one does not belong to the
 * head, leaving the content for the next reader. The writer emits the fields in a fixed order,
 * whatever order they were read in.
 */
#include "master/tree/MajorTag.h"

#include "master/parser/ElementTable.h"
#include "master/parser/SGMLParser.h"

namespace tamrin {

namespace {
constexpr int kRevstatu = 29;
}

int sectionLevelOf(int n)
{
    // Relies on the three element numbers being consecutive: one past Sectl2 gives 1 + 2 = 3.
    return n >= el::Sectl2 && n <= el::Sectl4 ? n - el::Sectl2 + 2 : 0;
}

MajorTag::MajorTag(SGMLParser& parser, int number) : Tag(parser, nullptr, false, Plain{})
{
    number_ = number;
    // Without attributes id_ stays null and id() returns an empty view.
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
            parser_->ungetTag();
            break;
        }
        parser_->clearPending();
        if (!start) {
            // A unit with a head only: its end tag is the driver's to see, so
            // a writer closes the unit it opened.
            if (n == number_) parser_->ungetTag();
            break;
        }
    }
}

void MajorTag::writeHeaderSGML(SgmlWriter& w, TitleCapitals* state) const
{
    // The first attribute is the ID whatever its name; the others follow as read.
    std::string attributes = " ID=\"" + sgmlEscaped(id()) + "\"";
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
        attributes += " " + std::string(attributes_[i].name);
        if (!attributes_[i].value.empty()) attributes += "=\"" + sgmlEscaped(attributes_[i].value) + "\"";
    }
    // The ID string is built even for an element without attributes, but is not passed then, so no
    // empty ID appears. The unit's element stays open here; closing it is left to the caller.
    w.event(1, number_, {}, attributes_.empty() ? nullptr : &attributes);
    w.event(1, el::Header, {});
    w.event(1, el::No, {});
    if (const Text* n = number()) w.event(3, 0, n->view());
    w.event(2, el::No, {});
    w.event(1, el::Title, {});
    for (int language = 0; language < 2; ++language) {
        const int element = language == 0 ? el::Eng : el::Fr;
        w.event(1, element, {});
        // A missing title still leaves its empty language element, whereas a missing revision
        // status writes nothing at all.
        if (const Text* title = language == 0 ? englishTitle() : frenchTitle()) {
            if (state && (state->mode == 0 || state->mode == 1))
                w.event(3, 0, capitalTitle(title->view(), language == 0 ? state->englishReport : state->frenchReport));
            else
                w.event(3, 0, title->view());
        }
        w.event(2, element, {});
    }
    w.event(2, el::Title, {});
    w.event(2, el::Header, {});
    // The revision status goes back too, so a rewritten master keeps it.
    if (const Text* r = revision()) {
        w.event(1, kRevstatu, {});
        w.event(3, 0, r->view());
        w.event(2, kRevstatu, {});
    }
}

} // namespace tamrin
