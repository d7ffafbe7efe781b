#pragma once
// The counted string of the element tree: element names, numbers, titles and
// attribute values. Capacity is the text length plus one (the terminator).
// The upper-case copy is built on first request and dropped on every change,
// so repeated no-case lookups of one name cost a single conversion. The text
// longer than a string holds in itself lives in the node pool: a section's
// tree makes and frees tens of thousands of runs of text together.
#include "master/parser/NodePool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tamrin {

class UString {
public:
    static constexpr std::string_view kClassName = "UString";
    static constexpr int kSchema = 1;

    UString() = default;
    explicit UString(const char* text); // null is the empty text
    explicit UString(std::string_view text);
    UString(const UString& other) : text_(other.text_) {}
    UString& operator=(const UString& other);
    ~UString() = default;

    // The text, terminated; it may hold NUL bytes of its own after a load.
    const char* get() const { return text_.c_str(); }
    std::string_view view() const { return text_; }
    int capacity() const { return static_cast<int>(text_.size()) + 1; }

    // The upper-case copy (OEM tables); differs is false when the text is
    // already all capitals.
    const std::string& upperCase(bool& differs) const;
    // False for different capacities without looking at the bytes.
    bool equals(const UString& other) const;
    // Byte order, unsigned.
    bool less(const UString& other) const;

    void assign(const UString& other);
    void set(std::string_view text);
    // True when the text changed. leading/trailing remove runs of ch at the
    // ends; collapse turns every run of blanks inside into one blank.
    bool trim(bool leading, bool collapse, bool trailing, char ch);

    // Appends the stored form: capacity (32-bit little-endian), then that many
    // bytes including the terminator.
    void store(std::string& out) const;
    // Reads the stored form from the front of in and consumes it. A capacity
    // of 0 or below gives the empty text. Returns false, changing nothing,
    // when in is short or the text is not terminated.
    bool load(std::string_view& in);

private:
    void changed() { upper_.reset(); }

    using Chars = std::basic_string<char, std::char_traits<char>, NodeAllocator<char>>;
    Chars text_;
    // Rarely asked for: a pointer keeps the run of text small.
    mutable std::unique_ptr<std::string> upper_;
};

} // namespace tamrin
