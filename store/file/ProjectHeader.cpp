/*
 * Checks, reads and writes the fixed-size project header and works out the layout a project really
 * uses. check looks at the raw bytes, while read stores whatever it finds without judging it, so
 * check belongs before it. Fields such as kept260 are carried through read and write unchanged.
 * The two must keep the same field order, or a saved header would come back shifted.
 */
#include "store/file/ProjectHeader.h"

#include <algorithm>

namespace tamrin {

// The field sizes in file order; a changed size that shifts the end mark stops the build. Numbers
// in member names are offsets: 4 + 1 + 1 + 2 + 4 + 1 + 81 = 94, where word94 lies.
static_assert(4 + 1 + 1 + 2 + 4 + 1 + 81 + 2 + 4 + HdrLayout::kSize + 160 + 4 + 8 + 2 + 2 + 2 + 2 + 4 + 28 + 8 + 1 +
                  1 + 2 + 4 + 4 + 24 + FormatSettings::kSize + 2 + 2 + 4 + 80 ==
              ProjectHeader::kEndMarkOffset);
static_assert(ProjectHeader::kEndMarkOffset + 4 == ProjectHeader::kSize);

ProjectHeader ProjectHeader::makeDefault(std::int32_t kind, std::uint8_t language)
{
    ProjectHeader header;
    header.kind = kind;
    header.language = language;
    header.layout.init();
    header.margins.fill(25);
    header.locFlags = 7;
    header.format.setDefaults();
    // Added after setDefaults so that the flags it chose stay set.
    header.format.flags |= FormatSettings::kValid;
    header.word580 = 0;
    header.word582 = 10;
    header.word584 = 2;
    return header;
}

StoreError ProjectHeader::check(std::span<const std::uint8_t, kSize> bytes)
{
    // The marks and the length come before the version, so NewerVersion is reported only for bytes
    // that otherwise look like a project header.
    if (!std::equal(kEndMark.begin(), kEndMark.end(), bytes.begin() + kEndMarkOffset))
        return err::NotProjectFile;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return err::NotProjectFile;
    // Low byte first: 0x34 then 0x12 would give 0x1234.
    const unsigned length = bytes[6] | (bytes[7] << 8);
    if (length != kSize)
        return err::NotProjectFile;
    // Byte 5 is only required on a current header; older versions pass on
    // their version byte alone.
    return bytes[4] <= kCurrentVersion ? err::Ok : err::NewerVersion;
}

void ProjectHeader::read(ByteReader& in)
{
    in.bytes(magic);
    version = in.u8();
    byte5 = in.u8();
    length = in.u16();
    kind = in.i32();
    language = in.u8();
    in.chars(name);
    word94 = in.u16();
    readOnly = in.u8();
    headerStyle = in.u8();
    customLayout = in.u8();
    kept99 = in.u8();
    layout.read(in);
    in.bytes(kept260);
    word420 = in.i32();
    in.bytes(kept424);
    word432 = in.u16();
    flagsSet = in.u16();
    flagValues = in.u16();
    copyBatchCounter = in.u16();
    word440 = in.u32();
    in.bytes(kept444);
    for (std::uint16_t& margin : margins)
        margin = in.u16();
    locFlags = in.u8();
    byte481 = in.u8();
    in.bytes(kept482);
    word484 = in.u32();
    in.chars(locSuffix);
    in.bytes(kept492);
    format.read(in);
    word580 = in.u16();
    word582 = in.u16();
    word584 = in.i32();
    in.bytes(kept588);
    in.bytes(endMark);
}

void ProjectHeader::write(ByteWriter& out) const
{
    out.bytes(magic);
    out.u8(version);
    out.u8(byte5);
    out.u16(length);
    out.i32(kind);
    out.u8(language);
    out.chars(name);
    out.u16(word94);
    out.u8(readOnly);
    out.u8(headerStyle);
    out.u8(customLayout);
    out.u8(kept99);
    layout.write(out);
    out.bytes(kept260);
    out.i32(word420);
    out.bytes(kept424);
    out.u16(word432);
    out.u16(flagsSet);
    out.u16(flagValues);
    out.u16(copyBatchCounter);
    out.u32(word440);
    out.bytes(kept444);
    for (std::uint16_t margin : margins)
        out.u16(margin);
    out.u8(locFlags);
    out.u8(byte481);
    out.bytes(kept482);
    out.u32(word484);
    out.chars(locSuffix);
    out.bytes(kept492);
    format.write(out);
    out.u16(word580);
    out.u16(word582);
    out.i32(word584);
    out.bytes(kept588);
    out.bytes(endMark);
}

} // namespace tamrin

namespace tamrin {

HdrLayout effectiveProjectLayout(const ProjectHeader& header)
{
    // Any nonzero customLayout means the stored layout is used exactly as it stands.
    if (header.customLayout)
        return header.layout;
    HdrLayout layout = HdrLayout::makeDefault();
    // Style bits of 0 or 1 select type 1, and larger values select type 2.
    const int type = header.headerStyleBits() > 1 ? 2 : 1;
    if (type != layout.layoutType)
        layout.setLayoutType(type, false);
    // Copied last, so the header's own packed values stand whatever setLayoutType put there.
    layout.packedType1 = header.layout.packedType1;
    layout.packedType2 = header.layout.packedType2;
    return layout;
}

} // namespace tamrin
