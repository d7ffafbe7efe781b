/*
 * Holds a section's meta list, owned or borrowed, and deals out the current record's text one
 * display line at a time. metaList is the pointer to read in either case, while ownList_ decides
 * who deletes the list. A walk calls beginRecord, then nextDisplayLine until it returns 0;
 * lineLinks relies on the lineStart left by the latest fetch.
 */
#include "sectiontext/meta/MetaData.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

MetaData::~MetaData()
{
    standSummaries.removeAll();
    referenceIds.removeAll();
}

void MetaData::createMetaList(int formatKind)
{
    ownList_ = std::make_unique<MyMetaList>(formatKind);
    metaList = ownList_.get();
    borrowed = 0;
}

void MetaData::borrowMetaList(MyMetaList& list)
{
    // An own list is deleted here, so list must not be that one, and a currentMeta pointing into
    // it needs a new beginRecord.
    ownList_.reset();
    metaList = &list;
    borrowed = 1;
}

std::unique_ptr<MyMetaList> MetaData::takeMetaList()
{
    if (borrowed || !ownList_) return nullptr;
    metaList = nullptr;
    return std::move(ownList_);
}

namespace {

constexpr std::string_view kBreak = "<br>";

// The piece of text from cursor up to the next "<br>" (a NUL inside does not
// stop the search), cut to limit; the cursor moves past the "<br>". Read for
// every display line of every walk: inlined, each '<' found by memchr.
[[gnu::always_inline]] inline std::string_view takeLine(std::string_view text, std::size_t& cursor, std::size_t limit)
{
    const std::size_t from = std::min(cursor, text.size());
    // Most attribute texts are breaks alone: an empty line needs no search.
    if (text.size() - from >= kBreak.size() && std::memcmp(text.data() + from, kBreak.data(), kBreak.size()) == 0) {
        cursor = from + kBreak.size();
        return text.substr(from, 0);
    }
    std::size_t end = text.size();
    for (std::size_t at = from; text.size() - at >= kBreak.size(); ++at) {
        // The search stops three bytes short of the end, so a '<' it finds has room for the
        // four-byte compare.
        const void* open = std::memchr(text.data() + at, '<', text.size() - at - kBreak.size() + 1);
        if (!open) break;
        at = static_cast<std::size_t>(static_cast<const char*>(open) - text.data());
        if (std::memcmp(text.data() + at, kBreak.data(), kBreak.size()) == 0) {
            end = at;
            break;
        }
    }
    // The cursor passes the whole line even when limit cuts the piece, so the excess is skipped
    // and not served as another line.
    cursor = end == text.size() ? text.size() : end + kBreak.size();
    return text.substr(from, std::min(end - from, limit));
}

} // namespace

void MetaData::beginRecord(const DocMeta* record)
{
    currentMeta = record;
    textCursor = record ? record->textCursor : 0;
    attributeCursor = record ? record->attributeCursor : 0;
}

int MetaData::nextDisplayLine()
{
    // A break at the very end opens no further line: "A<br>" gives one line, an empty text none.
    if (!currentMeta || textCursor >= currentMeta->text.size()) return 0;
    lineStart = textCursor;
    const std::string_view text = takeLine(currentMeta->text, textCursor, kDisplayLineSize);
    const std::string_view attributes = takeLine(currentMeta->attributeText, attributeCursor, kDisplayLineSize);
    if (copyDisplayLines) {
        lineText.assign(text);
        lineAttributes.assign(attributes);
    } else {
        textView_ = text;
        attributesView_ = attributes;
    }
    return 1;
}

int MetaData::emptyDisplayLine()
{
    lineStart = 0;
    lineText.clear();
    lineAttributes.clear();
    textView_ = attributesView_ = {};
    return 1;
}

const LinkSpans* MetaData::lineLinks()
{
    if (!currentMeta || currentMeta->links.empty()) return nullptr;
    lineLinks_.clear();
    const std::size_t end = lineStart + displayText().size();
    for (const LinkSpan& span : currentMeta->links) {
        if (span.end <= lineStart || span.begin >= end) continue;
        LinkSpan s = span;
        // With lineStart 10 and a 20-character line, a span [5, 15) becomes [0, 5).
        s.begin = std::max(span.begin, lineStart) - lineStart;
        s.end = std::min(span.end, end) - lineStart;
        lineLinks_.push_back(std::move(s));
    }
    return lineLinks_.empty() ? nullptr : &lineLinks_;
}

} // namespace tamrin
