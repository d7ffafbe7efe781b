#pragma once
// The attributes of one element, names and values together in one block of
// the node pool: a tree holds thousands of attributes, made on the reading
// thread and freed on another, and a vector of strings cost the general
// allocator a call for the vector and one for each longer value, with a walk
// over every string at teardown.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace tamrin {

// One attribute as its element holds it; the views last as long as the
// element's list is unchanged.
struct ElementAttribute {
    std::string_view name;
    std::string_view value;
};

class AttributeList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementAttribute;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ElementAttribute;

        const_iterator() = default;
        const_iterator(const AttributeList* list, std::size_t i) : list_(list), i_(i) {}
        ElementAttribute operator*() const { return (*list_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const AttributeList* list_ = nullptr;
        std::size_t i_ = 0;
    };

    AttributeList() = default;
    ~AttributeList() { release(block_); }
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;

    std::size_t size() const { return block_ ? block_->count : 0; }
    bool empty() const { return size() == 0; }
    ElementAttribute operator[](std::size_t i) const
    {
        const Entry& e = entries()[i];
        const char* chars = reinterpret_cast<const char*>(block_);
        return {{chars + e.nameAt, e.nameLength}, {chars + e.valueAt, e.valueLength}};
    }
    ElementAttribute front() const { return (*this)[0]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Replaces the whole list with n attributes, attributeAt(i) giving the
    // i-th; n == 0 leaves it empty.
    template <class AttributeAt>
    void assign(std::size_t n, AttributeAt&& attributeAt)
    {
        if (n == 0) {
            release(std::exchange(block_, nullptr));
            return;
        }
        std::size_t chars = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const ElementAttribute a = attributeAt(i);
            chars += a.name.size() + a.value.size();
        }
        Block* b = make(n, chars);
        std::size_t at = sizeof(Block) + n * sizeof(Entry);
        for (std::size_t i = 0; i < n; ++i) fill(b, i, attributeAt(i), at);
        // The old block goes only once the new one is whole: a failed make leaves the list as it was.
        release(std::exchange(block_, b));
    }
    // Replaces attribute i (the views in a may point into this list).
    void replace(std::size_t i, const ElementAttribute& a);

private:
    struct Block {
        std::uint32_t bytes; // the whole block, for handing it back
        std::uint32_t count;
    };
    struct Entry {
        std::uint32_t nameAt, nameLength, valueAt, valueLength; // offsets from the block's start
    };

    const Entry* entries() const { return reinterpret_cast<const Entry*>(block_ + 1); }
    static Block* make(std::size_t count, std::size_t chars);
    static void fill(Block* b, std::size_t i, const ElementAttribute& a, std::size_t& at);
    static void release(Block* b) noexcept;

    Block* block_ = nullptr;
};

} // namespace tamrin
