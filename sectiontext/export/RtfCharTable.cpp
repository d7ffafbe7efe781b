/*
 * Turns OEM bytes into RTF text through a 256-entry table filled in the constructor, so
 * translating a string is one lookup and append per byte. charText decides each entry and tests
 * control bytes and the hard space before it consults the code page. The word helpers at the end
 * are separate and only join a control word to a decimal number.
 */
#include "sectiontext/export/RtfCharTable.h"

#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include <charconv>

namespace tamrin {

namespace {

constexpr unsigned char kHardSpace = 0xB0;

std::string hexEscape(unsigned char ansi)
{
    static constexpr char digits[] = "0123456789abcdef";
    return {'\\', '\'', digits[ansi >> 4], digits[ansi & 0x0F]};
}

std::string charText(unsigned char c, const unsigned char* oemToAnsi)
{
    if (c <= 32)
        return " ";
    if (c == kHardSpace)
        return "\\~";
    if (c == '\\' || c == '{' || c == '}')
        return {'\\', static_cast<char>(c)};
    if (c < 128)
        return std::string(1, static_cast<char>(c));
    const unsigned char ansi = oemToAnsi[c];
    // No ANSI equivalent: a visible placeholder instead of a broken escape.
    if (ansi == 0)
        return "?";
    return hexEscape(ansi);
}

} // namespace

RtfCharTable::RtfCharTable(const unsigned char* oemToAnsi)
{
    for (int c = 0; c < 256; ++c)
        texts_[c] = charText(static_cast<unsigned char>(c), oemToAnsi);
}

std::string RtfCharTable::translate(std::string_view oem) const
{
    std::string out;
    appendTo(out, oem);
    return out;
}

void RtfCharTable::appendTo(std::string& out, std::string_view oem) const
{
    // The cast keeps bytes of 128 and above from becoming negative indexes where char is signed.
    for (char c : oem)
        out += texts_[static_cast<unsigned char>(c)];
}

const RtfCharTable& sharedRtfCharTable()
{
    static const RtfCharTable table(codePages().oemToAnsi.data());
    return table;
}

// Adds no delimiter after the number, so a caller that appends text next must supply a blank
// itself.
void appendRtfWord(std::string& out, std::string_view word, int value)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(word);
    out.append(buf, res.ptr);
}

std::string rtfWord(std::string_view word, int value)
{
    std::string out;
    appendRtfWord(out, word, value);
    return out;
}

} // namespace tamrin
