#pragma once
// Shared by the subcommands that work on a section's meta list: reading a
// stored section file and showing its OEM text on a UTF-8 terminal.
#include "platform/CodePage1252.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/util/ByteScan.h"
#include "tools/OrderedFileRun.h"
#include "tools/RixtoolCommand.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace rixtool {

// The bytes of a section file of at most the section bound; false (with a
// message) when it cannot be read.
inline bool readSectionText(const std::string& command, const std::string& path, std::string& text)
{
    try {
        return readInputFile(path, text, kMaxSectionBytes);
    } catch (const std::exception& e) {
        errors() << "rixtool " << command << ": cannot read '" << path << "': " << e.what() << "\n";
        return false;
    }
}

// The meta list of a section text; null (with a message) when it holds none.
inline std::unique_ptr<tamrin::MyMetaList> sectionMetaList(const std::string& command, const std::string& path,
                                                          const std::string& text)
{
    auto list = tamrin::buildSectionMetaList(text);
    if (!list) errors() << "rixtool " << command << ": " << path << " has no section text\n";
    return list;
}

// Each byte of section text as the terminal shows it: OEM to ANSI to UTF-8
// (both byte by byte; hard spaces as blanks, other control characters
// left out: at most three bytes), with whether it stays the same byte.
struct ShownBytes {
    std::array<std::array<char, 4>, 256> text{};
    std::array<unsigned char, 256> size{};
    std::array<bool, 256> same{};
    bool printableSame = true; // every byte from ' ' to '~' but '<' stays the same
};

inline const ShownBytes& shownBytes()
{
    static const ShownBytes table = [] {
        ShownBytes t;
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            const std::string text = b < 32 ? std::string() : tamrin::ansiToUtf8(tamrin::codePages().oemToAnsiText(one));
            const auto u = static_cast<std::size_t>(b);
            t.size[u] = static_cast<unsigned char>(text.copy(t.text[u].data(), t.text[u].size()));
            t.same[u] = b >= 32 && b != '<' && b != 0xB0 && text == one;
            if (b >= ' ' && b <= '~' && b != '<') t.printableSame = t.printableSame && t.same[u];
        }
        // The hard space shows as a blank.
        t.text[0xB0] = t.text[' '];
        t.size[0xB0] = t.size[' '];
        return t;
    }();
    return table;
}

// The room writeShown needs for a text: each byte's form written whole, and
// one block past the end.
inline std::size_t shownRoom(std::string_view oem) { return 4 * oem.size() + 16; }

// Section text for the terminal, written at d, which has shownRoom(oem)
// bytes of room (those past what it shows may be overwritten); the end of
// what it shows. Line breaks ("<br>") and hard spaces show as blanks, other
// control characters not at all; printable ASCII, most of the text, goes
// over sixteen bytes at a time.
inline char* writeShown(char* d, std::string_view oem)
{
    const ShownBytes& bytes = shownBytes();
    const std::size_t n = oem.size();
    const char* const s = oem.data();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (bytes.printableSame) {
            // Each block is copied whole and the copy kept up to its first
            // byte that shows otherwise (or starts a line break).
            const __m128i angle = _mm_set1_epi8('<');
            for (; i + 16 <= n; i += 16, d += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
                const unsigned plain = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, angle), tamrin::bytesInRange16(s + i, ' ', '~'))));
                if (plain != 0xFFFF) {
                    const auto k = static_cast<std::size_t>(std::countr_zero(~plain));
                    i += k;
                    d += k;
                    break;
                }
            }
            if (i >= n) break;
        }
#endif
        const auto c = static_cast<unsigned char>(s[i]);
        if (bytes.same[c]) {
            *d++ = s[i++];
        } else if (c == '<' && oem.substr(i, 4) == "<br>") {
            std::memcpy(d, bytes.text[' '].data(), 4);
            d += bytes.size[' '];
            i += 4;
        } else {
            std::memcpy(d, bytes.text[c].data(), 4);
            d += bytes.size[c];
            ++i;
        }
    }
    return d;
}

// The same appended to out.
inline void appendShown(std::string& out, std::string_view oem)
{
    const std::size_t at = out.size();
    out.resize(at + shownRoom(oem));
    out.resize(static_cast<std::size_t>(writeShown(out.data() + at, oem) - out.data()));
}

inline std::string shown(std::string_view oem)
{
    std::string text;
    text.reserve(oem.size());
    appendShown(text, oem);
    return text;
}

} // namespace rixtool
