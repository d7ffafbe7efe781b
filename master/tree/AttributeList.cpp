/*
 * Keeps a list of attributes in one pooled block: a header, an Entry for each attribute, then the
 * characters of the names and values. make sizes and allocates the block, fill writes one
 * attribute into it, and replace builds a new block and swaps it in, since a longer value has no
 * room in the old one.
 */
#include "master/tree/AttributeList.h"

#include "master/parser/NodePool.h"

#include <cstring>
#include <limits>
#include <new>

namespace tamrin {

AttributeList::Block* AttributeList::make(std::size_t count, std::size_t chars)
{
    const std::size_t bytes = sizeof(Block) + count * sizeof(Entry) + chars;
    // The size and the offsets are stored in 32 bits, so a larger block could not be described.
    if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    auto* b = static_cast<Block*>(nodepool::allocate(bytes));
    b->bytes = static_cast<std::uint32_t>(bytes);
    b->count = static_cast<std::uint32_t>(count);
    return b;
}

// at is the next free offset from the start of the block and is moved on. With at 100, a name of 2
// characters and a value of 3 lie at 100 and 102, and at becomes 105.
void AttributeList::fill(Block* b, std::size_t i, const ElementAttribute& a, std::size_t& at)
{
    char* chars = reinterpret_cast<char*>(b);
    Entry& e = reinterpret_cast<Entry*>(b + 1)[i];
    e.nameAt = static_cast<std::uint32_t>(at);
    e.nameLength = static_cast<std::uint32_t>(a.name.size());
    if (!a.name.empty()) std::memcpy(chars + at, a.name.data(), a.name.size());
    at += a.name.size();
    e.valueAt = static_cast<std::uint32_t>(at);
    e.valueLength = static_cast<std::uint32_t>(a.value.size());
    if (!a.value.empty()) std::memcpy(chars + at, a.value.data(), a.value.size());
    at += a.value.size();
}

void AttributeList::release(Block* b) noexcept
{
    // The pool is given the size the block was allocated with, which is why the header keeps it.
    if (b) nodepool::release(b, b->bytes);
}

void AttributeList::replace(std::size_t i, const ElementAttribute& a)
{
    const std::size_t n = size();
    if (i >= n) return;
    // The new block is filled before the old one goes: a may view the old one.
    std::size_t chars = a.name.size() + a.value.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k == i) continue;
        const ElementAttribute o = (*this)[k];
        chars += o.name.size() + o.value.size();
    }
    // make can throw, but nothing has changed by then and the list keeps its old block.
    Block* b = make(n, chars);
    std::size_t at = sizeof(Block) + n * sizeof(Entry);
    for (std::size_t k = 0; k < n; ++k) fill(b, k, k == i ? a : (*this)[k], at);
    Block* old = block_;
    block_ = b;
    release(old);
}

} // namespace tamrin
