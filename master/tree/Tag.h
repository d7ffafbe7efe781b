#pragma once
// The element tree of a master section. Every element derives from Tag: its
// children (elements and runs of text), its attributes, its element number,
// the paragraph that owns it, its private/public kind and the statistics
// summed up from its descendants. An element is built by its reading
// constructor, which consumes the input up to its end tag.
#include "master/parser/NodePool.h"
#include "master/tree/AttributeList.h"
#include "master/layout/OutputCallback.h"
#include "master/tree/TagStatistics.h"
#include "master/tree/Text.h"
#include "master/layout/WordApiCallback.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class LayoutEngine;
struct LineRecord;
class Para;
class SGMLParser;
class Tag;

// One child: an element or a run of character data.
struct TreeChild {
    std::unique_ptr<Tag> tag;
    std::unique_ptr<Text> text;
    bool isText() const { return text != nullptr; }
};
using BackList = std::vector<TreeChild, NodeAllocator<TreeChild>>;

// The children of an element, held inside it (absent until the first one):
// a list allocated on its own cost one more allocation for every element.
class ChildList {
public:
    explicit operator bool() const { return present_; }
    BackList* get() { return present_ ? &list_ : nullptr; }
    const BackList* get() const { return present_ ? &list_ : nullptr; }
    BackList& operator*() { return list_; }
    const BackList& operator*() const { return list_; }
    BackList* operator->() { return &list_; }
    const BackList* operator->() const { return &list_; }
    BackList& emplace()
    {
        if (!present_) {
            present_ = true;
            list_.reserve(4); // most elements hold a few children: one allocation
        }
        return list_;
    }
    void reset()
    {
        list_ = BackList{};
        present_ = false;
    }

private:
    BackList list_;
    bool present_ = false;
};

class Tag {
public:
    TAMRIN_POOLED_NODE
    struct Plain {}; // selects the constructor that does not read
    // Selects the one that also leaves the pending attributes to the element
    // read next (a wrapper whose attributes are its inner element's).
    struct PassAttributes {};

    // Reads the element whose start tag the parser has just returned.
    Tag(SGMLParser& parser, int number, Tag* parent, bool counted);
    // Builds without reading; the element number is the caller's.
    Tag(SGMLParser& parser, Tag* parent, bool counted, Plain);
    Tag(SGMLParser& parser, Tag* parent, bool counted, PassAttributes);
    virtual ~Tag();
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag&) = delete;

    // Name of the class for traces and dumps.
    virtual std::string_view className() const { return "Tag"; }
    virtual int tagFamily() const { return 1; }
    virtual void outputTo(int language, const OutputCallback& cb);
    virtual void outputToWordApi(int language, const WordApiCallback& a, const WordApiCallback& b);
    // Writes the element and its subtree as trace lines through the layout
    // engine to cb; depth indents the lines (the root is dumped at 0).
    void dump(const OutputCallback& cb, int depth) const;
    // The dotted number of a paragraph; nothing for other elements.
    virtual std::string numberText() const { return {}; }
    // Does a piece of work the reading left to the layout (DeferredMeasures.h).
    virtual void measureDeferred(int /*which*/) {}

    int tagNumber() const { return number_; }
    Para* owner() const { return owner_; }
    int privPub() const { return privPub_; }
    void setPrivPub(int kind) { privPub_ = kind; }
    TagStatistics& statistics() { return stats_; }
    const TagStatistics& statistics() const { return stats_; }
    int markedCount() const { return stats_.privateCount + stats_.publicCount + stats_.unmarkedCount; }
    int standardRefCount() const { return standardRefCount_; }
    int standardRefBalance() const { return standardRefBalance_; }
    int sectionRefCount() const { return sectionRefCount_; }
    unsigned refBalanceTotal() const { return refBalanceTotal_; }
    void clearStatistics() { stats_.clear(); }
    void halveCounts();

    const BackList* children() const { return children_.get(); }
    BackList* children() { return children_.get(); }
    const AttributeList& attributes() const { return attributes_; }
    // The attribute's value (first name match without regard to case);
    // true only when it exists and is not empty.
    bool findAttribute(std::string_view name, std::string& value) const;
    // Replaces attribute i (the renumbering of section references).
    void setAttribute(std::size_t i, const ElementAttribute& a) { attributes_.replace(i, a); }

    // Statistics bookkeeping (see the .cpp).
    void accumulate(TagStatistics& dest, TagStatistics& counter, const Tag& child);
    void addChildStatistics(const Tag& child) { accumulate(stats_, stats_, child); }
    void addStatisticsTo(SectionStatistics& block, const Tag& child);
    static void addBlock(SectionStatistics& target, const SectionStatistics& source);
    // A paragraph's own block; null for other elements.
    virtual const SectionStatistics* statisticsBlock() const { return nullptr; }

    // header element: number and titles (null when not found).
    void decodeHeader(std::unique_ptr<Text>& number, std::unique_ptr<Text>& english, std::unique_ptr<Text>& french);

    // Revision text: the text runs of the element, the last one winning, each
    // cut to the 159 characters of the message buffer it passes through.
    void decodeRevision(std::unique_ptr<Text>& revision) const;

    SGMLParser& parser() const { return *parser_; }

protected:
    void takeAttributes();
    void initPrivPub(bool counted);
    // The kind a PRIVPUB attribute's value names; `kind` when it names none.
    static int privPubOf(std::string_view value, int kind);
    bool flushPendingText();
    // The child factory: builds the element for number n and appends it.
    bool createChild(int n);
    void readChildren();
    // Reads the element's content up to its end tag (master/tree/TagContent.h).
    template <class OnStart>
    bool readTagsToEnd(bool keepText, OnStart&& onStart);
    BackList& ensureChildren();
    void dropEmptyChildren();
    void appendChild(std::unique_ptr<Tag> child);

    SGMLParser* parser_;
    ChildList children_;
    AttributeList attributes_;
    int number_ = 0;
    int standardRefCount_ = 0;
    int standardRefBalance_ = 0;
    Para* owner_ = nullptr;
    int sectionRefCount_ = 0;
    unsigned refBalanceTotal_ = 0;
    int privPub_ = privpub::NotCounted;
    TagStatistics stats_;
};

// Outputs a child: a Text through the engine with the current attribute, an
// element through its own outputTo.
void outputChild(TreeChild& child, int language, const OutputCallback& cb, LayoutEngine& engine);

// Renders an element's (or a text's) output into target as one line of up to
// 640 cells instead of handing it on.
void layoutIntoBuffer(Tag& element, LineRecord& target, int language, const OutputCallback& cb);
void layoutIntoBuffer(SGMLParser& parser, const Text& text, LineRecord& target, const OutputCallback& cb);
// The cells of a rendered record as text.
std::string recordText(const LineRecord& record);
// An element's output laid out on one line of a lent record, as text.
std::string laidOutText(Tag& element, int language);
// The same text; an element whose one child is a short text (a reference's
// number or designation) is read without running the layout, which would
// only drop the text's leading blanks and one soft filler.
std::string renderedText(Tag& element, int language);
// A text laid out alone on one line, as text; a short one is read as it stands.
std::string renderedText(SGMLParser& parser, const Text& text);

// The first run of character data below an element: filter 0 takes a run at
// any level within `depth`, otherwise only a run directly inside an element
// of that number. With takeOut the run is removed from the tree.
std::unique_ptr<Text> collectFirstText(Tag& element, int filter, int depth, bool takeOut);

} // namespace tamrin
