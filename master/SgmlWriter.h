#pragma once
// Writes an element tree back as SGML: start tags with their attributes, the
// text with its bytes as entity references, and end tags (none for elements
// written without one). Paragraph titles are written back in front of the
// content. The option rewrite rules are off, as every caller here leaves them.
#include <string>
#include <string_view>

namespace tamrin {

class Tag;

class SgmlWriter {
public:
    // kind 1 start tag, 2 end tag, 3 text, 0 a break after a text element.
    void event(int kind, int element, std::string_view text, const std::string* attributes = nullptr);
    void writeElement(const Tag& element);
    const std::string& text() const { return out_; }

private:
    std::string out_;
    bool afterText_ = false;
};

// The tag name the writer gives an element number; empty: not written.
std::string sgmlTagName(int element);

} // namespace tamrin
