/*
 * Moves a section's attributes between memory and their fixed 224-byte form, and builds the number
 * text that reports use as a key. read() and write() walk the fields in one shared order with no
 * offsets, so a field added, moved or resized in one must change in the other too.
 */
#include "store/file/SectionEntry.h"

#include <cstdio>

namespace tamrin {

// Catches a changed total size only; two fields swapped in read() or write() would still pass.
static_assert(4 + 4 + 4 + DateStamp::kSize + 4 + 4 + 6 + 4 + 2 + 4 + 1 + 6 + 1 + 16 + 79 + 1 + 47 + 17 ==
              SectionEntry::kSize);

void SectionEntry::read(ByteReader& in)
{
    kind = in.i32();
    sourceType = in.i32();
    level = in.i32();
    date.read(in);
    attributeMask = in.u8();
    legacyByte = in.u8();
    numberSuffix1 = in.u8();
    numberSuffix2 = in.u8();
    word36 = in.i32();
    in.bytes(kept40);
    requiredFlag = in.u8();
    flags47 = in.u8();
    attributeSet = in.u8();
    attributeValues = in.u8();
    word50 = in.u16();
    word52 = in.i32();
    byte56 = in.u8();
    in.chars(number);
    byte63 = in.u8();
    in.chars(approvalDate);
    in.chars(title);
    languageBits = in.u8();
    in.chars(name);
    in.bytes(kept207);
}

void SectionEntry::write(ByteWriter& out) const
{
    out.i32(kind);
    out.i32(sourceType);
    out.i32(level);
    date.write(out);
    out.u8(attributeMask);
    out.u8(legacyByte);
    out.u8(numberSuffix1);
    out.u8(numberSuffix2);
    out.i32(word36);
    out.bytes(kept40);
    out.u8(requiredFlag);
    out.u8(flags47);
    out.u8(attributeSet);
    out.u8(attributeValues);
    out.u16(word50);
    out.i32(word52);
    out.u8(byte56);
    out.chars(number);
    out.u8(byte63);
    out.chars(approvalDate);
    out.chars(title);
    out.u8(languageBits);
    out.chars(name);
    out.bytes(kept207);
}

} // namespace tamrin

namespace tamrin {

std::string SectionEntry::reportNumberText() const
{
    // Six digits fill the array and leave no NUL in it, so the scan is bounded by the array's
    // size.
    std::size_t length = 0;
    while (length < number.size() && number[length] != '\0')
        ++length;
    const std::string stored(number.data(), length);
    if (length != 6)
        return stored;
    std::string key = stored.substr(0, 2) + ' ' + stored.substr(2, 2) + ' ' + stored.substr(4, 2);
    // Bit 7 says a sub-number exists and the low seven bits hold it: "033000" with 0x85 gives "03
    // 30 00.05". The largest, ".127", fits the buffer.
    if (numberSuffix1 & 0x80) {
        char sub[8];
        std::snprintf(sub, sizeof sub, ".%2.2d", numberSuffix1 & 0x7F);
        key += sub;
    }
    return key;
}

} // namespace tamrin
