#pragma once
// The columns where paragraph text of levels 1..11 starts, one row per format
// kind of a section (0: the standard layout, 1 and 2: the narrow layouts).

namespace tamrin {

inline constexpr int kIndentLevels = 11;

// The 1-based indent column of a level, or 0 when the format kind or the level
// has no entry (such lines are read without an indent).
constexpr int indentColumn(int formatKind, int level)
{
    if (level < 1 || level > kIndentLevels) return 0;
    const int first = formatKind == 0 ? 22 : (formatKind == 1 || formatKind == 2) ? 5 : 0;
    return first == 0 ? 0 : first + 5 * (level - 1);
}

// The deepest level up to deepest whose indent column is at or left of column (1 at least).
constexpr int levelAtColumn(int formatKind, int column, int deepest)
{
    int level = 1;
    for (int k = 1; k <= deepest; ++k)
        if (indentColumn(formatKind, k) > 0 && indentColumn(formatKind, k) <= column) level = k;
    return level;
}

// The paragraph level a kind byte stands for: 1..11 for the paragraph kinds,
// 1 for 0xC1 (only the low four bits count there), 0 for plain lines.
constexpr int levelOfKind(unsigned char kind)
{
    if (kind >= 0x01 && kind <= 0x0B) return kind;
    if (kind == 0xC1) return 1;
    return 0;
}

} // namespace tamrin
