#pragma once
// Lines of text kept back to back in one buffer, each named by its offset and
// length: an exporter writes thousands of short lines, and a string of its own
// for each cost an allocation and a free per line.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class LineList {
    struct Span {
        std::size_t offset;
        std::size_t size;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineList* list, std::size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        std::string_view operator[](difference_type n) const { return (*list_)[at_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { auto was = *this; ++at_; return was; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { auto was = *this; --at_; return was; }
        const_iterator& operator+=(difference_type n) { at_ += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const LineList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    using value_type = std::string_view;
    using size_type = std::size_t;
    using iterator = const_iterator;

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const { return {text_.data() + spans_[i].offset, spans_[i].size}; }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // At least the bytes of every line, without separators: room to reserve.
    std::size_t storedBytes() const { return text_.size(); }
    // The buffer every line lies in (with what replaced lines left behind):
    // what is nowhere in it is in no line.
    std::string_view storedText() const { return text_; }

    void reserve(std::size_t lines, std::size_t bytes = 0)
    {
        spans_.reserve(lines);
        text_.reserve(bytes);
    }
    void clear()
    {
        spans_.clear();
        text_.clear();
    }
    void push_back(std::string_view line) { spans_.push_back(store(line)); }
    void insert(std::size_t at, std::string_view line)
    {
        const Span span = store(line);
        spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), span);
    }
    // Line i becomes line: a line no longer than the old one keeps its place.
    void replace(std::size_t i, std::string_view line)
    {
        Span& span = spans_[i];
        if (line.size() <= span.size) {
            std::char_traits<char>::move(text_.data() + span.offset, line.data(), line.size());
            span.size = line.size();
            return;
        }
        span = store(line);
    }
    void append(const LineList& other)
    {
        // Grown by doubling: a list appended to a few lines at a time would
        // otherwise move its spans on every call.
        const std::size_t needed = spans_.size() + other.size();
        if (needed > spans_.capacity()) spans_.reserve(std::max(needed, 2 * spans_.capacity()));
        const std::size_t base = text_.size();
        text_ += other.text_;
        for (const Span& s : other.spans_) spans_.push_back({base + s.offset, s.size});
    }
    std::vector<std::string> strings() const { return {begin(), end()}; }

    friend bool operator==(const LineList& a, const LineList& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const LineList& a, const std::vector<std::string>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    Span store(std::string_view line)
    {
        const std::size_t offset = text_.size();
        text_.append(line.data(), line.size()); // safe when line lies in text_ itself
        return {offset, line.size()};
    }

    std::string text_;
    std::vector<Span> spans_;
};

} // namespace tamrin
