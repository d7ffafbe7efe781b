#pragma once
// One line of the line format with its attribute line, as the re-emission
// builds it. It travels between the walk and the exporters as this typed
// value, never packed into a string.
#include <string_view>

namespace tamrin {

class RixDataLinePair {
public:
    static constexpr int kMaxText = 160;

    virtual ~RixDataLinePair() = default;
    virtual void assign(const RixDataLinePair& other) { copyFrom(other); }
    // Appends the other's text and attributes (each cut at 160 characters),
    // keeping the deeper text level and attribute kind.
    virtual void append(const RixDataLinePair& other);
    // Copies everything; the other's attribute kind is taken as a level.
    virtual void copyFrom(const RixDataLinePair& other);

    void clear();
    void setText(unsigned char kind, std::string_view text);
    void setAttributes(unsigned char kind, std::string_view attributes);
    std::string_view text() const { return {textLine, textLength}; }
    std::string_view attributes() const { return {attributeLine, attributeLength}; }

    unsigned char textLength = 0;
    unsigned char attributeLength = 0;
    unsigned char flag = 0;
    unsigned char textKind = 0;
    char textLine[kMaxText + 1] = {};
    unsigned char textLengthCopy = 0;
    unsigned char attributeKind = 0;
    char attributeLine[kMaxText + 1] = {};
    unsigned char attributeLengthCopy = 0;
};

} // namespace tamrin
