/*
 * Builds the element tree by recursive descent and renders it. A reading constructor takes the
 * pending attributes, then readChildren loops over the parser's tags while createChild constructs
 * the children, whose own constructors consume their input. Statistics are summed upwards as
 * children are attached. Output walks the same lists, to the layout engine or to the Word
 * callbacks, and the buffer functions capture that output as one line of text. An absent child
 * list means no content, so code that walks children tests for it first.
 */
#include "master/tree/Tag.h"

#include "master/parser/AsciiCase.h"
#include "master/tree/CalsTable.h"
#include "master/tree/DeferredMeasures.h"
#include "master/parser/ElementTable.h"
#include "master/tree/EFText.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/ListElements.h"
#include "master/tree/Options.h"
#include "master/tree/Para.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/SubSuper.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>

namespace tamrin {

// The order matters: the attributes must be taken before the children are read, since the parser
// has one pending list for them, and owner_ must be set because createChild uses it for the action
// depth.
Tag::Tag(SGMLParser& parser, int number, Tag* parent, bool counted) : parser_(&parser), number_(number)
{
    takeAttributes();
    initPrivPub(counted);
    if (parent) owner_ = parent->owner();
    readChildren();
}

// number_ stays 0 and no child is read here; the caller has to do both.
Tag::Tag(SGMLParser& parser, Tag* parent, bool counted, Plain) : parser_(&parser)
{
    takeAttributes();
    initPrivPub(counted);
    if (parent) owner_ = parent->owner();
}

// attributes_ stays empty in this element, so a later findAttribute on it finds nothing; just the
// kind is derived from the pending list.
Tag::Tag(SGMLParser& parser, Tag* parent, bool counted, PassAttributes) : parser_(&parser)
{
    // The kind is read from the pending attributes, which stay where they are.
    std::string value;
    const bool found = tamrin::findAttribute(parser.pool(), parser.pendingAttributes(), "PRIVPUB", value);
    privPub_ = privPubOf(found ? value : std::string_view(), counted ? privpub::Unmarked : privpub::NotCounted);
    if (parent) owner_ = parent->owner();
}

Tag::~Tag() = default;

void Tag::takeAttributes()
{
    auto& pairs = parser_->pendingAttributes();
    const AttributePool& pool = parser_->pool();
    attributes_.assign(pairs.size(), [&](std::size_t i) {
        return ElementAttribute{pool.name(pairs[i].nameId), pool.value(pairs[i].valueId)};
    });
    // Without this the next element read would take over these attributes as its own.
    pairs.clear();
}

bool Tag::findAttribute(std::string_view name, std::string& value) const
{
    value.clear();
    for (const ElementAttribute& a : attributes_) {
        if (!equalsNoCase(a.name, name)) continue;
        value = a.value;
        // The first match ends the search even when its value is empty, so a later duplicate with
        // a value is not considered. On false, value is empty.
        return !value.empty();
    }
    return false;
}

void Tag::initPrivPub(bool counted)
{
    sectionRefCount_ = 0;
    standardRefBalance_ = 0;
    standardRefCount_ = 0;
    // This is the fallback kind. A PRIVPUB of "private" or "public" overrides it even for an
    // element built as not counted, which accumulate then counts; another value leaves the
    // fallback in place.
    privPub_ = counted ? privpub::Unmarked : privpub::NotCounted;
    // The first PRIVPUB attribute decides, as findAttribute reads it.
    for (const ElementAttribute& a : attributes_) {
        if (!equalsNoCase(a.name, "PRIVPUB")) continue;
        privPub_ = privPubOf(a.value, privPub_);
        break;
    }
}

int Tag::privPubOf(std::string_view value, int kind)
{
    if (equalsNoCase(value, "private")) return privpub::Private;
    if (equalsNoCase(value, "public")) return privpub::Public;
    return kind;
}

// Integer halves: a count of 3 becomes 1. The reference counts are left as they are.
void Tag::halveCounts()
{
    stats_.privateCount /= 2;
    stats_.publicCount /= 2;
    stats_.unmarkedCount /= 2;
}

BackList& Tag::ensureChildren()
{
    return children_.emplace();
}

// Restores the rule that an element without content has no list, for callers that ran
// ensureChildren and then added nothing.
void Tag::dropEmptyChildren()
{
    if (children_ && children_->empty()) children_.reset();
}

void Tag::appendChild(std::unique_ptr<Tag> child)
{
    ensureChildren().push_back(TreeChild{std::move(child), nullptr});
}

// The parser gathers character data until a tag arrives. The Text is built before the buffer is
// cleared, and the result tells the caller whether a child was added.
bool Tag::flushPendingText()
{
    std::string& text = parser_->pendingText();
    if (text.empty()) return false;
    ensureChildren().push_back(TreeChild{nullptr, std::make_unique<Text>(std::string_view(text))});
    text.clear();
    return true;
}

void Tag::readChildren()
{
    bool made = false;
    int start = 1;
    int n = 0;
    while (parser_->nextTag(start, n)) {
        // The text stood before this tag, so it has to go in before the child is created;
        // otherwise the children would lose their document order.
        if (flushPendingText()) made = true;
        if (start) {
            ensureChildren();
            // The child's constructor reads through its own end tag, so the next tag seen by this
            // loop belongs to this element again.
            if (createChild(n)) made = true;
        }
        parser_->clearPending();
        // The first end tag ends the element, whichever element it names.
        if (!start) break;
    }
    // The list may have been made for a child that was then not kept; dropping it makes children()
    // null for an element without content.
    if (!made) children_.reset();
}


// Returns true when a child was appended. Statistics are added after construction, because the
// child's totals are complete only once its content has been read, and before the append, which
// moves the pointer away.
bool Tag::createChild(int n)
{
    NestingGuard guard(*parser_);
    if (!guard.ok) return false;
    Para* o = owner_;
    // Elements above paragraphs have no owner: the action depth then stays 0.
    const auto raise = [o] { if (o) o->raiseActionDepth(); };
    const auto lower = [o] { if (o) o->lowerActionDepth(); };
    std::unique_ptr<Tag> child;
    switch (n) {
    case el::OL: case el::UOL: case el::SL: case el::NL:
        child = std::make_unique<Ulst>(*parser_, n, this);
        break;
    case el::DL: case el::Revlist: case el::Orglist: case el::Reflist: case el::Footlist: case el::Syml: case el::Varl:
        child = std::make_unique<Dlst>(*parser_, n, this);
        break;
    case el::Sectref: case el::Termref: case el::Standref: case el::PARENTrf:
        child = std::make_unique<Refph>(*parser_, n, this);
        break;
    case el::Eng: case el::Fr: {
        auto ef = std::make_unique<EFText>(*parser_, n, this);
        // The constructor has already consumed the input, so an empty language element vanishes
        // from the tree and from the statistics without disturbing the reading position.
        if (!ef->children()) return false;
        child = std::move(ef);
        break;
    }
    case el::Sup: case el::Sub:
        child = std::make_unique<SubSuper>(*parser_, n, this);
        break;
    case el::Frac:
        child = std::make_unique<Fraction>(*parser_, n, this);
        break;
    case el::Action: case el::Empty: case el::Options: {
        // Raised before construction because the content is read inside the constructor: elements
        // nested there must already see the greater depth. It is lowered again once the child is
        // attached.
        raise();
        if (n == el::Action) child = std::make_unique<Action>(*parser_, n, this);
        else if (n == el::Empty) child = std::make_unique<Empty>(*parser_, n, this);
        else child = std::make_unique<Options>(*parser_, n, this);
        addChildStatistics(*child);
        appendChild(std::move(child));
        lower();
        return true;
    }
    case el::Graphic:
        child = std::make_unique<Graphic>(*parser_, n, this);
        break;
    // TERM reads as `term` (53) because the two names coincide once
    // upper-cased; both build the emphasised term.
    case el::Term: case el::TERM:
        child = std::make_unique<Term>(*parser_, n, this);
        break;
    case el::Pispec:
        child = std::make_unique<ProcInst>(*parser_, n, this);
        break;
    case el::Table:
        child = makeTable(*parser_, n, owner());
        break;
    default:
        // Any other number becomes a plain element that still reads its content; it is built as
        // not counted, so its own mark counts only if PRIVPUB names a kind.
        child = std::make_unique<Tag>(*parser_, n, this, false);
        break;
    }
    addChildStatistics(*child);
    appendChild(std::move(child));
    return true;
}

// The child's descendants are summed into dest, while its own mark goes to counter. Both are the
// same record for addChildStatistics; addStatisticsTo separates them. The reference balance goes
// to this element's own total, whatever dest is.
void Tag::accumulate(TagStatistics& dest, TagStatistics& counter, const Tag& child)
{
    const TagStatistics& s = child.statistics();
    dest.privateCount += s.privateCount;
    dest.publicCount += s.publicCount;
    dest.unmarkedCount += s.unmarkedCount;
    dest.standardRefs += s.standardRefs;
    dest.sectionRefs += s.sectionRefs;
    refBalanceTotal_ = (refBalanceTotal_ + child.refBalanceTotal()) & 0xFFFF;
    dest.standardRefs += child.standardRefCount();
    dest.sectionRefs = (dest.sectionRefs + (child.sectionRefCount() & 0xFFFF));
    // The balance is kept modulo 65536, so negative values wrap: a total of 0 plus -1 gives
    // 0xFFFF, and a later +1 brings it back to 0.
    refBalanceTotal_ = (refBalanceTotal_ + static_cast<unsigned>(child.standardRefBalance())) & 0xFFFF;
    switch (child.privPub()) {
    case privpub::Private: ++counter.privateCount; break;
    case privpub::Public: ++counter.publicCount; break;
    case privpub::Unmarked: ++counter.unmarkedCount; break;
    default: break;
    }
}

void Tag::addBlock(SectionStatistics& target, const SectionStatistics& source)
{
    for (int k = 0; k < SectionStatistics::KindCount; ++k) {
        TagStatistics& t = target.records[static_cast<std::size_t>(k)];
        const TagStatistics& s = source.records[static_cast<std::size_t>(k)];
        // Marks of the Tables record are not carried over, but its reference counts are.
        if (k != SectionStatistics::Tables) {
            t.privateCount += s.privateCount;
            t.publicCount += s.publicCount;
            t.unmarkedCount += s.unmarkedCount;
        }
        t.standardRefs += s.standardRefs;
        t.sectionRefs += s.sectionRefs;
    }
}

void Tag::addStatisticsTo(SectionStatistics& block, const Tag& child)
{
    // A child's own block is merged before the range test, so elements from General to Executio
    // still pass on what they gathered, though not their own mark. The range tests here depend on
    // the numeric order of the element constants.
    if (const SectionStatistics* own = child.statisticsBlock()) addBlock(block, *own);
    const int n = child.tagNumber();
    if (n >= el::General && n <= el::Executio) return;
    SectionStatistics::Kind kind = SectionStatistics::AllElements;
    if (n == el::Para) kind = SectionStatistics::Paragraphs;
    else if (n == el::SubPara) kind = SectionStatistics::SubParagraphs;
    else if (n >= el::SpecNote && n <= el::Infosht) kind = SectionStatistics::SpecNotes;
    else if (n == el::TextEl) kind = SectionStatistics::TextElements;
    else if (n == el::Table) kind = SectionStatistics::Tables;
    // For a private paragraph whose descendants hold 2 private and 1 public marks, AllElements
    // gains 2 and 1, and Paragraphs gains 1 private.
    accumulate(block[SectionStatistics::AllElements], block[kind], child);
}

void outputChild(TreeChild& child, int language, const OutputCallback& cb, LayoutEngine& engine)
{
    if (child.isText())
        layoutTextPiece(engine, child.text->view(), cb);
    else if (child.tag)
        child.tag->outputTo(language, cb);
}

void Tag::outputTo(int language, const OutputCallback& cb)
{
    if (!children_) return;
    LayoutEngine& engine = parser_->engine();
    for (TreeChild& child : *children_) {
        outputChild(child, language, cb, engine);
        // A text element ends its paragraph: the next text starts a new one.
        if (child.tag && child.tag->tagNumber() == el::TextEl) engine.closeParagraph(cb);
    }
}

void Tag::outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b)
{
    if (!children_) return;
    for (TreeChild& child : *children_) {
        if (child.isText()) {
            callWordApi(a, b, nullptr, child.text->get(), 0);
        } else if (child.tag) {
            child.tag->outputToWordApi(language, a, b);
            // A call with no text and a final 1 marks the end of a text element, where outputTo
            // closes the paragraph.
            if (child.tag->tagNumber() == el::TextEl) callWordApi(a, b, nullptr, nullptr, 1);
        }
    }
}

namespace {

// Whether laying the element out needs work its reading left to the layout
// (DeferredMeasures.h): a table entry's widths or a paragraph's titles.
bool holdsDeferredWork(const Tag& e)
{
    // A hit ends the search at once, without looking at the element's own children; classes
    // derived from these two match as well.
    if (dynamic_cast<const TEntry*>(&e) || dynamic_cast<const Para*>(&e)) return true;
    if (const BackList* c = e.children())
        for (const TreeChild& child : *c)
            if (child.tag && holdsDeferredWork(*child.tag)) return true;
    return false;
}

} // namespace

void layoutIntoBuffer(Tag& element, LineRecord& target, int language, const OutputCallback& cb)
{
    // Laid out while it is read (a reference's text, a table's title): what
    // was left to the layout below it is needed now.
    if (DeferredMeasures* later = measuresDeferredHere(); later && later->pending() && holdsDeferredWork(element))
        later->runAll();
    // The engine runs the lambda with target as its destination, so the element's ordinary
    // outputTo serves for both normal and captured output.
    element.parser().engine().layoutIntoBuffer(target, cb, [&] { element.outputTo(language, cb); });
}

void layoutIntoBuffer(SGMLParser& parser, const Text& text, LineRecord& target, const OutputCallback& cb)
{
    LayoutEngine& engine = parser.engine();
    engine.layoutIntoBuffer(target, cb, [&] { layoutTextPiece(engine, text.view(), cb); });
}

std::string recordText(const LineRecord& record)
{
    // The count is forced into the range from 0 to the capacity, so a negative count gives an
    // empty string and an excessive one cannot read past the cells.
    const int n = std::max(std::min(record.count, record.capacity()), 0);
    std::string s(static_cast<std::size_t>(n), '\0');
    copyCellChars(s.data(), record.cells.data(), n);
    return s;
}

std::string laidOutText(Tag& element, int language)
{
    BorrowedRecord scratch(element.parser().engine());
    layoutIntoBuffer(element, scratch.record(), language, headerOnlyCallback);
    // recordText copies the characters into its own string, so the result outlives the lent
    // record.
    return recordText(scratch.record());
}

namespace {

// Far shorter than the 640-cell record less any right indent: it fits on one line.
constexpr std::size_t kOneLine = 400;

// A short text laid out in advance only loses its leading blanks and one soft
// filler after them, as long as laying it out would not first put out a
// pending paragraph start or overflow the paragraph stack.
bool readsAsItsLayout(const LayoutEngine& engine, std::string_view text)
{
    return text.size() <= kOneLine && engine.advanceLayoutLeavesEngineAlone();
}

std::string shortTextAsLaidOut(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || static_cast<unsigned char>(v.front()) == 0xFA)) v.remove_prefix(1);
    // Only one filler goes, and blanks behind it stay: two blanks, a filler, a blank and "12"
    // become a blank and "12". Trailing blanks also remain.
    if (!v.empty() && static_cast<unsigned char>(v.front()) == LayoutEngine::kSoftFiller) v.remove_prefix(1);
    return std::string(v);
}

} // namespace

std::string renderedText(Tag& element, int language)
{
    const BackList* c = element.children();
    // The shortcut needs exactly one child, and that a text. It reads the text directly and does
    // not call outputTo, so an override that changes the text has no effect on this path.
    if (!c || c->size() != 1 || !c->front().isText() ||
        !readsAsItsLayout(element.parser().engine(), c->front().text->view()))
        return laidOutText(element, language);
    return shortTextAsLaidOut(c->front().text->view());
}

std::string renderedText(SGMLParser& parser, const Text& text)
{
    if (readsAsItsLayout(parser.engine(), text.view())) return shortTextAsLaidOut(text.view());
    BorrowedRecord scratch(parser.engine());
    layoutIntoBuffer(parser, text, scratch.record(), headerOnlyCallback);
    return recordText(scratch.record());
}

namespace {

// Searches depth first in document order. container is the number of the element whose children
// are being scanned, which filter is compared with; at depth 0 child elements are not entered.
bool collect(Tag& e, int filter, int depth, int container, bool takeOut, std::unique_ptr<Text>& found)
{
    BackList* list = e.children();
    if (!list || depth < 0) return false;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->isText()) {
            if (filter != 0 && filter != container) continue;
            found = std::make_unique<Text>(it->text->view());
            // The text was copied first, and the search returns right after the erase, so the
            // invalidated iterator is not used again.
            if (takeOut) list->erase(it);
            return true;
        }
        if (depth > 0 && it->tag && collect(*it->tag, filter, depth - 1, it->tag->tagNumber(), takeOut, found))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<Text> collectFirstText(Tag& element, int filter, int depth, bool takeOut)
{
    std::unique_ptr<Text> found;
    collect(element, filter, depth, element.tagNumber(), takeOut, found);
    // The result is never null: callers such as mappedText and decodeHeader call view() on it
    // unchecked and test for empty text instead.
    if (!found) found = std::make_unique<Text>("");
    return found;
}

namespace {

std::string removeAll(std::string s, char c)
{
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

} // namespace

// The three pointers are changed only when something is found, so the caller's earlier values
// survive a header without that part. With repeated number or title elements the last usable one
// wins.
void Tag::decodeHeader(std::unique_ptr<Text>& number, std::unique_ptr<Text>& english, std::unique_ptr<Text>& french)
{
    if (!children_) return;
    BorrowedRecord borrowed(parser_->engine());
    LineRecord& work = borrowed.record();
    for (TreeChild& child : *children_) {
        if (child.isText()) {
            parser_->log().traceLine("   NOTE: Text in header: '" + std::string(child.text->view()) + "'");
            continue;
        }
        Tag& t = *child.tag;
        if (t.tagNumber() == el::No) {
            // This removes the run from the tree, so a second decoding of the same header no
            // longer finds that run.
            std::unique_ptr<Text> run = collectFirstText(t, 0, 0, true);
            if (!run->view().empty())
                number = std::make_unique<Text>(
                    removeAll(removeAll(std::string(run->view()), '\xB0'), '\xB6'));
        } else if (t.tagNumber() == el::Title) {
            // The same title is laid out once per language, 0 for English and 1 for French; a
            // language that yields no cells leaves its pointer alone.
            for (int language = 0; language < 2; ++language) {
                layoutIntoBuffer(t, work, language, headerOnlyCallback);
                if (work.count < 1) continue;
                auto text = std::make_unique<Text>(std::string(trimBlanks(recordText(work))));
                (language == 0 ? english : french) = std::move(text);
            }
        }
    }
}

void Tag::decodeRevision(std::unique_ptr<Text>& revision) const
{
    if (!children_) return;
    for (const TreeChild& child : *children_)
        if (child.isText()) revision = std::make_unique<Text>(child.text->view().substr(0, 159));
}

} // namespace tamrin
