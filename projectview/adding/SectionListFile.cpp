/*
 * Reads a list of sections from a text file and takes its lines apart. readSectionListFile loads
 * the bytes and hands them to splitSectionListText, which first converts the whole text to ANSI
 * and then cuts it at the line ends. parseSectionListLine is a separate step that the caller
 * applies to each line, and it reports through a status how many fields it found. Nothing is
 * shared between calls.
 */
#include "projectview/adding/SectionListFile.h"

#include "platform/CodePage1252.h"
#include "platform/InputFile.h"

#include <cerrno>

namespace tamrin {

namespace {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        // The lead byte gives the count of following bytes, the first bits of the code point and
        // the least value that length may encode. C0 80 decodes to 0, which is below 0x80, so it
        // is refused as overlong.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The remaining size includes the lead byte, so a sequence cut off at the end of the text
        // is caught before its missing bytes are read.
        if (text.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// One invalid sequence makes the whole text count as ANSI. Plain ASCII is valid UTF-8, so it takes
// the decoding path.
std::string listTextToAnsi(std::string_view bytes)
{
    if (!isValidUtf8(bytes))
        return std::string(bytes);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return utf8ToAnsi(bytes);
}

// Empty lines inside the text are kept, but a final line end adds none: "a\r\n\r\nb\n" gives "a",
// "" and "b".
std::vector<std::string> splitSectionListText(std::string_view bytes)
{
    const std::string text = listTextToAnsi(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text, start, end - start);
        // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// lines is emptied first, so after a failure it holds nothing from an earlier read.
StoreError readSectionListFile(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    InputFile in = InputFile::open(path, kMaxListFileBytes);
    if (!in.ok()) {
        switch (in.errorNumber()) {
        case ENOENT: return err::FileMissingForRead;
        case EFBIG: return err::ReadFailed;
        default: return err::OpenFailed;
        }
    }
    std::string bytes;
    if (!in.readAll(bytes))
        return err::ReadFailed;
    lines = splitSectionListText(bytes);
    return err::Ok;
}

SectionListLine parseSectionListLine(std::string_view line)
{
    SectionListLine out;
    if (trimBlanks(line).empty())
        return out;
    char separator = ' ';
    if (line.find('\t') != std::string_view::npos)
        separator = '\t';
    else if (line.find(',') != std::string_view::npos)
        separator = ',';
    // Blanks around the fields do not count as separators.
    const std::string_view body = separator == ' ' ? trimBlanks(line) : line;
    const std::size_t first = body.find(separator);
    if (first == std::string_view::npos) {
        out.status = SectionListLine::NoSeparator;
        return out;
    }
    // The title is everything between the first and the last separator, so it may contain
    // separators itself: "12, Pumps, valves, 30" gives number "12", title "Pumps, valves" and
    // pages "30".
    const std::size_t last = body.rfind(separator);
    out.number = std::string(trimBlanks(body.substr(0, first)));
    // A single separator fills only the number; title and pages stay empty.
    if (first == last) {
        out.status = SectionListLine::TwoFields;
        return out;
    }
    out.status = SectionListLine::ThreeFields;
    out.title = std::string(trimBlanks(body.substr(first + 1, last - first - 1)));
    out.pages = std::string(trimBlanks(body.substr(last + 1)));
    return out;
}

} // namespace tamrin
