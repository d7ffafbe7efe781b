/*
 * Keeps a record's texts as views of the caller's bytes or as copies in the line itself, and
 * writes out the indented form on demand. Setting a text copies it and then points the views at
 * the copy. Copying a line points them at the new line's own strings.
 */
#include "sectiontext/lineformat/RixLine.h"

namespace tamrin {

IndentedText::operator std::string_view() const
{
    if (blanks_ == 0) return text_;
    // Built once and kept until set() clears ready_. The returned view points into made_, so use
    // it only until this object is set again or destroyed.
    if (!ready_) {
        pieces().assignTo(made_);
        ready_ = true;
    }
    return made_;
}

RixLine::RixLine(unsigned char kind_, std::string_view text_, unsigned char option) : numberedHeadingOption(option)
{
    setText(kind_, text_, 0);
}

RixLine::RixLine(const RixLine& other) { *this = other; }

RixLine& RixLine::operator=(const RixLine& other)
{
    if (this == &other) return *this;
    numberedHeadingOption = other.numberedHeadingOption;
    kind = other.kind;
    hasAttributes = other.hasAttributes;
    attributeKind = other.attributeKind;
    copyOwned(other);
    return *this;
}

// Texts the other line owns are copied into this one; viewed texts stay views
// of the same bytes.
void RixLine::copyOwned(const RixLine& other)
{
    ownsText_ = other.ownsText_;
    ownsAttributeText_ = other.ownsAttributeText_;
    textBlanks_ = other.textBlanks_;
    attributeBlanks_ = other.attributeBlanks_;
    if (ownsText_) ownText_ = other.ownText_;
    if (ownsAttributeText_) ownAttributeText_ = other.ownAttributeText_;
    text = ownsText_ ? std::string_view(ownText_) : other.text;
    attributeText = ownsAttributeText_ ? std::string_view(ownAttributeText_) : other.attributeText;
    // set() is used rather than copying the member, whose view would still point into the other
    // line's string.
    indentedText.set(text, textBlanks_);
    indentedAttributeText.set(attributeText, attributeBlanks_);
}

void RixLine::setText(unsigned char kind_, std::string_view text_, int indentColumn)
{
    ownText_.assign(text_);
    viewText(kind_, ownText_, indentColumn);
    // Must come last, since viewText clears the flag.
    ownsText_ = true;
}

void RixLine::setAttributeLine(unsigned char attributeKind_, std::string_view text_, int indentColumn)
{
    ownAttributeText_.assign(text_);
    viewAttributeLine(attributeKind_, ownAttributeText_, indentColumn);
    ownsAttributeText_ = true;
}


} // namespace tamrin
