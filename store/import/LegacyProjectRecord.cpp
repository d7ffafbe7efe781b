/*
 * Unpacks the fixed offsets of a binary project record into a struct, and offers two helpers,
 * which decode does not call, for packed time stamps and stored file names.
 */
#include "store/import/LegacyProjectRecord.h"

#include <algorithm>

namespace tamrin {
namespace {

std::uint16_t u16(std::string_view s, std::size_t at)
{
    // The unsigned char casts keep a byte from 0x80 up from sign-extending over the other one.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// A length byte followed by a 255-byte field.
std::string counted(std::string_view record, std::size_t at)
{
    const std::size_t n = static_cast<unsigned char>(record[at]);
    return std::string(record.substr(at + 1, std::min<std::size_t>(n, 255)));
}

} // namespace

LegacyProjectRecord LegacyProjectRecord::decode(std::string_view record)
{
    LegacyProjectRecord r;
    r.number = std::uint32_t{u16(record, 0)} | std::uint32_t{u16(record, 2)} << 16;
    r.fileName = counted(record, 4);
    r.title = counted(record, 260);
    r.folder = counted(record, 516);
    r.legacyByte = static_cast<std::uint8_t>(record[772]);
    r.dosTime = u16(record, 787);
    r.dosDate = u16(record, 789);
    return r;
}

DosDateTime decodeDosDateTime(std::uint16_t date, std::uint16_t time)
{
    // Date 10863 splits into 21, 3 and 15, so 15 March 2001. Fields are not range-checked: a zero
    // date gives month 0 and day 0.
    return {1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F, time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2};
}

std::string legacyBaseName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("\\/:");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is no extension: ".prj" stays whole, while "A.B.prj" becomes "A.B".
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

} // namespace tamrin
