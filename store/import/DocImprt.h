#pragma once
// Reads a word-processor document for the import: its RTF (the page header
// is taken from it) and its plain text (cut into paragraphs), handed out as
// header lines and body paragraphs with their levels.
#include "store/import/DocumentConverter.h"
#include "store/import/PARParse.h"
#include "store/import/RTFParse.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tamrin {

class RTFParse;

// The document's text as bytes: RTF (or raw bytes) of at most 240,000 bytes.
class CDocConvert {
public:
    static constexpr std::size_t kMaxBuffer = 240000;

    explicit CDocConvert(const DocumentConverter& converter) : converter_(converter) {}
    // 1 when the document was read into the buffer; 0 otherwise, after a box
    // naming the file or its type (plain text is not read here: its text is
    // the captured text).
    int readDocument(const std::string& path);
    int type() const { return type_; }
    const std::string& buffer() const { return buffer_; }

private:
    const DocumentConverter& converter_;
    int type_ = -1;
    std::string buffer_;
};

class DocImprt {
public:
    static constexpr int kMaxHeaderLines = 8;
    static constexpr std::size_t kMaxCapturedText = std::size_t(16) << 20;

    explicit DocImprt(DocumentConverter converter = DocumentConverter());
    ~DocImprt();

    // Reads the document; with open, also captures its plain text. 1 when
    // the document was read one way or the other, 0 when not.
    int DocInit(bool trace, bool open, const std::string& path, int option);
    // The next header line, cut to lineSize (its full length in length);
    // -1 when there is none.
    int DocHdr(std::size_t lineSize, std::string& line, std::size_t& length, bool keepTabs);
    // The next body paragraph without tabs, cut to lineSize, with its level
    // byte; -1 when there is none.
    int DocBody(std::size_t lineSize, std::string& line, std::size_t& length, std::uint8_t& level);
    void DocClose();
    // The tab stops of the header lines DocHdr hands out (RTF only).
    const std::vector<RTFParse::TabStop>& headerTabStops() const { return headerTabStops_; }

    bool divisionFlag() const { return divisionFlag_; }
    int documentType() const { return convert_ ? convert_->type() : -1; }
    const std::string& capturedText() const { return captured_; }
    int capturedLines() const { return capturedLines_; }
    // The paragraph parser's language (French warning texts).
    void setFrench(bool french) { french_ = french; }

private:
    void trace(const std::string& text);
    bool captureText(const std::string& path, int type);

    DocumentConverter converter_;
    std::unique_ptr<CDocConvert> convert_;
    std::unique_ptr<RTFParse> header_;
    std::unique_ptr<PARParse> body_;
    std::unique_ptr<ParagraphTable> table_;
    std::vector<std::string> headerLines_;
    std::vector<RTFParse::TabStop> headerTabStops_;
    bool traceOn_ = false;
    int headerCalls_ = 0;
    int headerInUse_ = 0;
    int bodyCalls_ = 0;
    bool divisionFlag_ = false;
    bool french_ = false;
    int option_ = 0;
    std::string captured_;
    int capturedLines_ = 0;
};

// The header a document without one is given: a marker line and three lines
// of three columns (the master family's title, a section title, number, page
// and date).
std::vector<std::string> placeholderHeaderLines(bool french);

// Whether a file's base name marks a section of division 00 or 01: its first
// run of digits is exactly five long and starts with "00" or "01".
bool isDivisionZeroOrOneName(const std::string& path);

} // namespace tamrin
