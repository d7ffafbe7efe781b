/*
 * Stores attribute names and values in two strings and gives out 1-based offsets as identifiers.
 * Interning reuses an equal entry or appends a new one; name and value read the text back through
 * the length byte at that offset. attributeAt and findAttribute resolve an element's pairs through
 * the same pool. Identifiers last until reset, but the returned views last only until the pool
 * next changes, since appending may move its storage.
 */
#include "master/parser/AttributePool.h"

#include "master/parser/AsciiCase.h"
#include "master/layout/ParserLog.h"

namespace tamrin {

namespace {

// Appends the entry unless an equal one is in the pool already; a match
// inside a longer entry reads back the same text because the length byte
// leads. Returns the 1-based offset of the entry's length byte.
int intern(std::string& pool, const std::string& entry, std::size_t capacity, const ParserLog* log)
{
    const auto at = pool.find(entry);
    if (at != std::string::npos) return static_cast<int>(at) + 1;
    // Identifier 0 stands for a dropped entry, and the readers turn it into an empty text.
    if (pool.size() + entry.size() + 1 > capacity) {
        if (log)
            log->traceLine("WARNING: Attribute pool full, '" + entry.substr(1) + "' dropped.");
        return 0;
    }
    pool += entry;
    // The pool has grown already, so its size less the entry's is the entry's start. In an empty
    // pool the name "id" gets 1 and takes three bytes, so the next new name gets 4.
    return static_cast<int>(pool.size() - entry.size()) + 1;
}

} // namespace

int AttributePool::internName(std::string_view name)
{
    if (name.empty()) return 0;
    if (name.size() > kMaxNameLength) {
        if (log_) log_->traceLine("WARNING: Attribute name '" + std::string(name) + "' cut to 14 characters.");
        name = name.substr(0, kMaxNameLength);
    }
    std::string entry(1, static_cast<char>(name.size()));
    entry.append(name);
    return intern(names_, entry, kNameCapacity, log_);
}

int AttributePool::internValue(std::string_view value)
{
    if (value.size() > kMaxValueLength) {
        if (log_) log_->traceLine("WARNING: Attribute value '" + std::string(value) + "' cut to 82 characters.");
        value = value.substr(0, kMaxValueLength);
    }
    // The length byte reaches '0' + 82 = 130, beyond a signed char, which is why value() reads it
    // as unsigned. A match inside another entry works too: with "3b1a" stored, the value "a" is
    // sought as "1a", found at index 2 and gets identifier 3, which reads back "a".
    std::string entry(1, static_cast<char>('0' + value.size()));
    entry.append(value);
    return intern(values_, entry, kValueCapacity, log_);
}

void AttributePool::reset()
{
    names_.clear();
    values_.clear();
}

std::string_view AttributePool::name(int id) const
{
    if (id < 1 || static_cast<std::size_t>(id) > names_.size()) return {};
    const std::size_t at = static_cast<std::size_t>(id) - 1;
    const std::size_t len = static_cast<unsigned char>(names_[at]);
    return std::string_view(names_).substr(at + 1, len);
}

std::string_view AttributePool::value(int id) const
{
    if (id < 1 || static_cast<std::size_t>(id) > values_.size()) return {};
    const std::size_t at = static_cast<std::size_t>(id) - 1;
    const int len = static_cast<unsigned char>(values_[at]) - '0';
    // An empty value is stored as a lone '0', so it reads the same as identifier 0.
    if (len <= 0) return {};
    return std::string_view(values_).substr(at + 1, static_cast<std::size_t>(len));
}

// The name is copied, but the value is a view into the pool and must be used before the pool
// changes. A pair without a value still returns true.
bool attributeAt(const AttributePool& pool, const std::vector<AttributePair>& pairs, int index, std::string& name,
                 std::string_view& value)
{
    name.clear();
    value = {};
    if (index < 1 || static_cast<std::size_t>(index) > pairs.size()) return false;
    const AttributePair& p = pairs[static_cast<std::size_t>(index) - 1];
    name.assign(pool.name(p.nameId));
    value = pool.value(p.valueId);
    return true;
}

bool findAttribute(const AttributePool& pool, const std::vector<AttributePair>& pairs, std::string_view name,
                   std::string& value)
{
    value.clear();
    for (const AttributePair& p : pairs) {
        if (!equalsNoCase(pool.name(p.nameId), name)) continue;
        value.assign(pool.value(p.valueId));
        // The first pair of that name decides, even when its value is empty; a later duplicate is
        // not looked at.
        return !value.empty();
    }
    return false;
}

} // namespace tamrin
