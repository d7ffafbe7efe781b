#include "store/import/DocumentTypes.h"

#include "platform/StringCatalog.h"
#include "store/import/DocumentConverter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

std::array<DocumentTypeInfo, kDocTypeCount> gTypes = {{
    {134, false, false, false, false}, {133, true, false, true, true},  {133, true, true, false, true},
    {131, true, false, false, true},   {130, true, true, false, false}, {129, true, true, false, false},
    {137, true, true, false, false},   {132, true, false, false, false}, {135, false, false, false, false},
    {0, false, false, false, false},   {133, true, false, true, true},  {140, true, false, true, true},
}};

// How much of a compound document is searched for its summary stream.
constexpr std::size_t kMaxCompoundScan = std::size_t(16) << 20;

bool hasSummaryStream(int fd, std::size_t fileSize)
{
    // The directory entry's name, "\x05SummaryInformation", in UTF-16LE.
    static const std::string name = [] {
        std::string n;
        for (char c : std::string_view("\x05SummaryInformation")) {
            n += c;
            n += '\0';
        }
        return n;
    }();
    std::string data(std::min(fileSize, kMaxCompoundScan), '\0');
    const ssize_t got = ::pread(fd, data.data(), data.size(), 0);
    if (got <= 0)
        return false;
    data.resize(static_cast<std::size_t>(got));
    return data.find(name) != std::string::npos;
}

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

const DocumentTypeInfo& documentTypeInfo(int type)
{
    return gTypes[static_cast<std::size_t>(type >= 0 && type < kDocTypeCount ? type : kDocEmbedded)];
}

void scanForConverters(bool converterInstalled)
{
    for (std::size_t t = 0; t < gTypes.size(); ++t) {
        if (!gTypes[t].viaConverter)
            continue;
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
    for (int i = 0; i < part; ++i) {
        from = text.find('\n', from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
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
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    unsigned char head[8] = {};
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    int type = kDocText;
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
        type = hasSummaryStream(fd, static_cast<std::size_t>(st.st_size)) ? kDocWord6Alt : kDocWord;
    }
    ::close(fd);
    return type;
}

} // namespace tamrin
