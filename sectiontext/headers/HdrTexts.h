#pragma once
// The texts that fill one section header (in memory only). Texts are OEM
// bytes; a 0x0E byte inside a text marks a line break for the header engine.
#include <array>
#include <cstdint>
#include <string_view>

namespace tamrin {

struct HdrTexts {
    enum SetBit : std::uint8_t {
        ProjectNameSet = 0x02,
        SectionTitleSet = 0x04,
        SectionNumberSet = 0x08,
        PageTextSet = 0x10,
        DateSet = 0x20,
        SecondProjectLineSet = 0x40,
    };

    std::int32_t language = 0; // 0 English, 1 French
    std::array<std::int32_t, 5> words{0, 0, 1, 0, 0};
    std::uint8_t setBits = 0;
    std::uint8_t reserved = 0;
    std::array<char, 181> projectNameEnglish{};
    std::array<char, 181> projectNameFrench{};
    std::array<char, 121> sectionTitleEnglish{};
    std::array<char, 121> sectionTitleFrench{};
    std::array<char, 121> secondProjectLine{};
    std::array<char, 29> sectionNumber{};
    std::array<char, 13> pageText{};
    std::array<char, 65> date{};

    void clear();
    void clearTexts();
    void setProjectName(std::string_view text, bool french);
    void setSectionTitle(std::string_view text);
    void setSecondProjectLine(std::string_view text);
    void setSectionNumber(std::string_view text);
    void setPageText(std::string_view text);
    void setDateText(std::string_view text);
};

} // namespace tamrin
