#pragma once
// One row of the section editor: a record as the writer sees it.
#include <QString>

#include <cstdint>
#include <vector>

namespace tamrin {

enum Mark : std::uint8_t { Plain = 0, Bold = 1, Underline = 2 };

struct EditorRecord {
    int level = 0;                    // 0 plain line, 1..11 paragraph level
    QString text;
    std::vector<std::uint8_t> marks;  // one per character of text (Mark bits)

    bool hasMarks() const;
    bool operator==(const EditorRecord&) const = default;
};

// The marks of an attribute line's characters: '*' bold, '_' underline,
// '%' both, anything else plain; cut or padded to length.
std::vector<std::uint8_t> marksOfAttributeText(std::string_view attributes, std::size_t length);
// The attribute characters for marks, trailing plain columns dropped.
std::string attributeTextOfMarks(const std::vector<std::uint8_t>& marks);

} // namespace tamrin
