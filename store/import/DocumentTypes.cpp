/*
 * Tells what kind of document a file holds by matching its first bytes against known signatures,
 * with deeper scans for compound and zip files and a text test when no signature fits. The
 * resulting number indexes one table of name strings and flags, shared by the whole process.
 * scanForConverters rewrites the flags of the converter kinds, so it has to run before those are
 * relied on. The text helpers turn plain text bytes into the Windows-1252 form the import works
 * with.
 */
#include "store/import/DocumentTypes.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "store/import/DocumentConverter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// Indexed by DocumentType, so the rows must stay in the order of the enum. The values are name
// string, read, write, duplicate and viaConverter. The table is not constant: scanForConverters
// changes read and write in it.
std::array<DocumentTypeInfo, kDocTypeCount> gTypes = {{
    {134, false, false, false, false}, {133, true, false, true, true},  {133, true, true, false, true},
    {131, true, false, false, true},   {130, true, true, false, false}, {129, true, true, false, false},
    {137, true, true, false, false},   {132, true, false, false, false}, {135, false, false, false, false},
    {0, false, false, false, false},   {133, true, false, true, true},  {140, true, false, true, true},
    {138, true, false, false, true},   {139, true, false, false, true}, {136, false, false, false, false},
}};

// How much of a compound document is searched for its summary stream.
constexpr std::size_t kMaxCompoundScan = std::size_t(16) << 20;

bool hasSummaryStream(int fd, std::size_t fileSize)
{
    // The directory entry's name, "\x05SummaryInformation", in UTF-16LE.
    static const std::string name = [] {
        // The name is plain ASCII, so its UTF-16LE form is each character followed by a zero byte.
        std::string n;
        for (char c : std::string_view("\x05SummaryInformation")) {
            n += c;
            n += '\0';
        }
        return n;
    }();
    // A name that lies beyond the scan limit is not found, and the file is then typed as if it had
    // no summary stream.
    std::string data(std::min(fileSize, kMaxCompoundScan), '\0');
    const ssize_t got = ::pread(fd, data.data(), data.size(), 0);
    if (got <= 0)
        return false;
    data.resize(static_cast<std::size_t>(got));
    return data.find(name) != std::string::npos;
}

// How much of a zip is searched for the names that tell its kind, at its
// start (the local headers) and at its end (the central directory).
constexpr std::size_t kZipScan = std::size_t(1) << 20;
// How much of a would-be text file is looked at.
constexpr std::size_t kTextScan = std::size_t(64) << 10;

std::string readAt(int fd, std::size_t offset, std::size_t count)
{
    std::string data(count, '\0');
    const ssize_t got = ::pread(fd, data.data(), count, static_cast<off_t>(offset));
    // A failed read gives an empty string and a short one just the bytes obtained, so callers must
    // check the size.
    data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return data;
}

// An OpenDocument file names its kind first, in its uncompressed "mimetype"
// entry; a Word document holds "word/document.xml".
int zipDocumentType(int fd, std::size_t fileSize)
{
    const std::string head = readAt(fd, 0, std::min(fileSize, kZipScan));
    constexpr std::string_view kOdt = "mimetypeapplication/vnd.oasis.opendocument.text";
    // A zip local header has 30 fixed bytes before the entry name. With no extra field, the stored
    // data follows the name at once, so name and content can be compared as one run of text.
    if (head.size() >= 30 + kOdt.size() && head.compare(30, kOdt.size(), kOdt) == 0) {
        const std::string_view rest = std::string_view(head).substr(30 + kOdt.size());
        // What follows the kind must be the next zip record, which starts with 'P', or
        // "-template". Another suffix, such as "-master", names a different kind and is not
        // accepted here.
        if (rest.empty() || rest[0] == 'P' || rest.starts_with("-template"))
            return kDocOpenDocument;
    }
    // A file of up to 1 MiB is already covered by head. For one of 1.5 MiB, head covers the first
    // 1 MiB and tail the last, overlapping in the middle.
    const std::string tail =
        fileSize > kZipScan ? readAt(fd, fileSize - std::min(fileSize, kZipScan), kZipScan) : std::string();
    for (const std::string& part : {head, tail})
        if (part.find("word/document.xml") != std::string::npos)
            return kDocOpenXml;
    return kDocUnknown;
}

bool isUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence must end inside the text: a lone 0xC3 as the last byte gives i + 1 equal to
        // the size and is refused.
        if (i + static_cast<std::size_t>(more) >= s.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: 0xC3 0xA9 starts with 3 and becomes 3 * 64 + 0x29
            // = 0xE9.
            cp = cp << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Only the path's letters are folded to lower case, so the suffix must be given in lower case.
bool endsWithNoCase(const std::string& path, std::string_view suffix)
{
    if (path.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = path[path.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

bool looksLikeText(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Bytes from 0x80 up pass, so both UTF-8 and Windows-1252 text are accepted. Zero bytes do
        // not, which turns away UTF-16 text with ASCII letters in it.
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f')
            continue;
        if (c == 0x1A && i + 1 == bytes.size())
            continue;
        return false;
    }
    return true;
}

std::string plainTextAsAnsi(std::string_view bytes)
{
    std::string_view text = bytes;
    const bool bom = text.starts_with("\xEF\xBB\xBF");
    if (bom)
        text.remove_prefix(3);
    // When the rest is not valid UTF-8 the bytes come back unchanged, a leading byte-order mark
    // included.
    if (!isUtf8(text))
        return std::string(bytes);
    return utf8ToAnsi(text);
}

const DocumentTypeInfo& documentTypeInfo(int type)
{
    // Any number outside the table, such as the -1 of a file that could not be opened, gets the
    // embedded kind's row, which has no name and no read flag. The reference is into the live
    // table, so a later scan shows through it.
    return gTypes[static_cast<std::size_t>(type >= 0 && type < kDocTypeCount ? type : kDocEmbedded)];
}

void scanForConverters(bool converterInstalled)
{
    for (std::size_t t = 0; t < gTypes.size(); ++t) {
        if (!gTypes[t].viaConverter)
            continue;
        // Of the kinds read through the converter, only kDocWord can also be written.
        const bool write = t == kDocWord;
        gTypes[t].read = converterInstalled;
        gTypes[t].write = write && converterInstalled;
    }
}

std::string docTypeName(int type, int part)
{
    const int id = documentTypeInfo(type).nameString;
    if (id == 0)
        return {};
    const std::string text = loadString(id);
    std::size_t from = 0;
    // Skips one line feed for each part: for "A\nB", part 1 starts after the line feed and gives
    // "B", while part 2 finds no further line feed and gives an empty name.
    for (int i = 0; i < part; ++i) {
        from = text.find('\n', from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    // For the last part find returns npos; the count is then far larger than the rest, and substr
    // stops at the end of the text.
    return text.substr(from, text.find('\n', from) - from);
}

int docTypeFromFile(const std::string& path, std::string* error)
{
    // Never blocks on a FIFO or device: they are refused before reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "'" + path + "' cannot be opened: " + (fd < 0 ? std::strerror(errno) : "not a regular file");
        // The file may be open at this point, when it is a folder or device or fstat failed, so it
        // is closed here.
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    unsigned char head[8] = {};
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    // Plain text is the starting assumption. It stands when no signature matches and the bytes
    // pass the text test in the last branch.
    int type = kDocText;
    // With no bytes to look at, the name decides. Names other than .doc and .rtf, for example an
    // empty .docx, stay plain text.
    if (n <= 0) {
        if (endsWithNoCase(path, ".doc"))
            type = kDocWord;
        else if (endsWithNoCase(path, ".rtf"))
            type = kDocRtf;
    } else if (n >= 5 && std::memcmp(head, "{\\rtf", 5) == 0) {
        type = kDocRtf;
    } else if (n >= 4 && head[0] == 0xDB && head[1] == 0xA5 && head[2] == 0x2D && head[3] == 0x00) {
        type = kDocWinWord2;
    } else if (n >= 2 && head[0] == 'M' && head[1] == 'Z') {
        type = kDocProgram;
    } else if (n >= 2 && (head[0] == 0x31 || head[0] == 0x32) && head[1] == 0xBE) {
        type = kDocWrite;
    } else if (n == 8 && std::memcmp(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) {
        // Compound files share one signature, so the summary stream's name decides between the two
        // Word types.
        type = hasSummaryStream(fd, static_cast<std::size_t>(st.st_size)) ? kDocWord6Alt : kDocWord;
    } else if (n >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0) {
        // The zip signature alone is not enough: an archive that holds neither known document kind
        // comes back as unknown.
        type = zipDocumentType(fd, static_cast<std::size_t>(st.st_size));
    } else if (!looksLikeText(readAt(fd, 0, std::min(static_cast<std::size_t>(st.st_size), kTextScan)))) {
        type = kDocUnknown;
    }
    ::close(fd);
    return type;
}

} // namespace tamrin
