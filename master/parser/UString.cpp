/*
 * Keeps a text together with an upper-case copy built on demand, and writes and reads its stored
 * form. Methods that change the text call changed(), which drops that copy; trim() and
 * self-assignment leave it in place when nothing changes. load() accepts what store() writes.
 */
#include "master/parser/UString.h"

#include "sectiontext/lineformat/OemCase.h"

#include <cstring>

namespace tamrin {

UString::UString(const char* text) : text_(text ? text : "") {}

UString::UString(std::string_view text) : text_(text) {}

UString& UString::operator=(const UString& other)
{
    assign(other);
    return *this;
}

const std::string& UString::upperCase(bool& differs) const
{
    // Built inside a const method, so two threads must not make the first call on one string at
    // once. The returned reference ends with the next change of the text.
    if (!upper_) upper_ = std::make_unique<std::string>(toOemUpper(view()));
    differs = *upper_ != view();
    return *upper_;
}

bool UString::equals(const UString& other) const
{
    return capacity() == other.capacity() && text_ == other.text_;
}

bool UString::less(const UString& other) const
{
    // std::string compares through char_traits<char>, which orders bytes as unsigned.
    return text_ < other.text_;
}

void UString::assign(const UString& other)
{
    if (this == &other) return;
    text_ = other.text_;
    changed();
}

void UString::set(std::string_view text)
{
    text_.assign(text);
    changed();
}

bool UString::trim(bool leading, bool collapse, bool trailing, char ch)
{
    if (text_.empty()) return false;
    std::string_view v = view();
    if (leading) {
        const std::size_t first = v.find_first_not_of(ch);
        v.remove_prefix(first == std::string_view::npos ? v.size() : first);
    }
    if (trailing) {
        const std::size_t last = v.find_last_not_of(ch);
        v = v.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    Chars result;
    result.reserve(v.size());
    for (char c : v) {
        // Collapsing looks at blanks whatever ch is, and runs after the ends are cut: trim(true,
        // true, true, ' ') turns "  a  b " into "a b".
        if (collapse && c == ' ' && !result.empty() && result.back() == ' ') continue;
        result.push_back(c);
    }
    if (result == text_) return false;
    text_ = std::move(result);
    changed();
    return true;
}

void UString::store(std::string& out) const
{
    // For "ab" the capacity is 3, so the output gains the bytes 3, 0, 0, 0, 'a', 'b', 0.
    const std::uint32_t cap = static_cast<std::uint32_t>(capacity());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((cap >> (8 * i)) & 0xFF));
    out.append(text_.data(), text_.size() + 1); // the terminator travels with the text
}

bool UString::load(std::string_view& in)
{
    if (in.size() < 4) return false;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    const std::int32_t cap = static_cast<std::int32_t>(raw);
    if (cap <= 0) {
        in.remove_prefix(4);
        text_.clear();
        changed();
        return true;
    }
    const std::size_t n = static_cast<std::size_t>(cap);
    // A capacity beyond the input, or bytes without their terminator, is a
    // damaged archive: refuse it rather than read past it.
    if (in.size() - 4 < n || in[4 + n - 1] != '\0') return false;
    // n counts the terminator, so n - 1 bytes are text; NUL bytes among them are kept.
    text_.assign(in.data() + 4, n - 1);
    in.remove_prefix(4 + n);
    changed();
    return true;
}

} // namespace tamrin
