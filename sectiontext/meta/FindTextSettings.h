#pragma once
// The find-and-replace settings: one record kept in the system settings for
// the run of the program (never in the profile), copied whole to and from the
// find dialog and read by the text search. Option words hold 1 (off) or 2 (on)
// unless noted.
#include <cstdint>

namespace tamrin {

struct FindTextSettings {
    std::int32_t scope = 0;            // 0 unset, 1 edited, 2 all plain, 3 structured sections
    std::int32_t languageSelector = 0; // caller's copy: 1 interface, 2 other, 3 both
    std::int32_t replace = 0;          // nonzero: replace mode
    std::int32_t readAsFrench = 0;
    std::int32_t privatePublicFilter = 0;
    std::int32_t matchCase = 1;
    std::int32_t matchSpace = 1;
    std::int32_t wholeWords = 1;
    std::int32_t inBrackets = 1;
    std::int32_t aloneInBrackets = 1;
    std::int32_t keepCase = 0; // 0/1
    char findText[81] = {};
    char replaceText[81] = {};
    std::int32_t caseFormsApart = 1;
    std::int32_t listEverySection = 1;
    std::int32_t showLineText = 1;
    std::int32_t logToMessageWindow = 0; // 0/1
    std::uint16_t partMask = 15;         // bit 0 header, bits 1-3 PARTs 1-3
    std::uint16_t kindMask = 255;        // bit 0 entry title, 1 title lines, 2 paragraphs, 3 spec notes, 4 tables
    std::int32_t spare[3] = {0, 0, 0};   // caller's copy: [1] project language, [2] private/public filter
};

static_assert(sizeof(FindTextSettings) == 240, "the record is copied whole between dialog and settings");

} // namespace tamrin
