/*
 * Three public forms share one loop that copies printable ASCII and writes the other bytes as hex;
 * the Quotes value alone decides how backslash and double quote come out.
 */
#include "sectiontext/util/EscapeBytes.h"

namespace tamrin {
namespace {

enum class Quotes { Hex, Backslash, Kept };

std::string escaped(std::string_view bytes, Quotes quotes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, byte 0xE9 would be negative, and c >> 4 would then index before
        // the start of kHex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c == '\\' || c == '"') && quotes == Quotes::Backslash) {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F || c == '\\' || (c == '"' && quotes == Quotes::Hex)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

std::string escapeBytes(std::string_view bytes) { return escaped(bytes, Quotes::Hex); }

std::string escapeTokenText(std::string_view bytes) { return escaped(bytes, Quotes::Backslash); }

std::string printable(std::string_view bytes) { return escaped(bytes, Quotes::Kept); }

} // namespace tamrin
