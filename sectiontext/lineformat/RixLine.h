#pragma once
// One record of a section's stored line text: its kind byte, its text and an
// optional attribute line marking bold and underlined columns.
#include <string>
#include <string_view>

namespace tamrin {

class RixLine {
public:
    RixLine() = default;
    RixLine(unsigned char kind, std::string_view text, unsigned char option);

    // indentColumn > 0 prefixes (indentColumn - 1) blanks to the indented forms.
    void setText(unsigned char kind, std::string_view text, int indentColumn);
    void setAttributeLine(unsigned char attributeKind, std::string_view text, int indentColumn);
    void clearAttributeLine();

    RixLine& assign(const RixLine& other) { return *this = other; }
    void copyFrom(const RixLine& other) { *this = other; }

    // 1: the bare numbered heading form ("1 GENERAL") counts as a PART heading.
    unsigned char numberedHeadingOption = 0;
    unsigned char kind = 0;
    std::string text;
    std::string indentedText;
    unsigned char hasAttributes = 0;
    unsigned char attributeKind = 0;
    std::string attributeText;
    std::string indentedAttributeText;
};

// Drops trailing blanks, tabs and line-end characters.
std::string_view trimTrailingWhite(std::string_view text);
// Builds (indentColumn - 1) blanks + text into out, reusing out's storage.
void buildIndented(std::string& out, std::string_view text, int indentColumn);

} // namespace tamrin
