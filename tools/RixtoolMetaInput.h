#pragma once
// Shared by the subcommands that work on a section's meta list: reading a
// stored section file and showing its OEM text on a UTF-8 terminal.
#include "platform/CodePage1252.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "tools/OrderedFileRun.h"
#include "tools/RixtoolCommand.h"

#include <array>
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
// (both byte by byte), with whether it stays the same byte.
struct ShownBytes {
    std::array<std::string, 256> text;
    std::array<bool, 256> same{};
};

inline const ShownBytes& shownBytes()
{
    static const ShownBytes table = [] {
        ShownBytes t;
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            t.text[b] = tamrin::ansiToUtf8(tamrin::codePages().oemToAnsiText(one));
            t.same[b] = b >= 32 && b != '<' && b != 0xB0 && t.text[b] == one;
        }
        return t;
    }();
    return table;
}

// Section text for the terminal, appended to out: line breaks ("<br>") and
// hard spaces as blanks, other control characters left out.
inline void appendShown(std::string& out, std::string_view oem)
{
    const ShownBytes& bytes = shownBytes();
    std::size_t i = 0;
    while (i < oem.size()) {
        const auto c = static_cast<unsigned char>(oem[i]);
        if (bytes.same[c]) {
            // Runs of bytes that show as themselves go over whole.
            std::size_t j = i + 1;
            while (j < oem.size() && bytes.same[static_cast<unsigned char>(oem[j])]) ++j;
            out.append(oem.data() + i, j - i);
            i = j;
        } else if (c == '<' && oem.substr(i, 4) == "<br>") {
            out += bytes.text[' '];
            i += 4;
        } else {
            if (c == 0xB0) out += bytes.text[' ']; // the hard space
            else if (c >= 32) out += bytes.text[c];
            ++i;
        }
    }
}

inline std::string shown(std::string_view oem)
{
    std::string text;
    text.reserve(oem.size());
    appendShown(text, oem);
    return text;
}

} // namespace rixtool
