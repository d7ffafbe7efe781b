#pragma once
// Counts an element sums up over its descendants.
#include <array>

namespace tamrin {

struct TagStatistics {
    int privateCount = 0;
    int publicCount = 0;
    int unmarkedCount = 0;
    int standardRefs = 0;
    int sectionRefs = 0;

    void clear() { *this = TagStatistics{}; }
};

// Paragraphs, parts and sections keep one record per kind of child.
struct SectionStatistics {
    enum Kind { Paragraphs, SubParagraphs, SpecNotes, AllElements, TextElements, Tables, KindCount };
    std::array<TagStatistics, KindCount> records{};

    TagStatistics& operator[](Kind k) { return records[k]; }
    const TagStatistics& operator[](Kind k) const { return records[k]; }
};

// PrivPubKind of an element.
namespace privpub {
inline constexpr int Unmarked = 0;
inline constexpr int Private = 1;
inline constexpr int Public = 2;
inline constexpr int NotCounted = 3;
} // namespace privpub

} // namespace tamrin
