#include "sectiontext/tagreader/TagServr.h"

#include "platform/AsciiNoCase.h"
#include "platform/InputFile.h"

#include "platform/PathParts.h"
#include "sectiontext/util/ByteScan.h"
#include "sectiontext/tagreader/EntityPath.h"
#include "sectiontext/tagreader/ViewText.h"
#include "sectiontext/standards/StandardFinder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace tamrin {

namespace {

constexpr std::size_t npos = std::string::npos;
// Input arrives in pieces of at most this many characters, never across a line feed.
constexpr std::size_t kPieceLength = 79;
// The reader keeps at least this much unread text in view where it can.
constexpr std::size_t kLookahead = 80;
// A designation that starts this close to the end of the text in view waits for the next piece.
constexpr std::size_t kCarryZone = 40;
constexpr std::size_t kMaxCarry = 40;
constexpr std::size_t kLongestPrefix = 12;
constexpr std::size_t kChunk = 1u << 16;
// The source is taken this many bytes at a time (after the bytes ahead of
// the view run short); text put into the view moves them along, so they stay few.
constexpr std::size_t kReadAhead = 1024;
constexpr std::string_view kCloseStandref = "</standref>";

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr std::array<bool, 256> kNameEnd = [] {
    std::array<bool, 256> t{};
    t[' '] = t['\t'] = t['\r'] = t['\n'] = t['>'] = true;
    return t;
}();
bool isNameEnd(char c) { return kNameEnd[static_cast<unsigned char>(c)]; }


std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from = 0)
{
    // A needle that starts with a non-letter (a tag's '<') is looked for by that byte first.
    const bool byFirst = !needle.empty() && !isLetter(needle[0]);
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        if (byFirst) {
            i = hay.find(needle[0], i);
            if (i == npos || i + needle.size() > hay.size()) return npos;
        }
        if (startsWithNoCase(hay, i, needle)) return i;
    }
    return npos;
}

inline bool isStandref(std::string_view name)
{
    // Most names fail on their length or first letter, without the general comparison.
    return name.size() >= 8 && (name[0] == 's' || name[0] == 'S') && startsWithNoCase(name, "standref");
}

std::string withoutLineFeeds(std::string_view s)
{
    std::string r(s);
    if (std::any_of(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }))
        std::erase_if(r, [](char c) { return c == '\n' || c == '\r'; });
    return r;
}

} // namespace

struct TagServr::Level {
    std::string folder;
    std::unique_ptr<std::istream> stream;
    std::istream::pos_type streamStart = 0;
    // Bytes read from the stream and not yet taken: [chunkPos, chunkEnd) of
    // a buffer left uninitialised, so each read fills it only once.
    std::unique_ptr<char[]> chunk;
    std::size_t chunkCapacity = 0;
    std::size_t chunkPos = 0;
    std::size_t chunkEnd = 0;
    bool streamEnded = false;
    std::string owned;  // an entity file, read whole
    std::string realPath;  // an entity file's, links resolved
    const char* memStart = nullptr;
    const char* memPos = nullptr;
    const char* memEnd = nullptr;
    // The text in view; behind its end, the carry (text taken out of view
    // again, to be read once more whole) and then bytes read ahead.
    ViewText window;
    std::size_t rp = 0;
    std::size_t scanned = 0;  // designations before this offset have been looked for
    std::size_t carried = 0;
    // The last '<' whose answer did not depend on the end of the text in
    // view: the marking scan, the text run and getTag all ask about the same
    // one. Dropped whenever text before the end of the window changes.
    std::size_t tagMemoAt = npos;
    bool tagMemo = false;
    std::size_t tagMemoNameEnd = 0;  // where that tag's name ends, when it starts one
    void forgetTagMemo() { tagMemoAt = npos; }
};

TagServr::TagServr() { reset(); }

TagServr::~TagServr() = default;

void TagServr::reset()
{
    entities_.clear();
    internalSubset_ = false;
    for (auto& l : levels_) l.reset();
    level_ = 0;
    documentPath_.clear();
    documentFolder_.clear();
    memoryInput_ = nullptr;
    memoryLength_ = 0;
    manualStandref_ = false;
    insideStandref_ = false;
    pendingClosings_ = 0;
    readError_ = false;
    droppedText_ = 0;
    entityBytes_ = 0;
    entityReferences_ = 0;
    resolved_.clear();
    documentRealPath_.clear();
    pending_.clear();
    attributes_.clear();
}

void TagServr::setInputFile(std::string_view fullPath)
{
    reset();
    documentPath_ = std::string(fullPath);
    documentFolder_ = folderPart(documentPath_);
}

void TagServr::setInputBuffer(const char* data, std::size_t length)
{
    reset();
    memoryInput_ = data;
    memoryLength_ = data ? length : 0;
}

void TagServr::trace(std::string_view text)
{
    if (sink_) sink_(text);
    if (traceFile_.is_open()) traceFile_ << text << '\n';
}

void TagServr::traceIndented(std::string_view text)
{
    if (!sink_ && !traceFile_.is_open()) return;
    std::string line(static_cast<std::size_t>(3 * std::max(level_, 1)), ' ');
    line.append(text);
    trace(line);
}

int TagServr::openDocument(bool english, std::unique_ptr<std::istream> stream)
{
    if (!traceFolder_.empty() && !traceFile_.is_open()) {
        traceFile_.open(traceFolder_ + (english ? "EViewer.txt" : "FViewer.txt"));
        if (!traceFile_.is_open()) traceIndented("ERROR: Unable to open trace file '" + traceFolder_ + "'.");
    }
    return pushFile(documentPath_, std::move(stream));
}

int TagServr::startMemoryInput()
{
    if (!memoryInput_) return 0;
    return pushBuffer(memoryInput_, memoryLength_, true);
}

int TagServr::pushLevel(std::unique_ptr<Level> level)
{
    levels_[static_cast<std::size_t>(level_)] = std::move(level);
    ++level_;
    return 1;
}

int TagServr::pushFile(std::string_view path, std::unique_ptr<std::istream> stream)
{
    if (level_ >= kMaxInputLevels) {
        traceIndented("ERROR: Exceeded entity level, entity not processed.");
        return 0;
    }
    if (level_ > 0 && !stream) return pushEntity(path);

    auto level = std::make_unique<Level>();
    level->folder = folderPart(path);
    std::string refusal;
    if (!stream) {
        // Streamed piece by piece, so no size bound; only a regular file is read.
        InputFile file = InputFile::open(std::string(path), 0);
        refusal = file.error();
        stream = inputStream(std::move(file));
    }
    if (!stream || !*stream) {
        traceIndented("ERROR: Unable to open entity file '" + std::string(path) + "'.");
        if (!refusal.empty()) traceIndented("   Refused: " + refusal + ".");
        return 0;
    }
    level->streamStart = stream->tellg();
    level->stream = std::move(stream);
    return pushLevel(std::move(level));
}

// The document or an entity file open at a lower level.
bool TagServr::isBeingRead(const std::string& realPath) const
{
    if (documentRealPath_.empty()) {
        std::error_code ec;
        documentRealPath_ = std::filesystem::canonical(documentPath_, ec).string();
        if (ec) documentRealPath_ = "\n"; // no real path: matches none, and is not looked for again
    }
    if (documentRealPath_ == realPath) return true;
    for (int i = 1; i < level_; ++i)
        if (levels_[static_cast<std::size_t>(i)] && levels_[static_cast<std::size_t>(i)]->realPath == realPath) return true;
    return false;
}

std::string TagServr::entityBytesError() const
{
    return "the document's entity files together pass " + std::to_string(maxEntityBytes_) + " bytes";
}

// Entity files come from the master's own declarations: they are read only
// below the document's folder, and never for a section held in memory.
int TagServr::pushEntity(std::string_view path)
{
    const bool documentIsFile = levels_[0] && levels_[0]->stream && !documentPath_.empty();
    if (!documentIsFile) {
        traceIndented("ERROR: Entity file '" + std::string(path) + "' not read: the document is not a file.");
        return 0;
    }
    const std::size_t left = maxEntityBytes_ - std::min(maxEntityBytes_, entityBytes_);
    EntityFile file;
    if (++entityReferences_ > maxEntityReferences_) {
        file.path = std::string(path);
        file.error = "the document names entity files more than " + std::to_string(maxEntityReferences_) + " times";
    } else if (left == 0) {
        file.path = std::string(path);
        file.error = entityBytesError();
    } else if (const auto known = resolved_.find(std::string(path));
               known != resolved_.end() && isBeingRead(known->second.second)) {
        // Known to lead to a file being read: refused without a look at the disk.
        file.path = known->second.first;
        file.realPath = known->second.second;
        file.ok = true;
    } else {
        file = readEntityFile(documentFolder_, path, std::min(left, kMaxEntityFileSize));
        if (file.tooLarge && left < kMaxEntityFileSize) file.error = entityBytesError();
        if (!file.realPath.empty()) resolved_[std::string(path)] = {file.path, file.realPath};
    }
    if (file.ok && isBeingRead(file.realPath)) {
        // A file that includes itself, directly or through another entity,
        // would be read again at every level: its size to the power of the depth.
        file.ok = false;
        file.error = "it is already being read";
    }
    if (!file.ok) {
        traceIndented("ERROR: Unable to open entity file '" + file.path + "'.");
        traceIndented("   Refused: " + file.error + ".");
        return 0;
    }
    entityBytes_ += file.content.size();
    auto level = std::make_unique<Level>();
    level->folder = folderPart(file.path);
    level->realPath = std::move(file.realPath);
    level->owned = std::move(file.content);
    level->memStart = level->owned.data();
    level->memPos = level->memStart;
    level->memEnd = level->memStart + level->owned.size();
    return pushLevel(std::move(level));
}

int TagServr::pushBuffer(const char* data, std::size_t length, bool onlyWhenIdle)
{
    if (onlyWhenIdle && level_ > 0) return 0;
    if (level_ >= kMaxInputLevels) {
        traceIndented("ERROR: Exceeded entity level, entity not processed.");
        return 0;
    }
    auto level = std::make_unique<Level>();
    level->memStart = data;
    level->memPos = data;
    level->memEnd = data ? data + length : data;
    return pushLevel(std::move(level));
}

void TagServr::popLevel()
{
    if (level_ == 0) return;
    levels_[static_cast<std::size_t>(level_ - 1)].reset();
    --level_;
    if (traceFile_.is_open()) traceFile_.flush();
}

void TagServr::closeInputs()
{
    for (auto& l : levels_) l.reset();
    level_ = 0;
}

TagServr::Level& TagServr::current() { return *levels_[static_cast<std::size_t>(level_ - 1)]; }

// ---- reading pieces -------------------------------------------------------

bool TagServr::sourceEnded(const Level& l) const
{
    if (l.window.behind() > 0) return false;
    if (l.stream) return l.streamEnded && l.chunkPos >= l.chunkEnd;
    return l.memPos >= l.memEnd;
}

// Unread source bytes, at least want of them unless the source ends first.
std::string_view TagServr::available(Level& l, std::size_t want)
{
    if (!l.stream) return {l.memPos, static_cast<std::size_t>(l.memEnd - l.memPos)};
    if (l.chunkEnd - l.chunkPos < want && !l.streamEnded) {
        const std::size_t old = l.chunkEnd - l.chunkPos;
        if (l.chunkCapacity < old + kChunk) {
            // Room for the bytes kept and a whole read, and for the next time too.
            const std::size_t capacity = std::max(old + kChunk, 2 * kChunk);
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            if (old) std::memcpy(larger.get(), l.chunk.get() + l.chunkPos, old);
            l.chunk = std::move(larger);
            l.chunkCapacity = capacity;
        } else if (old) {
            std::memmove(l.chunk.get(), l.chunk.get() + l.chunkPos, old);
        }
        l.chunkPos = 0;
        l.stream->read(l.chunk.get() + old, static_cast<std::streamsize>(kChunk));
        const std::size_t got = static_cast<std::size_t>(l.stream->gcount());
        l.chunkEnd = old + got;
        if (got < kChunk) {
            l.streamEnded = true;
            if (l.stream->bad()) {
                readError_ = true;
                traceIndented("ERROR: Reading file '" + l.folder + "', terminating.");
            }
        }
    }
    return {l.chunk.get() + l.chunkPos, l.chunkEnd - l.chunkPos};
}

void TagServr::consume(Level& l, std::size_t n)
{
    if (l.stream) l.chunkPos += n;
    else l.memPos += n;
}

// Source bytes read ahead of the view and the carry.
std::size_t TagServr::readAheadBytes(const Level& l) const { return l.window.behind() - l.carried; }

// The source's last byte is a carriage return, and all before it is read.
bool TagServr::onlyFinalReturnLeft(Level& l)
{
    const std::string_view av = available(l, 2);
    return av.size() == 1 && av[0] == '\r' && (!l.stream || l.streamEnded);
}

// Reads on until want bytes lie ahead of the view and the carry, or the
// source is spent. A carriage return in front of a line feed is left out on
// the way; one last in the source waits for the piece that reaches it.
void TagServr::readAhead(Level& l, std::size_t want)
{
    const std::size_t block = fastPaths_ ? kReadAhead : want;
    while (readAheadBytes(l) < want && !readError_) {
        const std::string_view av = available(l, 2);
        const std::size_t n = std::min(av.size(), block);
        std::size_t taken = n;
        for (std::size_t i = 0; i < n;) {
            const void* cr = std::memchr(av.data() + i, '\r', n - i);
            const std::size_t j = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - av.data()) : n;
            l.window.appendBehind(av.substr(i, j - i));
            if (j == n) break;
            if (j + 1 >= av.size()) {
                taken = j;  // the byte after it is not known yet
                break;
            }
            if (av[j + 1] != '\n') l.window.appendBehind('\r');
            i = j + 1;
        }
        consume(l, taken);
        if (taken == 0) return;  // nothing, or a carriage return that ends the source
        // Knowing at once whether the stream has ended keeps sourceEnded exact.
        if (l.stream && l.chunkPos >= l.chunkEnd) available(l, 1);
    }
}

// One piece: up to max characters that stop before a line feed, or the line
// feed alone. A carriage return in front of a line feed (or at the end) is dropped.
bool TagServr::readPiece(Level& l, std::size_t max)
{
    if (readAheadBytes(l) < max) readAhead(l, max);
    const std::size_t have = readAheadBytes(l);
    if (have == 0 || readError_) {
        if (!readError_ && onlyFinalReturnLeft(l)) consume(l, 1);
        return false;
    }
    const char* p = l.window.behindData();
    if (*p == '\n') {
        l.window.show(1);
        return true;
    }
    const std::size_t limit = std::min(have, max);
    const void* nl = std::memchr(p, '\n', limit);
    const std::size_t k = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) : limit;
    l.window.show(k);
    // A piece that reaches the source's last byte, a carriage return, takes it too.
    if (k == have && k < max && onlyFinalReturnLeft(l)) consume(l, 1);
    return true;
}

// Drops text already read, keeping one character in front of the read
// position: it tells whether a designation there follows a delimiter.
void TagServr::compact(Level& l)
{
    if (l.rp > kChunk) {
        const std::size_t drop = l.rp - 1;
        l.window.dropFront(drop);
        l.forgetTagMemo();
        l.rp = 1;
        l.scanned = l.scanned > drop ? l.scanned - drop : 0;
    }
}

bool TagServr::appendPiece(Level& l)
{
    bool any = false;
    std::size_t budget = kPieceLength;
    if (l.carried > 0) {
        l.window.show(l.carried);
        budget -= std::min(budget - 1, l.carried);
        l.carried = 0;
        any = true;
    }
    if (readPiece(l, budget)) any = true;
    return any;
}

void TagServr::fill(Level& l, std::size_t lookahead)
{
    compact(l);
    while (l.window.size() - l.rp < lookahead && !readError_)
        if (!appendPiece(l)) break;
}

// ---- tokens ---------------------------------------------------------------

// The remembered answer is taken in the caller: most '<' are asked about
// two or three times, by the marking scan, the text run and getTag.
inline bool TagServr::tagStartsAt(Level& l, std::size_t i) const
{
    if (fastPaths_ && l.tagMemoAt == i) return l.tagMemo;
    return tagStartsAtText(l, i);
}

bool TagServr::tagStartsAtText(Level& l, std::size_t i) const
{
    const ViewText& w = l.window;
    if (i + 1 >= w.size()) return !sourceEnded(l);
    const char next = w[i + 1];
    bool result = true;
    if (!isLetter(next) && next != '!' && next != '/') {
        result = false;
    } else {
        const std::size_t nameStart = i + 1 + (next == '/' ? 1 : 0);
        const std::size_t maxName = next == '/' ? 42 : 41;
        std::size_t j = nameStart;
        while (j < w.size() && !isNameEnd(w[j])) {
            if (j - nameStart >= maxName) {
                result = false;
                break;
            }
            ++j;
        }
        // A name that runs to the end of the text in view may still grow too long.
        if (result && j >= w.size()) return true;
        l.tagMemoNameEnd = j;
    }
    l.tagMemoAt = i;
    l.tagMemo = result;
    return result;
}

std::size_t TagServr::firstTagStart(Level& l, std::size_t from) const
{
    const ViewText& w = l.window;
    for (std::size_t i = w.find('<', from); i != npos; i = w.find('<', i + 1))
        if (tagStartsAt(l, i)) return i;
    return w.size();
}

int TagServr::getTag(TagRecord& tag)
{
    pending_.clear();
    pendingOverflow_ = false;
    attributes_.clear();
    bool lineBreak = false;
    while (level_ > 0 && !readError_) {
        Level& l = current();
        if (l.window.size() - l.rp < kLookahead || l.rp > kChunk) fill(l, kLookahead);
        if (readError_) return 0;
        if (l.rp >= l.window.size()) {
            if (level_ == 1) return 0;
            endEntityLevel();
            continue;
        }
        const char c = l.window[l.rp];
        if (c == '\n') {
            ++l.rp;
            lineBreak = true;
        } else if (internalSubset_ && c == ']') {
            endInternalSubset(l);
        } else if (c == '<' && tagStartsAt(l, l.rp)) {
            if (readBareTag(l, tag, lineBreak) || readTag(l, tag, lineBreak)) return 1;
        } else {
            takeText(l, lineBreak);
        }
    }
    return 0;
}

void TagServr::endEntityLevel()
{
    if (!pending_.empty() && pending_ != " ") {
        traceIndented("   WARNING - Pop: pending text size=" + std::to_string(pending_.size()) +
                      ", atr size=" + std::to_string(attributes_.size()) +
                      ", map_size=" + std::to_string(entities_.size()) + ".");
        const std::size_t n = std::min<std::size_t>(pending_.size(), 101);
        traceIndented("            text='" + pending_.substr(pending_.size() - n) + "'");
    }
    // The text stays: it belongs in front of the next token of the level below.
    popLevel();
}

// The part of run that still fits under the bound on pending text; the rest is dropped, with a warning.
std::string_view TagServr::runWithinBound(std::string_view run)
{
    if (!pendingOverflow_)
        traceIndented("   WARNING - getTag: text longer than " + std::to_string(maxPending_) +
                      " characters, the rest up to the next tag is dropped.");
    pendingOverflow_ = true;
    const std::size_t keep = maxPending_ - std::min(maxPending_, pending_.size());
    droppedText_ += run.size() - keep;
    return run.substr(0, keep);
}

// Inline: it runs for every run of text.
inline void TagServr::appendPending(std::string_view run, bool lineBreak)
{
    if (lineBreak) {
        if (!pending_.empty() && pending_.back() != ' ') pending_ += ' ';
        else if (pending_.empty() && !run.empty() && run[0] != ' ') pending_ += '\xB7';
    }
    if (pending_.size() + run.size() > maxPending_) run = runWithinBound(run);
    pending_.append(run);
}

void TagServr::takeText(Level& l, bool& lineBreak)
{
    if (!manualStandref_ && !insideStandref_) markDesignations(l);
    if (l.window[l.rp] == '&' && takeEntityReference(l)) return;
    const ViewText& w = l.window;
    // The end of the text in view may hold the first letters of a prefix
    // whose rest is still unread: leave it for the scan after the next piece.
    std::size_t stop = w.size();
    if (l.carried == 0 && !sourceEnded(l) && stop - l.rp > kCarryZone) stop -= kCarryZone;
    // The run ends at a line feed, a tag or (in the internal subset) a ']'.
    std::size_t end = l.rp;
    for (;; ++end) {
        end = findAnyOf(w, end, stop, '\n', '<', ']');
        if (end >= stop) break;
        const char c = w[end];
        if (c == '\n' || (c == '<' && tagStartsAt(l, end)) || (c == ']' && internalSubset_)) break;
    }
    if (end == l.rp) return;
    appendPending(std::string_view(w).substr(l.rp, end - l.rp), lineBreak);
    l.rp = end;
    lineBreak = false;
}

// "&name;" at the start of a text run: a declared entity is read in place.
bool TagServr::takeEntityReference(Level& l)
{
    const ViewText& w = l.window;
    const std::size_t semi = w.find(';', l.rp + 1);
    if (semi == npos || semi - l.rp - 1 > 10 || semi == l.rp + 1) return false;
    const std::string name = withoutLineFeeds(std::string_view(w).substr(l.rp + 1, semi - l.rp - 1));
    const auto it = entities_.find(name);
    if (it != entities_.end()) {
        const std::string path = it->second;
        traceIndented("Found entity instance '" + name + "', path '" + path + "'.");
        if (!pending_.empty() || !attributes_.empty())
            traceIndented("   WARNING - Push: pending text size=" + std::to_string(pending_.size()) +
                          ", atr size=" + std::to_string(attributes_.size()) +
                          ", map_size=" + std::to_string(entities_.size()) + ".");
        l.rp = semi + 1;
        pushFile(path);
        return true;
    }
    if (name.rfind("s0", 0) == 0 || name.rfind("s1", 0) == 0) {
        traceIndented("entity instance '" + name + "' NOT FOUND!");
        l.rp = semi + 1;
        return true;
    }
    return false;
}

// Position of the '>' that ends the tag at the read position, reading on
// when the tag reaches past the text in view; the window end when the tag is
// not closed within kMaxTagLength or before the input ends.
std::size_t TagServr::findTagEnd(Level& l, std::size_t from)
{
    // Most tags end right after their name.
    if (from < l.window.size() && l.window[from] == '>') return from;
    std::size_t searched = from;
    for (;;) {
        const std::size_t gt = l.window.find('>', searched);
        if (gt != npos) return gt;
        searched = l.window.size();
        if (l.window.size() - l.rp > kMaxTagLength || !appendPiece(l)) {
            traceIndented("ERROR: Tag not closed by '>' ('" + l.window.substr(l.rp, 40) + "').");
            return l.window.size();
        }
    }
}

bool TagServr::skipPast(Level& l, char c)
{
    for (;;) {
        const std::size_t at = l.window.find(c, l.rp);
        if (at != npos) {
            l.rp = at + 1;
            return true;
        }
        l.rp = l.window.size();
        compact(l);
        if (!appendPiece(l)) return false;
    }
}

// Most tags are a start or end tag whose name, found already by the test
// that the '<' starts a tag, runs up to the '>': read here without the
// rest of readTag. A tag with attributes, a declaration or comment, a
// standref and "<empty>" after a line break are left to readTag.
inline bool TagServr::readBareTag(Level& l, TagRecord& tag, bool lineBreak)
{
    if (!fastPaths_ || l.tagMemoAt != l.rp || !l.tagMemo) return false;
    const ViewText& w = l.window;
    const std::size_t nameEnd = l.tagMemoNameEnd;
    if (w[nameEnd] != '>') return false;
    const bool end = w[l.rp + 1] == '/';
    const std::size_t p = l.rp + 1 + (end ? 1 : 0);
    const std::string_view name(w.data() + p, nameEnd - p);
    if (name.empty() || name[0] == '!' || isStandref(name) || (!end && lineBreak && name.size() == 5)) return false;
    tag.kind = end ? TagKind::End : TagKind::Start;
    tag.name = name;
    tag.readable = w.stored() - p;
    l.rp = nameEnd + 1;
    return true;
}

int TagServr::readTag(Level& l, TagRecord& tag, bool lineBreak)
{
    const std::size_t open = l.rp;
    std::size_t p = open + 1;
    tag.kind = TagKind::Start;
    if (l.window[p] == '/') {
        tag.kind = TagKind::End;
        ++p;
    } else if (l.window[p] == '!' && l.window.compare(p, 3, "!--") == 0) {
        tag.kind = TagKind::Comment;
    }
    std::size_t nameEnd = p;
    // The test that this '<' starts a tag found the name's end already.
    if (fastPaths_ && l.tagMemoAt == open && l.tagMemo)
        nameEnd = l.tagMemoNameEnd;
    else
        while (nameEnd < l.window.size() && !isNameEnd(l.window[nameEnd])) ++nameEnd;

    if (tag.kind == TagKind::Comment) {
        // A comment runs to the next '>', however far that is.
        const bool blank = nameEnd < l.window.size() && l.window[nameEnd] != '>';
        keepName(tag, blank ? std::string_view() : std::string_view(l.window.data() + p, nameEnd - p));
        l.rp = nameEnd;
        skipPast(l, '>');
        return 1;
    }

    // findTagEnd may read on and move the window's text; work with offsets.
    // The name holds no '>', so the search starts after it.
    // Most tags end right after their name.
    const std::size_t gt = l.window[nameEnd] == '>' ? nameEnd : findTagEnd(l, nameEnd);
    const ViewText& w = l.window;
    const std::size_t bodyStart = std::min(nameEnd, gt);
    const std::string_view body = std::string_view(w).substr(bodyStart, gt - bodyStart);
    const bool hasBody = bodyStart < gt;
    showName(l, tag, p, nameEnd - p);

    const bool declaration = !tag.name.empty() && tag.name[0] == '!';
    if (declaration && equalsNoCase(tag.name, "!DOCTYPE")) {
        const std::size_t bracket = body.find('[');
        if (bracket != npos) {
            internalSubset_ = true;
            l.rp = bodyStart + bracket + 1;
        } else {
            l.rp = std::min(gt + 1, w.size());
        }
        return 1;
    }
    if (declaration && equalsNoCase(tag.name, "!ENTITY")) {
        readEntityDeclaration(body);
        l.rp = std::min(gt + 1, w.size());
        return 1;
    }
    if (hasBody) readAttributes(body);
    l.rp = std::min(gt + 1, l.window.size());

    const bool standref = isStandref(tag.name);
    if (tag.kind == TagKind::End) {
        if (standref) {
            manualStandref_ = false;
            insideStandref_ = false;
        }
        return 1;
    }
    if (standref) {
        insideStandref_ = true;
        if (!hasBody) {
            attributes_.push_back({"idref", "OTHR"});
            manualStandref_ = true;
            noteManualStandref(l);
        } else if (pendingClosings_ > 0) {
            // The closing goes into the text in view, which may move the name.
            keepName(tag, tag.name);
            std::string idref;
            for (const TagAttribute& a : attributes_)
                if (equalsNoCase(a.name, "idref")) idref = a.value;
            insertClosing(l, idref);
            --pendingClosings_;
        }
    } else if (!hasBody && lineBreak && equalsNoCase(tag.name, "empty")) {
        if (pending_.empty()) pending_ += '\xB7';
        else if (pending_.back() != ' ') pending_ += ' ';
    }
    return 1;
}

// The name stays where it was read, in the text in view, until the next
// token is read; the plain path copies it.
void TagServr::showName(const Level& l, TagRecord& tag, std::size_t from, std::size_t length)
{
    if (!fastPaths_) return keepName(tag, std::string_view(l.window.data() + from, length));
    tag.name = std::string_view(l.window.data() + from, length);
    tag.readable = l.window.stored() - from;
}

void TagServr::keepName(TagRecord& tag, std::string_view name)
{
    nameCopy_.assign(name);
    tag.name = nameCopy_;
    tag.readable = nameCopy_.capacity() + 1;
}

void TagServr::noteManualStandref(const Level& l)
{
    const std::size_t close = l.window.find(kCloseStandref, l.rp);
    if (close != npos)
        traceIndented("   Note - getTag: found manual <standref> '" + l.window.substr(l.rp, close - l.rp) + "'.");
    else
        traceIndented("   Note - getTag: found manually edited standard number.");
}

// name = value pairs; '=' is required; a quoted value may hold blanks.
void TagServr::readAttributes(std::string_view body)
{
    std::size_t i = 0;
    const std::size_t n = body.size();
    while (i < n) {
        while (i < n && isBlank(body[i])) ++i;
        if (i >= n) break;
        const std::size_t nameStart = i;
        while (i < n && body[i] != '=' && !isBlank(body[i])) ++i;
        std::string name = withoutLineFeeds(body.substr(nameStart, i - nameStart));
        while (i < n && isBlank(body[i])) ++i;
        if (i >= n || body[i] != '=') continue;  // no '=': not an attribute
        ++i;
        while (i < n && isBlank(body[i])) ++i;
        std::size_t valueStart = i;
        std::size_t valueEnd;
        if (i < n && body[i] == '"') {
            valueStart = ++i;
            while (i < n && body[i] != '"') ++i;
            valueEnd = i;
            if (i < n) ++i;
        } else {
            while (i < n && !isBlank(body[i])) ++i;
            valueEnd = i;
        }
        if (!name.empty())
            attributes_.push_back({std::move(name), withoutLineFeeds(body.substr(valueStart, valueEnd - valueStart))});
    }
}

// "<!ENTITY name SYSTEM "path">"; any other kind declares an empty path.
void TagServr::readEntityDeclaration(std::string_view body)
{
    std::size_t i = 0;
    const std::size_t n = body.size();
    auto word = [&]() {
        while (i < n && isBlank(body[i])) ++i;
        const std::size_t s = i;
        while (i < n && !isBlank(body[i])) ++i;
        return body.substr(s, i - s);
    };
    const std::string name(word());
    const std::string_view keyword = word();
    std::string path;
    if (keyword == "SYSTEM") {
        while (i < n && isBlank(body[i])) ++i;
        if (i < n && body[i] == '"') {
            const std::size_t close = body.find('"', i + 1);
            path = withoutLineFeeds(body.substr(i + 1, (close == npos ? n : close) - i - 1));
        } else {
            path = std::string(word());
        }
    }
    if (name.empty()) return;
    // A cut path could name another file: refuse it whole.
    if (path.size() > kMaxEntityPathLength) {
        traceIndented("ERROR: Entity '" + name + "' not declared: path longer than " +
                      std::to_string(kMaxEntityPathLength) + " characters.");
        return;
    }
    entities_[name] = path;
}

void TagServr::endInternalSubset(Level& l)
{
    // "]>" (possibly with text between) closes the "!DOCTYPE" declaration.
    const std::size_t gt = findTagEnd(l, l.rp);
    const std::size_t from = l.rp + 1;
    if (gt > from) readAttributes(std::string_view(l.window).substr(from, gt - from));
    attributes_.clear();
    l.rp = std::min(gt + 1, l.window.size());
    internalSubset_ = false;
}

// ---- standard designations -----------------------------------------------

void TagServr::markDesignations(Level& l)
{
    ViewText& w = l.window;
    std::size_t regionEnd = firstTagStart(l, l.rp);
    // Text that a "</standref>" closes is a reference already.
    if (w[regionEnd + 2] == 's' && w.compare(regionEnd, kCloseStandref.size(), kCloseStandref) == 0) return;

    const bool lineStart = l.rp == 0 || w[l.rp - 1] == '\n';
    // Text already looked at is not looked at again, except the read
    // position itself, which may only now count as a line start.
    std::size_t i = std::max(l.rp, l.scanned);
    if (lineStart && i > l.rp && findStandardPrefix(w, l.rp, l.rp + 1, true, nullptr, DesignationMode::PlainText) == l.rp)
        i = l.rp;
    l.scanned = regionEnd;
    while (i < regionEnd) {
        char delimiter = 0;
        const std::size_t at = findStandardPrefix(w, i, regionEnd, lineStart && i == l.rp, &delimiter,
                                                  DesignationMode::PlainText);
        if (at >= regionEnd) break;
        // Too near the end of what is in view: read it again, whole, with the next piece.
        if (w.size() - at <= kCarryZone && !sourceEnded(l)) {
            if (l.carried + (w.size() - at) <= kMaxCarry) {
                l.carried += w.size() - at;
                w.cutAt(at);
                l.forgetTagMemo();
            }
            l.scanned = at;
            break;
        }
        StandardOrgCode code;
        if (!matchStandardPrefix(code, w, at, DesignationMode::PlainText)) {
            i = at + 4;
            continue;
        }
        const std::string_view name = StandardsOrgTable::member(code)->name;
        std::string open;
        if (delimiter != 0 && delimiter != ' ') open += '\xB6';
        open += "<standref idref=";
        open += name;
        open += '>';
        w.insert(at, open);
        l.forgetTagMemo();
        ++pendingClosings_;
        regionEnd += open.size();
        l.scanned = regionEnd;
        i = at + open.size() + name.size();
    }
    // The last characters in view may be the start of a prefix whose rest is unread.
    l.scanned = std::min(l.scanned, w.size() > kLongestPrefix ? w.size() - kLongestPrefix : 0);
}

void TagServr::insertClosing(Level& l, std::string_view idref)
{
    fill(l, kMaxMeasuredDesignation + 2);
    ViewText& w = l.window;
    StandardOrgCode code;
    if (!findPrefixFormOf(idref, w, l.rp, code)) {
        traceIndented("   WARNING - getTag: no designation of '" + std::string(idref) + "' after <standref>.");
        return;
    }
    int length = measureStandardDesignation(code, w, l.rp, w.size(), DesignationMode::PlainText);
    trimDesignationEnd(w, l.rp, length);
    const std::size_t at = l.rp + static_cast<std::size_t>(length);
    w.insert(at, kCloseStandref);
    l.forgetTagMemo();
    if (l.scanned > at) l.scanned += kCloseStandref.size();
}

// ---- approval date ------------------------------------------------------------

int TagServr::getElementText(std::string_view name, std::string_view& text, std::size_t maximum)
{
    text = {};
    elementText_.clear();
    if (level_ == 0 || name.empty()) return 0;
    Level& l = current();
    if (l.stream) {
        std::istream& s = *l.stream;
        const std::ios::iostate state = s.rdstate();
        s.clear();
        const std::istream::pos_type here = s.tellg();
        s.seekg(l.streamStart);
        elementText_.resize(maximum);
        s.read(elementText_.data(), static_cast<std::streamsize>(maximum));
        elementText_.resize(static_cast<std::size_t>(s.gcount()));
        s.clear();
        s.seekg(here);
        s.setstate(state);
    } else if (l.memStart) {
        elementText_.assign(l.memStart, std::min<std::size_t>(maximum, static_cast<std::size_t>(l.memEnd - l.memStart)));
    }
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t at = findNoCase(elementText_, open);
    if (at == npos) return 0;
    const std::size_t from = at + open.size();
    const std::size_t to = findNoCase(elementText_, close, from);
    text = std::string_view(elementText_).substr(from, (to == npos ? elementText_.size() : to) - from);
    return 1;
}

} // namespace tamrin
