#pragma once
// The master parser: turns the tag reader's tokens into element events (start
// or end tag as an element number, with the preceding text gathered, entities
// expanded, and the tag's attributes interned). One parser is one context: it
// owns every work area the element tree and the layout engine share (text
// accumulator, attribute pools, layout state, list counters, run options), so
// two conversions never share state.
#include "master/parser/AttributePool.h"
#include "master/layout/LayoutEngine.h"
#include "master/layout/ParserLog.h"
#include "master/parser/SRSummary.h"
#include "master/parser/SectionHeaderFields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class TagChart;
class TagServr;

// What laying a tree out uses and changes: the log its messages go to, the
// layout engine, the nested ordered lists and open block markers, and the
// number of the paragraph being built or put out (at most 30 characters).
// A parser has its own; a run that lays trees out on another thread than
// the one reading them gives that thread one of its own (LayoutSideScope).
struct LayoutSide {
    LayoutSide() : engine(log) {}
    LayoutSide(const LayoutSide&) = delete;
    LayoutSide& operator=(const LayoutSide&) = delete;
    ParserLog log;
    LayoutEngine engine;
    int listIndent = 0;
    int blockDepth = 0;
    std::string currentParagraph;
};

namespace parserside {
// The layout side the calling thread uses in place of a parser's own, for
// that parser only; none on most threads.
struct Override {
    const void* parser = nullptr;
    LayoutSide* side = nullptr;
};
inline constinit thread_local Override threadOverride{};
} // namespace parserside

class SGMLParser {
public:
    SGMLParser();
    ~SGMLParser();
    SGMLParser(const SGMLParser&) = delete;
    SGMLParser& operator=(const SGMLParser&) = delete;

    // Inputs. Both clear the header fields (the issue date too, so a header
    // pass over a section without approval date leaves no stale date), the
    // statistics and the run state.
    void openFile(const std::string& path);
    void setInputBuffer(const char* data, std::size_t length);
    bool fileMode() const { return fileMode_; }
    bool bufferMode() const { return bufferMode_; }
    // The length of the attached buffer (buffer mode).
    std::size_t bufferLength() const { return bufferLength_; }

    // Header-only passes: fill header() from the first section of the input.
    // They build elements, so master/tree/SectionHeaderPass.cpp defines them.
    void readFileHeader(long offset);
    void readBufferHeader();

    // Clears the run state: layout engine, accumulator, tag state.
    void reset();
    // Starts reading the attached input (after reset). False when there is
    // none or it cannot be opened.
    bool startInput();
    void closeInputs();

    // The next tag: 1 with a tag (start = 1 for a start tag), 0 at the end.
    int nextTag(int& start, int& number);
    void ungetTag() { pushedBack_ = true; }
    bool tagPushedBack() const { return pushedBack_; }
    // Empties the accumulated text and attributes unless a tag is pushed back.
    void clearPending();

    // Work areas.
    std::string& pendingText() { return text_; }
    std::vector<AttributePair>& pendingAttributes() { return pairs_; }
    AttributePool& pool() { return pool_; }
    LayoutEngine& engine() { return side().engine; }
    ParserLog& log() { return side().log; }
    const ParserLog& log() const { return const_cast<SGMLParser*>(this)->side().log; }
    ParserRunOptions& runOptions() { return runOptions_; }
    SectionHeaderFields& header() { return header_; }
    // What the sections converted since the input was attached cite: standards,
    // and section references in English and in French text.
    SRSummary& standardsSummary() { return summaries_[0]; }
    SRSummary& referenceSummary(int language) { return summaries_[language == 1 ? 2 : 1]; }
    TagServr& reader() { return *reader_; }
    // Optional run log: a list of lines the caller reads after a run (the
    // section banners of the driver, the messages of the option rewrites).
    // Null: nothing is logged. The caller owns the list.
    void setRunLog(std::vector<std::string>* log) { runLog_ = log; }
    std::vector<std::string>* runLog() const { return runLog_; }
    // Optional chart of the tags read (traced runs); null: none is kept.
    void setTagChart(TagChart* chart) { tagChart_ = chart; }
    // The master file of file mode (empty in buffer mode).
    const std::string& filePath() const { return filePath_; }
    // ParserOptionFlags bits; the SGML writer reads them.
    void setOptionFlags(int flags) { optionFlags_ = flags; }
    int optionFlags() const { return optionFlags_; }

    // Nested ordered lists and open block markers of the current run.
    int& listIndent() { return side().listIndent; }
    int& blockDepth() { return side().blockDepth; }
    // Elements being built inside each other. Beyond the limit a start tag
    // makes no element (its text stays with the enclosing one), so hostile
    // nesting cannot exhaust the stack.
    static constexpr int kMaxNesting = 200;
    int nesting = 0;
    // When set, pending text is kept without entity expansion.
    bool rawText = false;
    // Number of the paragraph being built or put out (at most 30 characters).
    std::string& currentParagraph() { return side().currentParagraph; }
    void setCurrentParagraph(std::string_view number) { currentParagraph().assign(number.substr(0, 30)); }

    // The layout side of the calling thread: the parser's own unless a
    // LayoutSideScope on this thread lent it another.
    LayoutSide& side()
    {
        const parserside::Override& o = parserside::threadOverride;
        if (o.parser == this) [[unlikely]]
            return *o.side;
        return side_;
    }

private:
    void clearInputFields();
    void readSectionHeader();

    // The parser's own layout side; its log also takes the reading's messages.
    LayoutSide side_;
    std::unique_ptr<TagServr> reader_;
    AttributePool pool_{&side_.log};
    ParserRunOptions runOptions_;
    SectionHeaderFields header_;
    SRSummary summaries_[3];
    std::vector<std::string>* runLog_ = nullptr;
    TagChart* tagChart_ = nullptr;
    int optionFlags_ = 0;

    std::string text_;
    std::vector<AttributePair> pairs_;

    std::string filePath_;
    const char* buffer_ = nullptr;
    std::size_t bufferLength_ = 0;
    bool fileMode_ = false;
    bool bufferMode_ = false;

    bool pushedBack_ = false;
    int lastStart_ = 0;
    int lastNumber_ = 0;
    int emptyPending_ = -1;   // number of an empty element whose end tag is due
    bool afterMadeUpEnd_ = false;
    std::string emptyName_;
};

// Lends the calling thread another layout side for one parser while it
// lives: the thread that lays out trees another thread reads.
class LayoutSideScope {
public:
    LayoutSideScope(const SGMLParser& parser, LayoutSide& side)
        : saved_(parserside::threadOverride)
    {
        parserside::threadOverride = {&parser, &side};
    }
    ~LayoutSideScope() { parserside::threadOverride = saved_; }
    LayoutSideScope(const LayoutSideScope&) = delete;
    LayoutSideScope& operator=(const LayoutSideScope&) = delete;

private:
    parserside::Override saved_;
};

// Counts one level of element nesting for the parser's limit; `ok` is false
// (and a warning written) when the limit is reached.
struct NestingGuard {
    SGMLParser& parser;
    bool ok;
    explicit NestingGuard(SGMLParser& p);
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

} // namespace tamrin
