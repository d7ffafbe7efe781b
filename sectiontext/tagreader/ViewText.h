#pragma once
// Internal to sectiontext/tagreader/.
// The tag reader's text in view, and behind its end the bytes already read
// but not yet in view: the reader takes the source in large blocks while
// its answers still see the text in the short pieces they were made for.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamrin {

class ViewText {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // The text in view.
    std::size_t size() const { return end_; }
    // A byte in view; '\0' at or past the end, as a string gives at its end.
    char operator[](std::size_t i) const { return i < end_ ? bytes_[i] : '\0'; }
    const char* data() const { return bytes_.data(); }
    operator std::string_view() const { return {bytes_.data(), end_}; }
    std::string_view view() const { return *this; }

    std::size_t find(char c, std::size_t from) const { return view().find(c, from); }
    std::size_t find(std::string_view s, std::size_t from) const { return view().find(s, from); }
    int compare(std::size_t pos, std::size_t n, std::string_view s) const { return view().compare(pos, n, s); }
    std::string substr(std::size_t pos, std::size_t n) const { return std::string(view().substr(pos, n)); }

    // Text put in at or before the end of the view becomes part of it.
    void insert(std::size_t at, std::string_view s)
    {
        bytes_.insert(at, s);
        end_ += s.size();
    }
    // Drops the first n bytes (all in view).
    void dropFront(std::size_t n)
    {
        bytes_.erase(0, n);
        end_ -= n;
    }
    // The view ends earlier; what followed stays behind it, in order.
    void cutAt(std::size_t at) { end_ = at; }

    // Bytes held, in view and behind it: this many may be read from data().
    std::size_t stored() const { return bytes_.size(); }
    // Bytes behind the view.
    std::size_t behind() const { return bytes_.size() - end_; }
    const char* behindData() const { return bytes_.data() + end_; }
    // n of the bytes behind the view come into it.
    void show(std::size_t n) { end_ += n; }
    // Bytes read from the source go behind what is there.
    void appendBehind(std::string_view s) { bytes_.append(s); }
    void appendBehind(char c) { bytes_.push_back(c); }

private:
    std::string bytes_;
    std::size_t end_ = 0;
};

} // namespace tamrin
