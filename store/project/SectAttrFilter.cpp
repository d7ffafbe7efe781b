/*
 * Builds a short list of criteria and tests a section's values against it: within a criterion
 * every test must pass, while across the list the first match decides, so an empty list matches
 * nothing.
 */
#include "store/project/SectAttrFilter.h"

namespace tamrin {

bool SectAttrFilter::addCriterion(std::int32_t type, std::int32_t level, std::uint8_t mask, bool require)
{
    const std::uint32_t needed = type == 1 ? 2 : 1;
    // Testing count first keeps the unsigned subtraction from wrapping.
    if (count > kMaxCriteria || kMaxCriteria - count < needed)
        return false;
    auto add = [&](std::int32_t t) {
        SectAttrCriterion& c = criteria[count++];
        c = SectAttrCriterion{};
        c.type = t;
        c.level = level;
        c.mask = mask;
        c.require = require ? 1 : 0;
    };
    add(type);
    if (type == 1)
        add(6);
    return true;
}

bool SectAttrFilter::followsLinks() const
{
    for (std::uint32_t i = 0; i < count && i < kMaxCriteria; ++i)
        if (criteria[i].followLinks)
            return true;
    return false;
}

bool SectAttrFilter::matches(const SectAttrCriterion& c, const SectAttrValues& e)
{
    if (c.kind != e.kind)
        return false;
    if (c.type != SectAttrCriterion::kAnyType && c.type != e.type)
        return false;
    if (c.level != SectAttrCriterion::kAnyLevel && c.level != e.level)
        return false;
    if (c.mask != SectAttrCriterion::kAnyMask && (c.mask & e.mask) == 0)
        return false;
    if (c.flagMask != 0) {
        // One agreeing bit is enough, counted only among bits the entry has set. With flagMask 6,
        // setBits 2, and both values 2, wanted is 2 and bit 2 agrees, so the test passes.
        const std::uint8_t wanted = c.flagMask & e.setBits;
        if ((wanted & ~(e.values ^ c.flagValue)) == 0)
            return false;
    }
    if (c.require && e.required == 0)
        return false;
    return true;
}

bool SectAttrFilter::matches(const SectAttrValues& e) const
{
    for (std::uint32_t i = 0; i < count && i < kMaxCriteria; ++i)
        if (matches(criteria[i], e))
            return true;
    return false;
}

} // namespace tamrin
