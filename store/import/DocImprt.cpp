/*
 * Loads one document in two forms and hands it out piece by piece. DocInit has to come first: it
 * types the file and reads its bytes through CDocConvert, then, when asked to open, captures the
 * plain text. DocHdr takes the page header from the RTF, or from a fixed placeholder for plain
 * text, while DocBody hands out paragraphs cut from the captured text. Both set up their source on
 * the first call and then step a counter, returning -1 at the end.
 */
#include "store/import/DocImprt.h"

#include "master/layout/MasterFamilyTitle.h"
#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/util/FileUtils.h"
#include "store/import/DocumentTypes.h"
#include "store/import/RTFParse.h"

#include <algorithm>
#include <filesystem>

namespace tamrin {
namespace {

// Column 1-26, 27 and 57 of the placeholder header of a plain-text document.
std::string threeColumns(std::string_view a, std::string_view b, std::string_view c)
{
    // The first resize pads a short first column to 26, so the second starts in column 27. The
    // second resize pads to 56, or cuts a middle text longer than 30 characters, so the third
    // starts in column 57 whatever the lengths.
    std::string line(a.substr(0, 26));
    line.resize(26, ' ');
    line += b;
    line.resize(56, ' ');
    return line + std::string(c);
}

} // namespace

std::vector<std::string> placeholderHeaderLines(bool french)
{
    const auto& title = french ? kMasterFamilyTitleFrench : kMasterFamilyTitleEnglish;
    return {"A-RIX12345++", threeColumns(title[0], "This is the", "Section   12345"),
            threeColumns(title[1], "Section", "Page  1"), threeColumns(title[2], "Title", "1998-12-31")};
}

bool isDivisionZeroOrOneName(const std::string& path)
{
    const std::string name = std::filesystem::path(path).stem().string();
    const std::size_t first = name.find_first_of("0123456789");
    if (first == std::string::npos)
        return false;
    const std::size_t end = name.find_first_not_of("0123456789", first);
    const std::string digits = name.substr(first, end == std::string::npos ? std::string::npos : end - first);
    // The whole first run of digits counts: "spec01330.rtf" gives "01330" and is accepted, while
    // "013300" has six digits and is refused, as is "1-01330", whose first run is just "1".
    return digits.size() == 5 && (digits.rfind("00", 0) == 0 || digits.rfind("01", 0) == 0);
}

int CDocConvert::readDocument(const std::string& path)
{
    std::string why;
    type_ = docTypeFromFile(path, &why);
    if (type_ < 0) {
        notifier().show(Severity::Warning, formatMessage(loadString(61697), {path}));
        return 0;
    }
    std::error_code ec;
    // On an error file_size returns the largest value, not 0, so a failed size query does not pass
    // for an empty file and goes on to the later checks.
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        notifier().show(Severity::Warning, formatMessage(loadString(183), {path}));
        // The unknown type has no read flag, which keeps DocInit from trying to capture text from
        // the empty file.
        type_ = kDocUnknown;
        return 0;
    }
    // This refreshes the read flags in the shared type table, so it has to run before the flag is
    // tested below; until then the converter kinds are marked readable whether or not a converter
    // is installed.
    scanForConverters(converter_.available());
    if (type_ == kDocUnknown) {
        notifier().show(Severity::Warning, formatMessage(loadString(184), {path}));
        return 0;
    }
    if (!documentTypeInfo(type_).read) {
        notifier().show(Severity::Info, formatMessage(loadString(179), {docTypeName(type_), path}));
        return 0;
    }
    // No box here: 0 just means the buffer stays empty. DocInit still reports success for plain
    // text if captureText then reads it.
    if (type_ == kDocText)
        return 0;
    if (documentTypeInfo(type_).viaConverter) {
        const ConversionResult r = converter_.convert(path, "rtf", kMaxBuffer);
        if (!r.ok) {
            notifier().show(Severity::Warning, r.error);
            return 0;
        }
        buffer_ = r.output;
        return 1;
    }
    // A StoreError that tests true is a failure. The buffer is cleared on that path because DocHdr
    // takes a non-empty buffer as a document to parse.
    if (const StoreError e = readFileIntoBuffer(path, buffer_, kMaxBuffer)) {
        notifier().show(Severity::Warning, formatMessage(loadString(e == err::FileMissingForRead ? 61729 : 61733), {path}));
        buffer_.clear();
        return 0;
    }
    if (type_ == kDocOemText)
        buffer_ = codePages().oemToAnsiText(buffer_);
    return 1;
}

DocImprt::DocImprt(DocumentConverter converter) : converter_(std::move(converter)) {}

DocImprt::~DocImprt() = default;

void DocImprt::trace(const std::string& text)
{
    if (traceOn_)
        log().write(text);
}

// Replaces the captured text and line count only on success. Types other than the two text ones go
// through the converter, RTF included, so an RTF file can be read by CDocConvert and still fail
// here when no converter is installed.
bool DocImprt::captureText(const std::string& path, int type)
{
    std::string text;
    if (type == kDocText || type == kDocOemText) {
        if (readFileIntoBuffer(path, text, kMaxCapturedText) != err::Ok)
            return false;
        text = type == kDocOemText ? codePages().oemToAnsiText(text) : plainTextAsAnsi(text);
    } else {
        const ConversionResult r = converter_.convert(path, "txt", kMaxCapturedText);
        if (!r.ok) {
            notifier().show(Severity::Warning, r.error);
            return false;
        }
        // LibreOffice begins its UTF-8 text with a byte-order mark.
        std::string_view utf8 = r.output;
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
            utf8.remove_prefix(3);
        text = utf8ToAnsi(utf8);
    }
    captured_ = std::move(text);
    // A last line without a line feed counts too: "a\nb" has one line feed and gives 2, "a\n"
    // gives 1, and empty text gives 0 without calling back() on it.
    capturedLines_ = captured_.empty() ? 0 : static_cast<int>(std::count(captured_.begin(), captured_.end(), '\n')) +
                                                 (captured_.back() == '\n' ? 0 : 1);
    return true;
}

int DocImprt::DocInit(bool traceFlag, bool open, const std::string& path, int option)
{
    traceOn_ = traceFlag;
    trace("DocInit: filename='" + path + "'");
    divisionFlag_ = isDivisionZeroOrOneName(path);
    option_ = option;
    // CDocConvert keeps a reference to converter_, not a copy. The member is declared before
    // convert_ and so is destroyed after it.
    convert_ = std::make_unique<CDocConvert>(converter_);
    const int read = convert_->readDocument(path);
    bool captured = false;
    const int type = convert_->type();
    if (open && type >= 0 && documentTypeInfo(type).read) {
        // The table is created only when the document is opened and readable; without it DocBody
        // answers -1.
        table_ = std::make_unique<ParagraphTable>();
        captured = captureText(path, type);
    }
    // A plain-text document is read only as its captured text.
    return (read == 1 || captured) ? 1 : 0;
}

int DocImprt::DocHdr(std::size_t lineSize, std::string& line, std::size_t& length, bool keepTabs)
{
    line.clear();
    length = 0;
    const int type = documentType();
    // The header is gathered once, so keepTabs has an effect on the first call only.
    if (headerCalls_++ == 0) {
        // A document the converter read (.docx, .odt) is held as its RTF too.
        const bool rtf = type == kDocWord6 || type == kDocRtf || type == kDocWord6Alt || type == kDocWord97 ||
                         (type >= 0 && documentTypeInfo(type).viaConverter);
        if (rtf && convert_ && !convert_->buffer().empty()) {
            trace("DocHdr: first invocation, line size=" + std::to_string(lineSize));
            header_ = std::make_unique<RTFParse>(convert_->buffer(), kMaxHeaderLines);
            header_->parseDocument(keepTabs);
            headerLines_ = header_->lines();
            headerTabStops_ = header_->tabStops();
            // Drops blank lines from the end of the header; an empty line counts as blank as well.
            // Blank lines between others stay, so line positions are kept.
            while (!headerLines_.empty() && headerLines_.back().find_first_not_of(' ') == std::string::npos)
                headerLines_.pop_back();
        } else if (type == kDocText) {
            headerLines_ = placeholderHeaderLines(french_);
        }
    }
    // The end is -1 because 0 is a valid result: an empty line inside the header.
    if (headerInUse_ >= static_cast<int>(headerLines_.size()))
        return -1;
    std::string text = headerLines_[static_cast<std::size_t>(headerInUse_++)];
    if (type != kDocText)
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    // The length is taken after trailing blanks are removed but before the cut, so a caller sees a
    // cut line by a return value smaller than length.
    length = text.size();
    line = text.substr(0, lineSize);
    return static_cast<int>(line.size());
}

int DocImprt::DocBody(std::size_t lineSize, std::string& line, std::size_t& length, std::uint8_t& level)
{
    line.clear();
    length = 0;
    if (bodyCalls_++ == 0) {
        trace("DocBody:\tfirst invocation, line size=" + std::to_string(lineSize) + "\n\tfile: bytes=" +
              std::to_string(captured_.size()) + " lines=" + std::to_string(capturedLines_));
        // Any non-zero option has the same effect on the parser as the French setting.
        body_ = std::make_unique<PARParse>(captured_, divisionFlag_, french_ || option_ != 0);
        // The import tells notes by their word: the paragraphs keep it.
        body_->keepNoteWords(true);
    }
    if (!table_)
        return -1;
    // The parser fills the table in batches: it is asked for more only when the paragraphs at hand
    // are used up, and false from it ends the body.
    if (table_->remaining() == 0 && !body_->fillTable(*table_))
        return -1;
    const ImportParagraph& p = table_->entries[table_->handedOut++];
    std::string text = p.text;
    // Tabs go before the length is measured, so length counts the text without them.
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    length = text.size();
    line = text.substr(0, lineSize);
    level = p.level;
    return static_cast<int>(line.size());
}

void DocImprt::DocClose()
{
    trace("DocClose");
    // With convert_ gone, documentType() answers -1 again.
    convert_.reset();
    header_.reset();
    body_.reset();
    table_.reset();
    captured_.clear();
    capturedLines_ = 0;
}

} // namespace tamrin
