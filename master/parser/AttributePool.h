#pragma once
// Interned attribute names and values of the element being read. Elements
// keep attributes as pairs of pool identifiers (1-based offsets of an entry's
// length byte); identifiers stay valid until the pools are emptied, which the
// parse driver does after every top-level element.
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class ParserLog;

struct AttributePair {
    int nameId = 0;
    int valueId = 0; // 0: the attribute has no value
};

class AttributePool {
public:
    // The entry formats limit a name to 14 and a value to 82 characters;
    // longer ones are cut with a warning rather than corrupting the pool.
    static constexpr std::size_t kMaxNameLength = 14;
    static constexpr std::size_t kMaxValueLength = 82;
    // Capacities of the pools (each keeps room for a closing NUL). An entry
    // that no longer fits is dropped with a warning: interning is a search
    // of the whole pool, so an unbounded pool would make hostile input slow.
    static constexpr std::size_t kNameCapacity = 2004;
    static constexpr std::size_t kValueCapacity = 62001;

    explicit AttributePool(const ParserLog* log = nullptr) : log_(log) {}

    int internName(std::string_view name);
    int internValue(std::string_view value);
    void reset();

    std::string_view name(int id) const;
    // The value of an identifier; empty for identifier 0.
    std::string_view value(int id) const;

    std::size_t namesUsed() const { return names_.size(); }
    std::size_t valuesUsed() const { return values_.size(); }

private:
    const ParserLog* log_;
    std::string names_;  // length byte (1-14), then the name
    std::string values_; // '0' + length, then the value
};

// Lookups the element tree uses on its attribute pairs.
// attributeAt: the name and value of the index-th pair (from 1).
bool attributeAt(const AttributePool& pool, const std::vector<AttributePair>& pairs, int index, std::string& name,
                 std::string_view& value);
// findAttribute: the first pair whose name equals `name` without regard to
// case; true only when it exists and its value is not empty.
bool findAttribute(const AttributePool& pool, const std::vector<AttributePair>& pairs, std::string_view name,
                   std::string& value);

} // namespace tamrin
