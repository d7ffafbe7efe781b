#pragma once
// One 791-byte record of a legacy project list (".prj"): a section's number,
// file name, title, folder and MS-DOS time stamp.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

struct LegacyProjectRecord {
    static constexpr std::size_t kSize = 791;
    static constexpr std::uint32_t kMaxNumber = 99999;

    std::uint32_t number = 0;
    std::string fileName; // OEM bytes, as stored
    std::string title;    // OEM
    std::string folder;   // a Windows folder, as stored
    std::uint8_t legacyByte = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;

    // record must hold kSize bytes. A length byte above its 255-byte field
    // cannot occur; the field is read whole then.
    static LegacyProjectRecord decode(std::string_view record);
};

// MS-DOS packed dates and times: day 0-4, month 5-8, years since 1980 9-15;
// seconds/2 0-4, minutes 5-10, hours 11-15.
struct DosDateTime {
    int year, month, day, hours, minutes, seconds;
};
DosDateTime decodeDosDateTime(std::uint16_t date, std::uint16_t time);

// The name without folder (either separator) and without extension.
std::string legacyBaseName(std::string_view name);

} // namespace tamrin
