/*
 * Turns the attribute characters of a line into one byte of mark bits per text character, and
 * turns such marks back into characters.
 */
#include "editor/text/EditorRecord.h"

#include <algorithm>

namespace tamrin {

bool EditorRecord::hasMarks() const
{
    return std::any_of(marks.begin(), marks.end(), [](std::uint8_t m) { return m != Plain; });
}

std::vector<std::uint8_t> marksOfAttributeText(std::string_view attributes, std::size_t length)
{
    // Starting all plain means a short attribute text leaves the remaining columns plain.
    std::vector<std::uint8_t> marks(length, Plain);
    for (std::size_t i = 0; i < length && i < attributes.size(); ++i) {
        switch (attributes[i]) {
        case '*': marks[i] = Bold; break;
        case '_': marks[i] = Underline; break;
        case '%': marks[i] = Bold | Underline; break;
        default: break;
        }
    }
    return marks;
}

std::string attributeTextOfMarks(const std::vector<std::uint8_t>& marks)
{
    // Indexed by the mark bits: Bold | Underline is 3 and gives '%'.
    static constexpr char kChars[] = {' ', '*', '_', '%'};
    std::string out;
    out.reserve(marks.size());
    for (std::uint8_t m : marks)
        out.push_back(kChars[m & 3]);
    // Marks {1, 0, 2, 0, 0} give "* _"; marks that are all plain give an empty string.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace tamrin
