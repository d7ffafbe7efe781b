#pragma once
// Shared by the subcommands that work on a section's meta list: reading a
// stored section file and showing its OEM text on a UTF-8 terminal.
#include "platform/CodePage1252.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "tools/RixtoolCommand.h"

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
        std::cerr << "rixtool " << command << ": cannot read '" << path << "': " << e.what() << "\n";
        return false;
    }
}

// The meta list of a section text; null (with a message) when it holds none.
inline std::unique_ptr<tamrin::MyMetaList> sectionMetaList(const std::string& command, const std::string& path,
                                                          const std::string& text)
{
    auto list = tamrin::buildSectionMetaList(text);
    if (!list) std::cerr << "rixtool " << command << ": " << path << " has no section text\n";
    return list;
}

// Section text for the terminal: OEM to ANSI to UTF-8, line breaks as blanks.
inline std::string shown(std::string_view oem)
{
    std::string text;
    text.reserve(oem.size());
    std::size_t i = 0;
    while (i < oem.size()) {
        // Runs of plain characters go over whole.
        std::size_t j = i;
        while (j < oem.size() && oem[j] != '<' && oem[j] != '\xB0' && static_cast<unsigned char>(oem[j]) >= 32) ++j;
        text.append(oem.substr(i, j - i));
        if (j == oem.size()) break;
        i = j + 1;
        if (oem.substr(j, 4) == "<br>") {
            text += ' ';
            i = j + 4;
        } else if (oem[j] == '\xB0') {
            text += ' '; // the hard space
        } else if (oem[j] == '<') {
            text += '<';
        }
    }
    return tamrin::ansiToUtf8(tamrin::codePages().oemToAnsiText(text));
}

} // namespace rixtool
