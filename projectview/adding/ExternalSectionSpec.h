#pragma once
// The records the section-entry dialogs fill: an external section (number,
// title, outside file) or a new section, and a link to another project. One
// is made per command and written by its dialog only on OK. Texts are ANSI.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

struct ExternalSectionSpec {
    // kind: 0 nothing to store, 1 number and title, 2 number and title with an
    // outside file, 3 an outside file only.
    int kind = 1;
    int useListFile = 0;
    std::string number = "000000";
    int numberInvalid = 0;
    std::string title;
    std::string headerDate; // at most 15 characters
    std::uint8_t pages = 0; // 255 unknown
    char language = 0;      // 0, 'E' or 'F'
    int countPages = 1;
    int readFileHeader = 0;
    std::string externalFile;
    int fileRole = 1;
    std::uint8_t fileOptions = 0; // 0x08, 0x10, 0x20, 0x40
    int pathKind = 0;             // 1 full path, 2 relative to the project's folder
    std::string relativePath;
    std::string listFile;
    int editResult = 0; // 1 fields edited, 2 a new outside file chosen
    std::string newFile;

    // The defaults, with today's date as the header date.
    void init();
};

struct ProjectLinkSpec {
    // kind: 0 unknown (nothing is added), 1 with the linked project's title
    // and issue, 2 a bare link.
    int kind = 1;
    std::string title;
    std::string issue; // at most 15 characters
    char language = 0;
    int linkOption = 1;
    std::string projectFile;
    int pathKind = 1; // 1 full path, 2 relative
    std::string relativePath;

    void init();
};

// Today's date as "yyyy/mm/dd".
std::string todayText();

// The master issue a project header names by index: "unknown" for 0 and
// for any index the table does not hold.
std::string_view issueName(int index);

// The issue of a project header's issue word: bits 8-15 when bit 28 is set,
// else none (empty).
std::string issueOfWord(std::uint32_t word);

} // namespace tamrin
