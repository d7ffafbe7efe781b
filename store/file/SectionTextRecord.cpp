/*
 * Handles the fixed 160-byte head of a stored text. read() takes the fields unchecked, so
 * checkAt() has to follow it before the lengths are used.
 */
#include "store/file/SectionTextRecord.h"

namespace tamrin {

static_assert(kRecordHeadSize + 2 + 2 + 4 + 48 + FormatLine::kSize == SectionTextRecord::kSize);

SectionTextRecord SectionTextRecord::makeFresh()
{
    SectionTextRecord record;
    // The writer fills head in place with exactly its eight bytes.
    ByteWriter w(record.head);
    writeRecordHead(w, kTextHead);
    record.formatLine.setDefaults();
    return record;
}

StoreError SectionTextRecord::checkAt(std::uint64_t offset, std::uint64_t fileSize) const
{
    // A sparse file can be as long as any length claims: the section bound first.
    if (!lettersMatch() || textLength > kMaxSectionTextBytes)
        return err::NotProjectFile;
    // Fill is not counted: at offset 1000, a name of 20 and a text of 300 need 1480 bytes, so a
    // file of 1479 gives ShortRead.
    return offset + kSize + nameLength + textLength > fileSize ? err::ShortRead : err::Ok;
}

void SectionTextRecord::read(ByteReader& in)
{
    in.bytes(head);
    nameLength = in.u16();
    word10 = in.u16();
    textLength = in.u32();
    in.bytes(reserved16);
    formatLine.read(in);
}

void SectionTextRecord::write(ByteWriter& out) const
{
    out.bytes(head);
    out.u16(nameLength);
    out.u16(word10);
    out.u32(textLength);
    out.bytes(reserved16);
    formatLine.write(out);
}

} // namespace tamrin
