// rixtool find [--case] [--words] TEXT FILE...: every place a text occurs in
// the titles, paragraphs, spec notes and tables of sections in the line format.
#include "platform/CodePage1252.h"
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocMetaType.h"
#include "tools/OrderedFileRun.h"
#include "tools/RixtoolMetaInput.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: rixtool find [--case] [--words] TEXT FILE...\n";

const char* kindName(int type)
{
    switch (type) {
    case tamrin::MetaCSCTtl:
    case tamrin::MetaRixTtl: return "title";
    case tamrin::MetaSpecNote: return "note";
    case tamrin::MetaTable: return "table";
    default: return "paragraph";
    }
}

char* put(char* d, std::string_view text)
{
    std::memcpy(d, text.data(), text.size());
    return d + text.size();
}

// Text written in place into room made for it, the room not filled first.
class WrittenText {
public:
    // At least n bytes of room after the text.
    char* room(std::size_t n)
    {
        if (size_ + n > capacity_) {
            const std::size_t capacity = std::max(size_ + n, 2 * capacity_);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (size_) std::memcpy(grown.get(), data_.get(), size_);
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    // The text now ends at end, in the room made last.
    void endAt(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    std::string_view text() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// One line per hit: file, PART, paragraph path, kind, then the hit in its
// line; a file's lines are put in out at once, each written first into room
// made for its longest form.
void printHits(const std::string& path, const tamrin::CListTxStrElement& hits, WrittenText& written,
               std::string& out)
{
    written.clear();
    hits.forEach([&](const tamrin::TxStrElem& item) {
        if (!item.occurrences()) return;
        for (tamrin::SRTItemInstance* o : *item.occurrences()) {
            const auto* hit = static_cast<const tamrin::TxStrItemInstance*>(o);
            if (!hit->record) continue;
            // The display line (or lines) the hit stands in.
            const std::string_view record = hit->record->text;
            const auto hitFrom = static_cast<std::size_t>(hit->position - 1);
            const std::size_t lineStart = record.rfind("<br>", hitFrom);
            const std::size_t begin = lineStart == std::string_view::npos ? 0 : lineStart + 4;
            const std::size_t lineEnd = record.find("<br>", hitFrom + static_cast<std::size_t>(hit->length));
            const std::string_view text = record.substr(begin, lineEnd == std::string_view::npos ? lineEnd : lineEnd - begin);
            const std::size_t from = hitFrom - begin;
            const std::string_view where = tamrin::fieldText(hit->path);
            char* d = written.room(path.size() + where.size() + 64 + rixtool::shownRoom(text));
            d = put(d, path);
            d = put(d, ": PART ");
            d = std::to_chars(d, d + 16, hit->part).ptr;
            d = put(d, " ");
            d = put(d, where);
            d = put(d, " [");
            d = put(d, kindName(hit->record->type));
            d = put(d, "] ");
            d = rixtool::writeShown(d, text.substr(0, from));
            d = put(d, ">>");
            d = rixtool::writeShown(d, text.substr(from, static_cast<std::size_t>(hit->length)));
            d = put(d, "<<");
            d = rixtool::writeShown(d, text.substr(from + static_cast<std::size_t>(hit->length)));
            d = put(d, "\n");
            written.endAt(d);
        }
    });
    out.append(written.text());
}

// What one worker keeps from file to file: its buffers and its counts.
struct FindWorker {
    std::string text;
    tamrin::MyMetaList list;
    WrittenText written;
    int failed = 0;
    long total = 0;
};

// The hits of one file in out, its messages in the thread's errors.
void findInFile(const std::string& path, const tamrin::FindTextSettings& settings, FindWorker& w, std::string& out)
{
    if (!rixtool::readSectionText("find", path, w.text)) {
        ++w.failed;
        return;
    }
    if (!tamrin::CompileMetaDataStrings::sectionMayHold(w.text, settings)) return;
    if (!tamrin::buildSectionMetaList(w.text, w.list, false)) {
        rixtool::errors() << "rixtool find: " << path << " has no section text\n";
        ++w.failed;
        return;
    }
    tamrin::CListTxStrElement hits;
    tamrin::CompileMetaDataStrings pass(w.list, &hits, nullptr, settings);
    pass.fileOnRecords = false; // the hits go before the records are reused
    pass.exportToList(0, 1);
    printHits(path, hits, w.written, out);
    hits.forEach([&](const tamrin::TxStrElem& item) { w.total += item.occurrenceCount; });
}

int runFind(const rixtool::Args& a)
{
    tamrin::FindTextSettings settings;
    std::size_t k = 0;
    for (; k < a.size() && a[k].rfind("--", 0) == 0; ++k) {
        if (a[k] == "--case") settings.matchCase = 2;
        else if (a[k] == "--words") settings.wholeWords = 2;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (a.size() < k + 2) {
        std::cerr << kUsage;
        return 2;
    }
    tamrin::copyToField(settings.findText, tamrin::utf8ToAnsi(a[k]));
    // The files are searched side by side, their hits written in file order;
    // each worker's text buffer and record list serve its files in turn.
    const std::size_t first = k + 1;
    const rixtool::RunShape shape = rixtool::runShape(a.size() - first);
    std::vector<FindWorker> workers(shape.workers);
    rixtool::runInOrder(
        a.size() - first, shape,
        [&](unsigned worker, std::size_t file, rixtool::FileOutput& output) {
            findInFile(a[first + file], settings, workers[worker], output.out);
        },
        std::cout, std::cerr);
    int failed = 0;
    long total = 0;
    for (const FindWorker& w : workers) {
        failed += w.failed;
        total += w.total;
    }
    std::cout << total << " hit" << (total == 1 ? "" : "s") << "\n";
    return failed ? 2 : total ? 0 : 1;
}

} // namespace

static rixtool::Register reg("find", {"find [--case] [--words] TEXT FILE...",
                                      "print every place a text occurs in sections in the line format", runFind});
