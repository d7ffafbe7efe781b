/*
 * Reads and writes a section's 512-byte record by letting the entry, format settings and layout
 * handle their own bytes, then the remaining fields in file order. Both directions must keep the
 * same sequence, since position alone identifies a field.
 */
#include "store/file/SectionRecord.h"

namespace tamrin {

static_assert(SectionEntry::kSize + FormatSettings::kSize + HdrLayout::kSize + 2 + 2 + 2 + 2 + DateStamp::kSize +
                  4 + 32 ==
              SectionRecord::kSize);

SectionRecord SectionRecord::makeUnused()
{
    // The layout needs its own init() call here.
    SectionRecord record;
    record.layout.init();
    return record;
}

void SectionRecord::read(ByteReader& in)
{
    entry.read(in);
    format.read(in);
    layout.read(in);
    replacedCode = in.u16();
    in.bytes(kept450);
    copyBatch = in.u16();
    word454 = in.u16();
    isRetired.read(in);
    textOffset = in.u32();
    in.bytes(tail);
}

void SectionRecord::write(ByteWriter& out) const
{
    entry.write(out);
    format.write(out);
    layout.write(out);
    out.u16(replacedCode);
    out.bytes(kept450);
    out.u16(copyBatch);
    out.u16(word454);
    isRetired.write(out);
    out.u32(textOffset);
    out.bytes(tail);
}

} // namespace tamrin
