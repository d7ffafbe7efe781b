#pragma once
// The SGML tag reader under the master parser: reads a master section from a
// file or a memory buffer and hands back one token at a time (start tag, end
// tag or comment) with the text that stood in front of it. Declared external
// entities are read in place (up to three inputs deep), the internal subset of
// "!DOCTYPE" is read, and standard designations in running text are wrapped
// in "<standref idref=ORG>" ... "</standref>" on the way.
#include <array>
#include <cstddef>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamrin {

enum class TagKind { Start = 0, End = 1, Comment = 2 };

struct TagRecord {
    TagKind kind = TagKind::Start;
    // Without '<', '/' and '>'; empty for a comment written with a blank.
    // It lies in the reader's memory, valid until the reader is next called.
    std::string_view name;
    // Bytes that may be read from name.data() on (at least its size): a
    // lookup may load them several at a time.
    std::size_t readable = 0;
};

struct TagAttribute {
    std::string name;
    std::string value;
};

class TagServr {
public:
    using TraceSink = std::function<void(std::string_view line)>;

    static constexpr int kMaxInputLevels = 3;
    // Text between two tags beyond this is dropped (with a warning, counted
    // in droppedText). Far above any real paragraph, so a long one is kept
    // whole; the bound only keeps memory in check on a runaway input.
    static constexpr std::size_t kMaxPendingText = 16u << 20;
    // A tag without '>' ends here.
    static constexpr std::size_t kMaxTagLength = 1u << 16;
    // Entity files read for one document, all levels and references together.
    // Each reference reads its file again, so without it a small master
    // naming one large file many times would be read almost without end.
    static constexpr std::size_t kMaxEntityBytes = 256u << 20;
    // Entity references followed for one document, refused ones too: a file
    // naming itself many times, read many times over, is refused each time
    // only after a look at the disk.
    static constexpr std::size_t kMaxEntityReferences = 16384;

    TagServr();
    ~TagServr();
    TagServr(const TagServr&) = delete;
    TagServr& operator=(const TagServr&) = delete;

    // Back to idle: no inputs, no entities, no marking state.
    void reset();
    // The next document is this file (a local path); entity files resolve in its folder.
    void setInputFile(std::string_view fullPath);
    // The next document is this buffer (not copied; it must outlive the pass).
    void setInputBuffer(const char* data, std::size_t length);

    // Pushes the file given to setInputFile as input level 1, read from the
    // stream when one is given (already opened and positioned) or else opened
    // here. english picks the trace file name. Result 1 when open, else 0.
    int openDocument(bool english, std::unique_ptr<std::istream> stream = nullptr);
    // Pushes the buffer given to setInputBuffer as level 1; 0 when an input is active.
    int startMemoryInput();
    // Level 1: the document itself. Levels 2 and 3: an entity path from the
    // master, read only below the document's folder. 0 when refused.
    int pushFile(std::string_view path, std::unique_ptr<std::istream> stream = nullptr);
    // A text of the caller's own, parsed as SGML in place (not copied).
    int pushBuffer(const char* data, std::size_t length, bool onlyWhenIdle);
    void popLevel();
    void closeInputs();

    // The next token: 1 with a token, 0 at the end of the document or after a
    // read error. pendingText() then holds the text in front of it and, for a
    // start tag, attributes() its attributes.
    int getTag(TagRecord& tag);

    const std::string& pendingText() const { return pending_; }
    void clearPendingText() { pending_.clear(); }
    // Hands the pending text over without a copy: it goes into text, and
    // what text held becomes the pending text.
    void swapPendingText(std::string& text) { pending_.swap(text); }
    const std::vector<TagAttribute>& attributes() const { return attributes_; }

    // Finds the first "<name>" (any case) within the first maximum bytes of
    // the current input, counted from where that input was pushed; text is
    // what follows up to "</name>" or the end of the bytes read. The view is
    // valid until the next call. 1 when found, else 0 with an empty text.
    int getElementText(std::string_view name, std::string_view& text, std::size_t maximum);

    int inputLevel() const { return level_; }
    // Bytes of text dropped beyond the bound since the last reset.
    std::size_t droppedText() const { return droppedText_; }
    // The bound on text between two tags (kMaxPendingText unless set).
    std::size_t maxPendingText() const { return maxPending_; }
    void setMaxPendingText(std::size_t bound) { maxPending_ = bound; }
    std::size_t entityCount() const { return entities_.size(); }
    // The bound on the entity files read for one document (kMaxEntityBytes unless set).
    void setMaxEntityBytes(std::size_t bound) { maxEntityBytes_ = bound; }
    void setMaxEntityReferences(std::size_t bound) { maxEntityReferences_ = bound; }
    // Off: every answer is worked out again from the text (the plain path the
    // tests compare the remembered answers with). On unless set.
    void setFastPaths(bool on) { fastPaths_ = on; }

    // Diagnostics go to the sink (and to the trace file when a trace folder is set).
    void setTraceSink(TraceSink sink) { sink_ = std::move(sink); }
    void setTraceFolder(std::string folder) { traceFolder_ = std::move(folder); }
    void trace(std::string_view text);
    // As trace, indented three blanks per input level (at least three).
    void traceIndented(std::string_view text);

private:
    struct Level;

    Level& current();
    bool sourceEnded(const Level& l) const;
    std::string_view available(Level& l, std::size_t want);
    void consume(Level& l, std::size_t n);
    std::size_t readAheadBytes(const Level& l) const;
    bool onlyFinalReturnLeft(Level& l);
    void readAhead(Level& l, std::size_t want);
    bool readPiece(Level& l, std::size_t max);
    void compact(Level& l);
    bool appendPiece(Level& l);
    void fill(Level& l, std::size_t lookahead);
    int pushLevel(std::unique_ptr<Level> level);
    int pushEntity(std::string_view path);
    bool isBeingRead(const std::string& realPath) const;
    std::string entityBytesError() const;
    void endEntityLevel();

    bool tagStartsAt(Level& l, std::size_t i) const;
    bool tagStartsAtText(Level& l, std::size_t i) const;
    std::size_t firstTagStart(Level& l, std::size_t from) const;
    void takeText(Level& l, bool& lineBreak);
    bool takeEntityReference(Level& l);
    void appendPending(std::string_view run, bool lineBreak);
    std::string_view runWithinBound(std::string_view run);
    int readTag(Level& l, TagRecord& tag, bool lineBreak);
    bool readBareTag(Level& l, TagRecord& tag, bool lineBreak);
    void showName(const Level& l, TagRecord& tag, std::size_t from, std::size_t length);
    void keepName(TagRecord& tag, std::string_view name);
    std::size_t findTagEnd(Level& l, std::size_t from);
    bool skipPast(Level& l, char c);
    void readAttributes(std::string_view body);
    void readEntityDeclaration(std::string_view body);
    void endInternalSubset(Level& l);
    void noteManualStandref(const Level& l);

    void markDesignations(Level& l);
    void insertClosing(Level& l, std::string_view idref);

    std::string pending_;
    bool pendingOverflow_ = false;
    std::size_t droppedText_ = 0;
    std::size_t maxPending_ = kMaxPendingText;
    std::size_t entityBytes_ = 0;
    std::size_t maxEntityBytes_ = kMaxEntityBytes;
    std::size_t entityReferences_ = 0;
    // Per document: where each entity path led (local path, real path), and the document's real path.
    std::unordered_map<std::string, std::pair<std::string, std::string>> resolved_;
    mutable std::string documentRealPath_;
    std::size_t maxEntityReferences_ = kMaxEntityReferences;
    std::vector<TagAttribute> attributes_;
    std::unordered_map<std::string, std::string> entities_;
    std::string documentPath_;
    std::string documentFolder_;
    const char* memoryInput_ = nullptr;
    std::size_t memoryLength_ = 0;
    std::string traceFolder_;
    std::ofstream traceFile_;
    TraceSink sink_;
    std::string elementText_;
    std::string nameCopy_;  // a tag's name that does not stay where it was read
    bool manualStandref_ = false;
    bool insideStandref_ = false;
    int pendingClosings_ = 0;
    bool internalSubset_ = false;
    bool readError_ = false;
    bool fastPaths_ = true;
    int level_ = 0;
    std::array<std::unique_ptr<Level>, kMaxInputLevels> levels_;
};

} // namespace tamrin
