// Format detection: a fixed sequence of tests on the first bytes of a section.
#include "store/headers/HDRUtils.h"

#include "platform/AsciiNoCase.h"


#include <algorithm>
#include <cstring>

namespace tamrin {

namespace {

constexpr std::size_t kSgmlProbeBytes = 120;

using Bytes = const unsigned char*;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The first bytes as the SGML test sees them: up to the first zero byte, in
// lower case, with a document type declaration and the white space after it
// removed.
std::string sgmlProbe(const char* buffer, std::size_t length)
{
    const std::size_t n = std::min(length, kSgmlProbeBytes);
    const void* nul = std::memchr(buffer, 0, n);
    std::string probe(buffer, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : n);
    std::transform(probe.begin(), probe.end(), probe.begin(), asciiLower);
    if (probe.find("<!doctype") != std::string::npos) {
        const std::size_t close = probe.find('>');
        if (close != std::string::npos)
            probe.erase(0, close + 1);
        const auto firstText = std::find_if_not(probe.begin(), probe.end(), isWhite);
        probe.erase(probe.begin(), firstText);
    }
    return probe;
}

// A section, a lower-level section or a mini-specification: each is a section file of its own.
bool isSectionUnitProbe(const std::string& probe)
{
    for (const char* unit : {"sect id=", "sectl2 id=", "sectl3 id=", "sectl4 id=", "minispec id="})
        if (probe.find(unit) != std::string::npos)
            return true;
    return false;
}

bool startsWithBytes(const char* buffer, std::size_t length, std::initializer_list<unsigned char> bytes)
{
    if (length < bytes.size())
        return false;
    return std::equal(bytes.begin(), bytes.end(), reinterpret_cast<Bytes>(buffer));
}

SectionFormat detect(const char* buffer, std::size_t length, bool templateFlag)
{
    using namespace sectionformat;
    const auto byte = [buffer, length](std::size_t i) -> int {
        return i < length ? reinterpret_cast<Bytes>(buffer)[i] : -1;
    };
    if (byte(0) == 0x00 && byte(1) == 0x03 && (byte(2) == ' ' || byte(2) == '!'))
        return LineFormat;
    if (isSectionUnitProbe(sgmlProbe(buffer, length)))
        return templateFlag ? Template : Sgml;
    if (startsWithNoCase(std::string_view(buffer, length), "{\\rtf"))
        return Rtf;
    if (startsWithBytes(buffer, length, {0xD0, 0xCF, 0x11, 0xE0}))
        return Word;
    if (startsWithBytes(buffer, length, {0xFF, 'W', 'P', 'C'}))
        return WordPerfect;
    if (byte(0) != 0x00)
        return Unknown;
    // A line-format text without its format line: a first record that names
    // a section is a title page of something else, unless it is a "-" line.
    if (byte(2) == '-')
        return LineFormat;
    const std::string_view rest(buffer + 1, length - 1);
    const std::string_view firstRecord = rest.substr(0, rest.find('\0'));
    const bool namesSection = firstRecord.find("Sect") != std::string_view::npos ||
                              firstRecord.find("SECT") != std::string_view::npos;
    return namesSection ? Unknown : LineFormat;
}

} // namespace

int HDRUtils::chkSectionFormat(const char* buffer, std::size_t length, SectionFormat& out, bool templateFlag)
{
    out = sectionformat::Unknown;
    format = detect(buffer ? buffer : "", buffer ? length : 0, templateFlag);
    out = format;
    return 0;
}

int HDRUtils::chkSectionBuffer(const char* buffer, std::size_t length, SectionFormat& out)
{
    out = sectionformat::Unknown;
    if (!buffer || length < kMinSectionBytes) {
        format = sectionformat::Unknown;
        return err::BufferTooShort;
    }
    return chkSectionFormat(buffer, length, out, true);
}

} // namespace tamrin
