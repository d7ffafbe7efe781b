/*
 * Moves an event record between memory and its stored bytes; read and write must keep the same
 * field order.
 */
#include "store/file/EventRecord.h"

namespace tamrin {

// The entries take 24 * 40 = 960 bytes and the four fields 8, which leaves 8 for the head.
static_assert(kRecordHeadSize + 4 + 1 + 1 + 2 + EventRecord::kEntries * EventRecord::kEntrySize == EventRecord::kSize);

EventRecord EventRecord::makeFresh()
{
    // Everything but the head stays zero, so a fresh record is the last of its chain.
    EventRecord record;
    ByteWriter w(record.head);
    writeRecordHead(w, kEventHead);
    return record;
}

void EventRecord::read(ByteReader& in)
{
    in.bytes(head);
    distance = in.u32();
    entryCount = in.u8();
    full = in.u8();
    word14 = in.u16();
    in.bytes(entries);
}

void EventRecord::write(ByteWriter& out) const
{
    out.bytes(head);
    out.u32(distance);
    out.u8(entryCount);
    out.u8(full);
    out.u16(word14);
    out.bytes(entries);
}

} // namespace tamrin
