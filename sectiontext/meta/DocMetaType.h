#pragma once
// Element codes of the export framework and the record types of the meta list
// that follow from them.
#include <string_view>

namespace tamrin {

namespace element {
inline constexpr int SpecNote = -1;
inline constexpr int BlankFull = -2;
inline constexpr int BlankPart = -3;
inline constexpr int Option = -4;
inline constexpr int Part = -5;
inline constexpr int RixTitle = -6;
inline constexpr int CscTitle = -7;
inline constexpr int Table = -8;
inline constexpr int RightTable = -9;
inline constexpr int Footer = -10;
inline constexpr int Body = -11;
inline constexpr int Header = -12;
inline constexpr int Document = -26;
} // namespace element

enum DocMetaType : int {
    MetaNone = 1,
    MetaHeader = 15,
    MetaBody = 16,
    MetaFooter = 17,
    MetaRtTbl = 18,
    MetaTable = 19,
    MetaCSCTtl = 20,
    MetaRixTtl = 21,
    MetaPart = 22,
    MetaOption = 23,
    MetaBlnkPart = 24,
    MetaBlnkFull = 25,
    MetaSpecNote = 26,
    MetaPara = 28,
};

// -25..-1 map to code + 27, paragraph levels to Para, anything else to None.
constexpr int metaTypeOf(int code)
{
    if (code > 0) return MetaPara;
    if (code >= -25 && code <= -1) return code + 27;
    return MetaNone;
}

std::string_view metaTypeName(int type);

} // namespace tamrin
