#include "sectiontext/lineformat/RixLine.h"

namespace tamrin {

RixLine::RixLine(unsigned char kind_, std::string_view text_, unsigned char option)
    : numberedHeadingOption(option), kind(kind_), text(text_), indentedText(text_)
{
}

std::string_view trimTrailingWhite(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0) {
        const char c = text[n - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
        --n;
    }
    return text.substr(0, n);
}

void buildIndented(std::string& out, std::string_view text, int indentColumn)
{
    out.clear();
    if (indentColumn > 1) out.append(static_cast<std::size_t>(indentColumn - 1), ' ');
    out.append(text);
}

void RixLine::setText(unsigned char kind_, std::string_view text_, int indentColumn)
{
    kind = kind_;
    text.assign(text_);
    buildIndented(indentedText, text, indentColumn);
}

void RixLine::setAttributeLine(unsigned char attributeKind_, std::string_view text_, int indentColumn)
{
    hasAttributes = 1;
    attributeKind = attributeKind_;
    attributeText.assign(text_);
    buildIndented(indentedAttributeText, attributeText, indentColumn);
}

void RixLine::clearAttributeLine()
{
    hasAttributes = 0;
    attributeKind = 0;
    attributeText.clear();
    indentedAttributeText.clear();
}

} // namespace tamrin
