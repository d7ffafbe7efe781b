/*
 * Keeps section codes in a growing array whose entries in use end at highest_.
 */
#include "store/undo/CodenumArray.h"

#include <algorithm>

namespace tamrin {

void CodenumArray::add(std::uint32_t code)
{
    // On a default-constructed array next is 0 and no storage exists, so the resize gives two
    // entries: the code and the 0x8000 after it.
    const auto next = static_cast<std::size_t>(highest_ + 1);
    // Keep the trailing 0x8000 that walks over the array stop at.
    if (next + 1 >= codes_.size())
        codes_.resize(next + 2, kNone);
    codes_[next] = code;
    ++highest_;
}

void CodenumArray::fill(std::uint32_t value)
{
    std::fill(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(size()), value);
}

void CodenumArray::sort()
{
    std::sort(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(size()));
}

void CodenumArray::release()
{
    // This drops the trailing 0x8000 too, so operator[] has nothing to read until add grows the
    // array again.
    codes_.clear();
    codes_.shrink_to_fit();
    highest_ = -1;
}

CodenumArray joined(const CodenumArray& first, const CodenumArray& second)
{
    CodenumArray both(first.size() + second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        both.add(first[i]);
    for (std::size_t i = 0; i < second.size(); ++i)
        both.add(second[i]);
    return both;
}

} // namespace tamrin
