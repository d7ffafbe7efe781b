/*
 * Reads and writes a group's block field by field in file order, so read and write must list the
 * same fields in the same sequence.
 */
#include "store/file/GroupBlock.h"

namespace tamrin {

// These tie the fields to the offsets: 384 - 376 leaves 8 bytes for the head, and (33152 - 384) /
// 64 makes a record 512 bytes.
static_assert(kRecordHeadSize + 4 + 10 + 2 + 360 == GroupBlock::kRecordsOffset);
static_assert(GroupBlock::kRecordsOffset + GroupBlock::kItems * SectionRecord::kSize == GroupBlock::kSize);
static_assert(kRecordHeadSize + 4 + 10 == GroupBlock::kCountOffset);

void GroupBlock::makeFresh(GroupBlock& block)
{
    ByteWriter w(block.head);
    writeRecordHead(w, kGroupHead);
    block.distance = 0;
    block.reserved12.fill(0);
    block.count = 0;
    block.reserved24.fill(0);
    block.records.fill(SectionRecord::makeUnused());
}

void GroupBlock::read(ByteReader& in)
{
    in.bytes(head);
    distance = in.u32();
    in.bytes(reserved12);
    count = in.u16();
    in.bytes(reserved24);
    for (SectionRecord& record : records)
        record.read(in);
}

void GroupBlock::write(ByteWriter& out) const
{
    out.bytes(head);
    out.u32(distance);
    out.bytes(reserved12);
    out.u16(count);
    out.bytes(reserved24);
    for (const SectionRecord& record : records)
        record.write(out);
}

} // namespace tamrin
