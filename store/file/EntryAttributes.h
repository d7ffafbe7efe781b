#pragma once
// The values a section entry's level and attribute bytes take, named once:
// the store, the project view and tests compare entries by these names.
#include <cstdint>

namespace tamrin::sectionattr {

// level: the state of the section
inline constexpr std::int32_t kLevelMaster = 0;
inline constexpr std::int32_t kLevelImported = 1;
inline constexpr std::int32_t kLevelFiltered = 2;
inline constexpr std::int32_t kLevelSection = 3;
inline constexpr std::int32_t kLevelEdited = 4;
inline constexpr std::int32_t kLevelSaved = 5;        // stored while its edit goes on
inline constexpr std::int32_t kLevelInvalid = 6;      // a saved version its edit has replaced
inline constexpr std::int32_t kLevelExternal = 7;     // an external section entry
inline constexpr std::int32_t kLevelTempContents = 8; // the List of Contents built for printing
// Given to the store's retire, not stored: the entry keeps its level.
inline constexpr std::int32_t kLevelUnchanged = 12;

// attributeSet and attributeValues: an attribute holds when its bit is set
// in both; attributeSet alone says the attribute is known.
inline constexpr std::uint8_t kAttrFrench = 0x01;
inline constexpr std::uint8_t kAttrPublic = 0x02;
inline constexpr std::uint8_t kAttrPrivate = 0x04;
inline constexpr std::uint8_t kAttrWithFile = 0x08; // the outside file goes with the section
inline constexpr std::uint8_t kAttrFileRole = 0x10; // with the file: it prints (else exports); alone: a reference

// attributeMask (byte 32) of a section
inline constexpr std::uint8_t kMarkEdited = 0x01;   // a new version from an edit
inline constexpr std::uint8_t kMarkResized = 0x02;  // a new version from a header resize
inline constexpr std::uint8_t kMarkContents = 0x04; // a List of Contents
inline constexpr std::uint8_t kMarkReplaced = 0x80; // a new version from a find-and-replace run
// ... and of an external entry
inline constexpr std::uint8_t kExtNumberAndTitle = 0x08;
inline constexpr std::uint8_t kExtCountPages = 0x10;
inline constexpr std::uint8_t kExtOutsideFile = 0x20;
inline constexpr std::uint8_t kExtReadFileHeader = 0x40;

// languageBits (byte 159)
inline constexpr std::uint8_t kTitleEnglish = 0x40;
inline constexpr std::uint8_t kTitleFrench = 0x80;

} // namespace tamrin::sectionattr
