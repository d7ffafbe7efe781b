#pragma once
// One record of a section's stored line text: its kind byte, its text and an
// optional attribute line marking bold and underlined columns.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

// A text with blanks in front of it (a record at its indent column), as
// pieces: cut and trimmed without the blanks being written out.
struct IndentedView {
    std::size_t blanks = 0;
    std::string_view text;

    std::size_t size() const { return blanks + text.size(); }
    // The first n columns.
    IndentedView cutTo(std::size_t n) const
    {
        if (n <= blanks) return {n, {}};
        return {blanks, text.substr(0, n - blanks)};
    }
    // From column index `from` on.
    IndentedView cutFrom(std::size_t from) const
    {
        if (from <= blanks) return {blanks - from, text};
        return {0, text.substr(std::min(from - blanks, text.size()))};
    }
    // Without trailing blanks (only blanks left: empty).
    IndentedView trimmedOfBlanks() const
    {
        std::size_t n = text.size();
        while (n > 0 && text[n - 1] == ' ') --n;
        if (n == 0) return {};
        return {blanks, text.substr(0, n)};
    }
    void assignTo(std::string& out) const
    {
        out.clear();
        appendTo(out);
    }
    void appendTo(std::string& out) const
    {
        if (blanks) out.append(blanks, ' ');
        out.append(text);
    }
};

// The indented form of a record's text, written out only when first asked for
// (the meta list reads the pieces; the writers that want one string get it here).
class IndentedText {
public:
    void set(std::string_view text, std::size_t blanks)
    {
        text_ = text;
        blanks_ = blanks;
        ready_ = false;
    }
    IndentedView pieces() const { return {blanks_, text_}; }
    operator std::string_view() const;
    friend bool operator==(const IndentedText& a, std::string_view b) { return std::string_view(a) == b; }

private:
    std::string_view text_;
    std::size_t blanks_ = 0;
    mutable std::string made_;
    mutable bool ready_ = false;
};

class RixLine {
public:
    RixLine() = default;
    // A line holding its own copy of the text.
    RixLine(unsigned char kind, std::string_view text, unsigned char option);
    RixLine(const RixLine& other);
    RixLine& operator=(const RixLine& other);

    // indentColumn > 0 prefixes (indentColumn - 1) blanks to the indented forms.
    // The set forms copy the text into the line; the view forms point at the
    // caller's bytes, which must outlive the line's use (the reader's buffer).
    void setText(unsigned char kind, std::string_view text, int indentColumn);
    void viewText(unsigned char kind_, std::string_view text_, int indentColumn)
    {
        ownsText_ = false;
        kind = kind_;
        text = text_;
        textBlanks_ = blanksBefore(indentColumn);
        indentedText.set(text, textBlanks_);
    }
    void setAttributeLine(unsigned char attributeKind, std::string_view text, int indentColumn);
    void viewAttributeLine(unsigned char attributeKind_, std::string_view text_, int indentColumn)
    {
        ownsAttributeText_ = false;
        hasAttributes = 1;
        attributeKind = attributeKind_;
        attributeText = text_;
        attributeBlanks_ = blanksBefore(indentColumn);
        indentedAttributeText.set(attributeText, attributeBlanks_);
    }
    void clearAttributeLine()
    {
        ownsAttributeText_ = false;
        hasAttributes = 0;
        attributeKind = 0;
        attributeText = {};
        attributeBlanks_ = 0;
        indentedAttributeText.set({}, 0);
    }

    RixLine& assign(const RixLine& other) { return *this = other; }
    void copyFrom(const RixLine& other) { *this = other; }

    // 1: the bare numbered heading form ("1 GENERAL") counts as a PART heading.
    unsigned char numberedHeadingOption = 0;
    unsigned char kind = 0;
    std::string_view text;
    IndentedText indentedText;
    unsigned char hasAttributes = 0;
    unsigned char attributeKind = 0;
    std::string_view attributeText;
    IndentedText indentedAttributeText;

private:
    static std::size_t blanksBefore(int indentColumn)
    {
        return indentColumn > 1 ? static_cast<std::size_t>(indentColumn - 1) : 0;
    }
    void copyOwned(const RixLine& other);

    // The copies of texts that were set rather than viewed.
    std::string ownText_;
    std::string ownAttributeText_;
    bool ownsText_ = false;
    bool ownsAttributeText_ = false;
    std::size_t textBlanks_ = 0;
    std::size_t attributeBlanks_ = 0;
};

// Drops trailing blanks, tabs and line-end characters.
inline std::string_view trimTrailingWhite(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0) {
        const char c = text[n - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
        --n;
    }
    return text.substr(0, n);
}

} // namespace tamrin
