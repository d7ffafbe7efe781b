#include "master/parser/SGMLParser.h"

#include "master/parser/CharacterEntities.h"
#include "master/parser/ElementTable.h"
#include "master/parser/TagChart.h"
#include "sectiontext/tagreader/TagServr.h"

namespace tamrin {

NestingGuard::NestingGuard(SGMLParser& p) : parser(p), ok(p.nesting < SGMLParser::kMaxNesting)
{
    if (ok)
        ++parser.nesting;
    else
        parser.log().traceLine("WARNING: Elements nested too deeply; tag read as text.");
}

NestingGuard::~NestingGuard()
{
    if (ok) --parser.nesting;
}

SGMLParser::SGMLParser() : reader_(std::make_unique<TagServr>())
{
    reader_->setTraceSink([this](std::string_view line) { side_.log.traceLine(line); });
    reset();
}

SGMLParser::~SGMLParser()
{
    reader_->closeInputs();
}

void SGMLParser::clearInputFields()
{
    rawText = false;
    // The issue date is cleared as well: the header engine reads it after
    // every header pass, and a section without approval date must not show
    // the previous section's date.
    header_ = SectionHeaderFields{};
    for (SRSummary& s : summaries_) s.clear();
}

void SGMLParser::openFile(const std::string& path)
{
    reader_->closeInputs();
    reader_->reset();
    reader_->setInputFile(path);
    filePath_ = path;
    fileMode_ = true;
    bufferMode_ = false;
    clearInputFields();
}

void SGMLParser::setInputBuffer(const char* data, std::size_t length)
{
    reader_->closeInputs();
    reader_->reset();
    reader_->setInputBuffer(data, length);
    buffer_ = data;
    bufferLength_ = length;
    bufferMode_ = true;
    fileMode_ = false;
    clearInputFields();
}

void SGMLParser::reset()
{
    side_.engine.reset();
    // The list counters belong to one run: a run that ended inside a list
    // must not shift the next run's lists.
    side_.listIndent = 0;
    side_.blockDepth = 0;
    nesting = 0;
    text_.clear();
    pairs_.clear();
    pool_.reset();
    pushedBack_ = false;
    emptyPending_ = -1;
    afterMadeUpEnd_ = false;
    emptyName_.clear();
    side_.currentParagraph.clear();
}

bool SGMLParser::startInput()
{
    reset();
    if (bufferMode_) {
        if (!buffer_) return false;
        reader_->closeInputs();
        reader_->reset();
        reader_->setInputBuffer(buffer_, bufferLength_);
        return reader_->startMemoryInput() == 1;
    }
    if (fileMode_) {
        reader_->closeInputs();
        reader_->reset();
        reader_->setInputFile(filePath_);
        return reader_->openDocument(true) == 1;
    }
    return false;
}

void SGMLParser::closeInputs()
{
    reader_->closeInputs();
}

void SGMLParser::clearPending()
{
    if (pushedBack_) return;
    text_.clear();
    pairs_.clear();
}

int SGMLParser::nextTag(int& start, int& number)
{
    if (pushedBack_) {
        pushedBack_ = false;
        start = lastStart_;
        number = lastNumber_;
        return 1;
    }
    if (emptyPending_ >= 0) {
        start = 0;
        number = emptyPending_;
        emptyPending_ = -1;
        afterMadeUpEnd_ = true;
        lastStart_ = start;
        lastNumber_ = number;
        if (tagChart_) tagChart_->Tagend(emptyName_);
        return 1;
    }
    TagRecord tag;
    for (;;) {
        if (reader_->getTag(tag) != 1) return 0;
        side_.log.setInputLevel(reader_->inputLevel());
        // Text in front of every token is kept, also in front of a comment
        // or a skipped end tag ("Steel <!-- x --> shall" keeps "Steel ").
        const std::string& pending = reader_->pendingText();
        if (!pending.empty()) {
            const std::size_t from = text_.size();
            // Mostly nothing is held yet: the reader's text is taken over whole.
            if (from == 0) reader_->swapPendingText(text_);
            else text_ += pending;
            if (!rawText) expandEntitiesFrom(text_, from, &side_.log);
        }
        if (tag.kind == TagKind::Comment) continue;
        if (afterMadeUpEnd_) {
            afterMadeUpEnd_ = false;
            if (tag.kind == TagKind::End && tag.name == emptyName_) {
                afterMadeUpEnd_ = true; // comments after it are skipped too
                emptyName_.clear();
                continue;
            }
        }
        break;
    }
    afterMadeUpEnd_ = false;
    start = tag.kind == TagKind::Start ? 1 : 0;
    if (start) {
        for (const TagAttribute& a : reader_->attributes()) {
            const int name = pool_.internName(a.name);
            if (name == 0) continue;
            pairs_.push_back({name, pool_.internValue(a.value)});
        }
    }
    const TagLookup found = lookupTag(tag.name, tag.readable);
    if (!found.found) side_.log.traceLine("WARNING: Tag '" + std::string(tag.name) + "' not found in the tag array.");
    number = found.number;
    if (start && found.empty) {
        emptyPending_ = number;
        emptyName_ = tag.name;
    }
    lastStart_ = start;
    lastNumber_ = number;
    if (tagChart_) start ? tagChart_->Tagstart(tag.name) : tagChart_->Tagend(tag.name);
    return 1;
}

} // namespace tamrin
