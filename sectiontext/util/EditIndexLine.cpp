/*
 * Turns one edit index record into a text line and back. formatEditIndexLine unpacks the section
 * code into its parts and appends the words, the length and the path in a fixed order. Reading
 * goes from readEditIndexFile to parseEditIndexLine, which cuts eight words off the front, checks
 * the numeric ones and takes what is left as the path. Both directions use the same word tables
 * and the same bit layout of the code, so a change to either must keep the two sides in step.
 */
#include "sectiontext/util/EditIndexLine.h"

#include "platform/InputFile.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace tamrin {

namespace {

// The position of a word is the numeric value of its enumerator, so the order must follow
// EditorKind, and kRunModeWords must follow RunMode in the same way.
constexpr std::array<std::string_view, 4> kKindWords{"QUILLON", "QUILLON2010", "MICROSWORD", "PRINTAPPVIAOLE"};
constexpr std::array<std::string_view, kRunModeCount> kRunModeWords{
    "EDITOR", "REPLACE", "UPSTDS",  "SPELL",   "PRINT",   "PRINTALL", "DROPSPEC", "DROPOPT",
    "REFORM", "RENUMB",  "SEPAR_Y", "SEPAR_N", "UNSEPAR", "EXECFILE", "PRINTOLE", "EXPORT_WP"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The next blank-delimited word of rest, which moves past it.
std::string_view nextWord(std::string_view& rest)
{
    std::size_t start = 0;
    while (start < rest.size() && isBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// Succeeds only when the number fills the whole word: from_chars stops at the first character it
// cannot use, so "12x" ends short of the word and fails. A leading plus sign fails too, and a
// value too large for T is reported through ec.
template <class T>
bool readNumber(std::string_view word, T& value, int base = 10)
{
    if (word.empty())
        return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return ec == std::errc() && end == word.data() + word.size();
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

} // namespace

// None is 4, one past the table, so it comes out as "NONE" like any other value outside the table;
// editorKindFromWord finds no such word and gives None back.
std::string_view editorKindWord(EditorKind kind)
{
    const int n = static_cast<int>(kind);
    return n >= 0 && n < static_cast<int>(kKindWords.size()) ? kKindWords[static_cast<std::size_t>(n)]
                                                              : std::string_view("NONE");
}

std::string_view runModeWord(RunMode mode)
{
    const int n = static_cast<int>(mode);
    return n >= 0 && n < kRunModeCount ? kRunModeWords[static_cast<std::size_t>(n)] : std::string_view("NONE");
}

std::string_view languageWord(bool french) { return french ? "FRN" : "ENG"; }

EditorKind editorKindFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < kKindWords.size(); ++i)
        if (kKindWords[i] == word)
            return static_cast<EditorKind>(i);
    return EditorKind::None;
}

RunMode runModeFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < kRunModeWords.size(); ++i)
        if (kRunModeWords[i] == word)
            return static_cast<RunMode>(i);
    return RunMode::None;
}

// Each part is stored less one: slot in bits 12 to 14, group in bits 6 to 11, item in bits 0 to 5.
// Slot 2, group 3, item 4 gives 4096 + 128 + 3 = 4227, or 0x1083. The masks wrap a part that is
// out of range (slot 9 becomes slot 1), so ranges must be checked before the call.
std::uint16_t codenumOf(int slot, int group, int item)
{
    return static_cast<std::uint16_t>(((slot - 1) & 7) << 12 | ((group - 1) & 63) << 6 | ((item - 1) & 63));
}

std::string formatEditIndexLine(std::uint16_t codenum, EditorKind kind, RunMode runMode, bool french,
                                std::int64_t bufferLength, std::string_view path)
{
    char head[64];
    const int slot = (codenum >> 12 & 7) + 1;
    const int group = (codenum >> 6 & 63) + 1;
    const int item = (codenum & 63) + 1;
    // The text is 17 characters at the longest, so head cannot truncate it and n is its true
    // length; 0x1083 gives "00001083 2 03 04 ".
    const int n = std::snprintf(head, sizeof head, "%8.8X %1.1d %2.2d %2.2d ", static_cast<unsigned>(codenum), slot,
                                group, item);
    std::string line(head, static_cast<std::size_t>(n));
    line += editorKindWord(kind);
    line += ' ';
    line += runModeWord(runMode);
    line += ' ';
    line += languageWord(french);
    line += ' ';
    line += std::to_string(bufferLength);
    line += ' ';
    line += path;
    line += "\r\n";
    return line;
}

std::optional<EditIndexLine> parseEditIndexLine(std::string_view text)
{
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > EditIndexLine::kMaxLine)
        return std::nullopt;

    std::string_view rest = line;
    std::array<std::string_view, 8> words;
    for (std::string_view& w : words)
        if ((w = nextWord(rest)).empty())
            return std::nullopt;

    EditIndexLine out;
    std::uint32_t written = 0;
    // Eight hex digits are the most that fit 32 bits. The field has to be a number, but its value
    // is not used further.
    if (words[0].size() > 8 || !readNumber(words[0], written, 16))
        return std::nullopt;
    if (!readNumber(words[1], out.slot) || !inRange(out.slot, 1, 8) || !readNumber(words[2], out.group) ||
        !inRange(out.group, 1, 64) || !readNumber(words[3], out.item) || !inRange(out.item, 1, 64))
        return std::nullopt;
    if (!readNumber(words[7], out.bufferLength) || out.bufferLength < 0)
        return std::nullopt;

    // The path is the rest of the line after the blank that ends field 8:
    // a path with blanks is a path, not several words.
    if (rest.empty() || !isBlank(rest.front()))
        return std::nullopt;
    // One blank is the separator; further blanks belong to the path.
    rest.remove_prefix(1);
    if (rest.empty() || rest.size() > EditIndexLine::kMaxPath || rest.find('\0') != std::string_view::npos ||
        rest.find('\r') != std::string_view::npos)
        return std::nullopt;

    out.codenum = codenumOf(out.slot, out.group, out.item);
    out.kind = editorKindFromWord(words[4]);
    out.runMode = runModeFromWord(words[5]);
    // Any word but "ENG" counts as French, so an unknown language word does not reject the line.
    out.french = words[6] != "ENG";
    out.path.assign(rest);
    return out;
}

std::optional<EditIndexLine> readEditIndexFile(const std::string& path, std::string& error)
{
    std::string text;
    // The bound is the longest accepted line plus its CR LF.
    if (!readInputFile(path, text, EditIndexLine::kMaxFileBytes, error))
        return std::nullopt;
    std::optional<EditIndexLine> line = parseEditIndexLine(text);
    if (!line)
        error = "The index file '" + path + "' does not hold a valid edit line.";
    return line;
}

} // namespace tamrin
