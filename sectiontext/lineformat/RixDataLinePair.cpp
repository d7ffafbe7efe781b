/*
 * Fills, copies and joins a text line and its attribute line in fixed buffers, each write going
 * through one helper that cuts at 160 characters and whose result is stored in both the length and
 * its copy.
 */
#include "sectiontext/lineformat/RixDataLinePair.h"

#include <algorithm>
#include <cstring>

namespace tamrin {
namespace {

unsigned char appendCut(char* line, unsigned char length, std::string_view more)
{
    // length must not exceed 160, or the subtraction would wrap to a huge room. With length 150
    // and 20 more characters, 10 are copied and the terminator goes to index 160, the last byte.
    const std::size_t n = std::min<std::size_t>(more.size(), RixDataLinePair::kMaxText - length);
    std::memcpy(line + length, more.data(), n);
    line[length + n] = 0;
    return static_cast<unsigned char>(length + n);
}

// Raises a plain level into the attribute range, so 0x03 becomes 0x43, while 0x40 and above stay.
unsigned char asAttributeKind(unsigned char kind) { return kind < 0x40 ? static_cast<unsigned char>(kind + 0x40) : kind; }

} // namespace

void RixDataLinePair::clear() { *this = RixDataLinePair(); }

void RixDataLinePair::setText(unsigned char kind, std::string_view text)
{
    textKind = kind;
    textLength = appendCut(textLine, 0, text);
    textLengthCopy = textLength;
}

void RixDataLinePair::setAttributes(unsigned char kind, std::string_view attributes)
{
    attributeKind = kind;
    attributeLength = appendCut(attributeLine, 0, attributes);
    attributeLengthCopy = attributeLength;
}

void RixDataLinePair::copyFrom(const RixDataLinePair& other)
{
    flag = other.flag;
    setText(other.textKind, other.text());
    setAttributes(asAttributeKind(other.attributeKind), other.attributes());
}

void RixDataLinePair::append(const RixDataLinePair& other)
{
    textLength = appendCut(textLine, textLength, other.text());
    textLengthCopy = textLength;
    attributeLength = appendCut(attributeLine, attributeLength, other.attributes());
    attributeLengthCopy = attributeLength;
    textKind = std::max(textKind, other.textKind);
    attributeKind = std::max(attributeKind, asAttributeKind(other.attributeKind));
}

} // namespace tamrin
