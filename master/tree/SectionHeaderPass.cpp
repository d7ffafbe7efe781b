// The parser's header-only passes. They read a section's first elements as
// the element tree does, so they are defined here, above the tree, though
// they belong to the parser.
#include "master/parser/SGMLParser.h"

#include "master/parser/ElementTable.h"
#include "master/tree/IssueDates.h"
#include "master/tree/Tag.h"
#include "platform/FixedField.h"
#include "platform/InputFile.h"
#include "sectiontext/tagreader/TagServr.h"
#include "sectiontext/util/BlankTrim.h"

namespace tamrin {

// Scans forward to the first section start tag, then reads its children only up to the header
// element. Both passes below open their input and then call this.
void SGMLParser::readSectionHeader()
{
    pushedBack_ = false;
    int start = 0;
    int n = 0;
    bool found = false;
    while (nextTag(start, n)) {
        if (start && n >= el::Sect && n <= el::Sectl4) {
            found = true;
            break;
        }
        // Building a Tag reads the skipped element with its content. The pool is emptied after it
        // only when no tag was pushed back.
        if (start) {
            Tag skipped(*this, n, nullptr, false);
            if (!pushedBack_) pool_.reset();
        }
        clearPending();
    }
    if (found) {
        Tag section(*this, nullptr, false, Tag::Plain{});
        std::string id;
        section.findAttribute("ID", id);
        copyToField(header_.id, id);
        text_.clear();
        // An end tag ends the loop, so a section without a header leaves number and titles
        // untouched.
        while (nextTag(start, n) && start) {
            text_.clear();
            Tag child(*this, n, nullptr, false);
            clearPending();
            if (n != el::Header) continue;
            std::unique_ptr<Text> number, english, french;
            child.decodeHeader(number, english, french);
            if (number) copyToField(header_.number, trimBlanksDownTo(number->view(), 5));
            if (english) copyToField(header_.englishTitle, english->view());
            if (french) copyToField(header_.frenchTitle, french->view());
            break;
        }
    }
    clearPending();
    // Asked for even when no section was found; only the first ten characters count, the length of
    // 2009-05-01.
    std::string_view approval;
    if (reader_->getElementText("APRVLDT", approval, 640) == 1 && !approval.empty())
        copyToField(header_.issueDate, issueDateOf(approval.substr(0, 10)));
}

// Does nothing outside file mode. A file that cannot be opened leaves the header as reset() left
// it; the inputs are closed in either case.
void SGMLParser::readFileHeader(long offset)
{
    if (!fileMode_) return;
    reset();
    auto stream = inputStream(InputFile::open(filePath_, 0));
    if (stream && *stream) {
        // The full offset: sections of a large master file lie beyond 64 KB.
        stream->seekg(offset);
        // The earlier input is closed and the reader reset before the new file is named; the
        // stream handed over already stands at the offset.
        reader_->closeInputs();
        reader_->reset();
        reader_->setInputFile(filePath_);
        if (reader_->openDocument(true, std::move(stream)) == 1) readSectionHeader();
    }
    reader_->closeInputs();
}

void SGMLParser::readBufferHeader()
{
    if (!bufferMode_) return;
    if (startInput()) readSectionHeader();
    reader_->closeInputs();
}

} // namespace tamrin
