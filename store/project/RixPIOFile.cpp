// The record-level reader and writer of the project file.
#include "store/project/RixPIO.h"

#include <algorithm>
#include <vector>

namespace tamrin {

namespace {

// The file opens with the header, then the first event record, then the first group block. Records
// added later are found only through the distances of the two chains and the text offsets in the
// section records.
constexpr std::uint64_t kFirstEventOffset = ProjectHeader::kSize;
constexpr std::uint64_t kFirstBlockOffset = ProjectHeader::kSize + EventRecord::kSize;
constexpr std::uint64_t kMaxOffset = 0xFFFFFFFFull; // offsets are stored in 32 bits

// The first block starts at byte 1648 and takes 33152 bytes, so it ends at 34800. A changed record
// size stops the build here instead of misreading existing files.
static_assert(kFirstBlockOffset == 1648);
static_assert(kFirstBlockOffset + GroupBlock::kSize == 34800);

// The next record of a chain: distances only point forward, and the result
// must still be a 32-bit offset, so a chain can neither wrap nor loop.
bool nextInChain(std::uint64_t offset, std::uint32_t distance, std::uint64_t& next)
{
    // The sum is made in 64 bits, so an overshoot shows instead of wrapping: 1648 + 33152 gives
    // 34800, while 0xFFFFFFF0 + 0x20 gives 0x100000010 and is refused. next is set even when the
    // result is false.
    next = offset + distance;
    return distance != 0 && next <= kMaxOffset;
}

// True when some layout had to be clamped.
bool clampLayouts(GroupBlock& block)
{
    bool clamped = false;
    // The call stands on the left of ||. The other way round, the first clamped layout would
    // short-circuit the rest and leave them unclamped.
    for (SectionRecord& record : block.records)
        clamped = record.layout.clampToGrid() || clamped;
    return clamped;
}

std::string damagedAt(std::uint64_t offset) { return "is damaged at byte " + std::to_string(offset); }

// Byte 0 is the lowest: for 0x1234, byte 0 is 0x34 and byte 1 is 0x12. Words patched in place get
// this order whatever the machine's own is.
std::uint8_t le(std::uint32_t v, int byte) { return static_cast<std::uint8_t>(v >> (8 * byte)); }

} // namespace

// A null header asks for the check alone. The caller's header is filled after the bytes pass, so
// on an error it keeps its old content.
StoreError RixPIOCore::checkProjectHeader(ProjectFile& file, ProjectHeader* header)
{
    std::array<std::uint8_t, ProjectHeader::kSize> bytes{};
    if (const StoreError e = file.readExact(0, bytes))
        return e;
    if (const StoreError e = ProjectHeader::check(bytes))
        return e;
    if (header)
        *header = decodeRecord<ProjectHeader>(bytes);
    return err::Ok;
}

// A project whose header cannot be read is of no use, so each failure goes through failAndRelease,
// whereas writeProjectHeader only returns its error.
StoreError RixPIOCore::readProjectHeader(int n)
{
    ProjectSlot& s = slot(n);
    if (!s.file)
        return failAndRelease(n, err::ReadFailed);
    std::array<std::uint8_t, ProjectHeader::kSize> bytes{};
    if (const StoreError e = s.file->readExact(0, bytes))
        return failAndRelease(n, e);
    *s.header = decodeRecord<ProjectHeader>(bytes);
    // The header engine works on a fixed grid; a stored layout must fit it.
    s.header->layout.clampToGrid();
    return err::Ok;
}

// Does nothing unless headerChanged is set, so a caller that must have the header in the file, as
// the append methods do, sets the flag first.
StoreError RixPIOCore::writeProjectHeader(int n)
{
    ProjectSlot& s = slot(n);
    if (!s.headerChanged)
        return err::Ok;
    ProjectFile* target = s.target();
    const auto bytes = encodeRecord(*s.header);
    // A failed write leaves the project open with its changes: a save
    // that did not happen loses nothing.
    if (!target || target->writeAt(0, bytes) != err::Ok)
        return err::WriteFailed;
    // A writeEnd of 0 means that no header has been written yet. The first write moves it behind
    // the header, where the first event record belongs. A later rewrite must leave it alone, or
    // the next append would overwrite records.
    if (s.writeEnd == 0)
        s.writeEnd = ProjectHeader::kSize;
    s.headerChanged = 0;
    return err::Ok;
}

StoreError RixPIOCore::readEventRecords(int n)
{
    ProjectSlot& s = slot(n);
    if (!s.file)
        return failAndRelease(n, err::ReadFailed);
    s.events->clear();
    const std::uint64_t size = s.file->size();
    // A file that holds no more than its header is a valid project without events.
    if (size <= kFirstEventOffset)
        return err::Ok;
    std::array<std::uint8_t, EventRecord::kSize> bytes{};
    std::uint64_t offset = kFirstEventOffset;
    // Said of the file when its event chain is broken.
    auto damaged = [&](StoreError e) {
        // Only keeps the reason; e itself is returned below.
        (void)noteProblem(e, damagedAt(offset));
        return failAndRelease(n, e);
    };
    for (;;) {
        if (s.events->size() == kMaxEventRecords)
            return damaged(err::NotProjectFile);
        std::size_t got = 0;
        if (s.file->readAt(offset, bytes, got) != err::Ok)
            return damaged(err::ReadFailed);
        // The order of the tests decides the error: foreign bytes give NotProjectFile, a right
        // head with its tail cut off gives ShortRead. Testing got first keeps bytes left from the
        // previous record from passing as a head.
        if (got < kRecordHeadSize || !matchesRecordHead(bytes, kEventHead))
            return damaged(err::NotProjectFile);
        if (got < bytes.size())
            return damaged(err::ShortRead);
        StoredEventRecord stored{decodeRecord<EventRecord>(bytes), static_cast<std::uint32_t>(offset), false};
        // Taken out first, because the record is moved away by the next statement.
        const std::uint32_t distance = stored.record.distance;
        s.events->push_back(std::move(stored));
        if (distance == 0)
            return err::Ok;
        std::uint64_t next = 0;
        if (!nextInChain(offset, distance, next))
            return damaged(err::NotProjectFile);
        offset = next;
    }
}

// Makes sure the last event record can take one more entry, adding a record when the list is empty
// or the last one is full.
StoreError RixPIOCore::appendEventRecord(int n)
{
    ProjectSlot& s = slot(n);
    auto& events = *s.events;
    if (!events.empty() && !events.back().record.full && events.back().record.entryCount < EventRecord::kEntries)
        return err::Ok;
    if (s.writeEnd == 0) {
        // The flag forces the header out, so that the new record lands behind it and not at byte
        // 0.
        s.headerChanged = 1;
        if (const StoreError e = writeProjectHeader(n))
            return e;
    }
    events.push_back({EventRecord::makeFresh(), 0, true});
    const std::size_t index = events.size() - 1;
    // The record is written before its predecessor is linked to it. If the write fails, the pop
    // restores the list and no distance leads to a missing record.
    if (const StoreError e = writeEventRecord(n, index, true)) {
        events.pop_back();
        return e;
    }
    if (index > 0) {
        StoredEventRecord& previous = events[index - 1];
        // The link is only in memory so far. The changed flag lets a later writeEventRecord store
        // the previous record again at its old offset.
        previous.record.distance = events[index].offset - previous.offset;
        previous.changed = true;
    }
    return err::Ok;
}

// With append the record goes to writeEnd, otherwise it is rewritten where it stands. writeEnd and
// changed are updated only after a good write, so a failed call can be repeated and uses the same
// place.
StoreError RixPIOCore::writeEventRecord(int n, std::size_t index, bool append)
{
    ProjectSlot& s = slot(n);
    StoredEventRecord& stored = (*s.events)[index];
    if (!stored.changed)
        return err::Ok;
    if (append)
        stored.offset = s.writeEnd;
    ProjectFile* target = s.target();
    if (!target || target->writeAt(stored.offset, encodeRecord(stored.record)) != err::Ok)
        return err::WriteFailed;
    if (append)
        s.writeEnd += EventRecord::kSize;
    stored.changed = false;
    return err::Ok;
}

StoreError RixPIOCore::readOneGroup(int n, std::uint64_t offset)
{
    ProjectSlot& s = slot(n);
    SectionTable& table = *s.sections;
    // The group is added first because the block is decoded straight into the table. Each failure
    // after this must go through fail, which takes the group out again.
    const int group = table.addGroup(static_cast<std::uint32_t>(offset));
    auto fail = [&](StoreError e) {
        table.dropLastGroup();
        return noteProblem(e, damagedAt(offset));
    };
    // One buffer per thread saves a 33152-byte allocation for each group. It still holds the last
    // block read, hence the tests of got before anything is decoded.
    static thread_local std::vector<std::uint8_t> bytes(GroupBlock::kSize);
    std::size_t got = 0;
    if (s.file->readAt(offset, bytes, got) != err::Ok)
        return fail(err::ReadFailed);
    if (got < kRecordHeadSize || !matchesRecordHead(bytes, kGroupHead))
        return fail(err::NotProjectFile);
    if (got < GroupBlock::kSize)
        return fail(err::ShortRead);
    GroupBlock& block = table.block(group);
    ByteReader in(bytes);
    block.read(in);
    // The count word indexes the 64 records; a larger one is not a block.
    if (block.count > GroupBlock::kItems)
        return fail(err::NotProjectFile);
    table.itemCount(group) = block.count;
    table.table(group).layoutsClamped = clampLayouts(block);
    return err::Ok;
}

// Walks the chain from byte 1648 to a distance of 0. Unlike readEventRecords, an error does not go
// through failAndRelease, and the groups read before it stay in the table.
StoreError RixPIOCore::readGroupBlocks(int n)
{
    ProjectSlot& s = slot(n);
    if (!s.file)
        return err::ReadFailed;
    if (s.file->size() <= kFirstEventOffset)
        return err::Ok;
    SectionTable& table = *s.sections;
    std::uint64_t offset = kFirstBlockOffset;
    for (;;) {
        if (table.loadedGroups >= kMaxGroups)
            return noteProblem(err::NotProjectFile, damagedAt(offset));
        if (const StoreError e = readOneGroup(n, offset))
            return e;
        const std::uint32_t distance = table.block(table.loadedGroups).distance;
        if (distance == 0)
            return err::Ok;
        std::uint64_t next = 0;
        // The block itself was readable, so the report points at its distance word and not at its
        // start.
        if (!nextInChain(offset, distance, next))
            return noteProblem(err::NotProjectFile, damagedAt(offset + GroupBlock::kDistanceOffset));
        offset = next;
    }
}

StoreError RixPIOCore::appendGroupBlock(int n)
{
    ProjectSlot& s = slot(n);
    SectionTable& table = *s.sections;
    if (table.groupCount > 0 && table.itemCount(table.groupCount) < kItemsPerGroup)
        return err::Ok;
    if (s.writeEnd == 0) {
        s.headerChanged = 1;
        if (const StoreError e = writeProjectHeader(n))
            return e;
    }
    if (table.groupCount >= kMaxGroups)
        return err::TooManyGroups;
    const int group = table.addGroup(s.writeEnd);
    if (const StoreError e = writeGroupBlock(n, group, true)) {
        table.dropLastGroup();
        return e;
    }
    if (group > 1) {
        // The distance is set in memory and linkChanged leaves the file's copy to writeGroupLink.
        // The new block has been written by then, so the stored link leads to a real block.
        table.block(group - 1).distance = table.offset(group) - table.offset(group - 1);
        table.table(group - 1).linkChanged = 1;
    }
    return err::Ok;
}

// block.count tells how many records were written, itemCount how many are still in use. When items
// were dropped, a shortened copy is built in the spare block and the block in memory stays whole.
// With 12 written and 10 in use, items 11 and 12 are flagged in sectionChanged and are empty
// records in the copy. When none was dropped, it returns false and touches nothing.
bool RixPIOCore::prepareShrunkBlock(int n, int group)
{
    SectionTable& table = *slot(n).sections;
    GroupBlock& block = table.block(group);
    GroupRuntimeTable& rt = table.table(group);
    const int inUse = table.itemCount(group);
    if (inUse >= block.count)
        return false;
    for (int i = 0; i < kItemsPerGroup; ++i)
        rt.sectionChanged[static_cast<std::size_t>(i)] = (i >= inUse && i < block.count) ? 1 : 0;

    GroupBlock& spare = *table.spare;
    spare.head = block.head;
    // The last group has to end the chain, even if its block still holds the distance to a group
    // that has since gone.
    spare.distance = group == table.groupCount ? 0 : block.distance;
    spare.reserved12 = block.reserved12;
    spare.count = static_cast<std::uint16_t>(inUse);
    spare.reserved24 = block.reserved24;
    for (int i = 0; i < kItemsPerGroup; ++i)
        spare.records[static_cast<std::size_t>(i)] = i < inUse ? block.records[static_cast<std::size_t>(i)] : SectionRecord{};

    // Text offsets count from the start of their block: for a block at 1648, a textOffset of 40000
    // means byte 41648. A textOffset of 0 means no text, and endAfterRewrite then stays as it was.
    const SectionRecord& firstDropped = block.records[static_cast<std::size_t>(inUse)];
    if (firstDropped.textOffset != 0)
        slot(n).endAfterRewrite = table.offset(group) + firstDropped.textOffset;

    // A record replaced by a dropped one is current again in the file.
    for (int i = 0; i < inUse; ++i) {
        // A successor holds the group in the upper bits and the item in the low six, both counted
        // from 0: 130 is group 3, item 3. As 0 stands for none, item 1 of group 1 cannot be named
        // as a successor.
        const std::uint16_t successor = rt.firstSuccessor[static_cast<std::size_t>(i)];
        if (successor == 0)
            continue;
        const int successorGroup = (successor >> 6) + 1;
        const int successorItem = (successor & 63) + 1;
        // With 10 items in use in group 1, a successor of 11 is item 12 of the same group. It is
        // dropped, so the mark is cleared in the copy.
        if (successorGroup > table.groupCount || (successorGroup == group && successorItem > inUse))
            spare.records[static_cast<std::size_t>(i)].isRetired.clear();
    }
    return true;
}

StoreError RixPIOCore::writeGroupBlock(int n, int group, bool append)
{
    ProjectSlot& s = slot(n);
    SectionTable& table = *s.sections;
    GroupRuntimeTable& rt = table.table(group);
    rt.groupChanged = rt.linkChanged = rt.countChanged = 0;
    if (append)
        table.offset(group) = s.writeEnd;
    // A shrunk block is written from the spare, and the flags of its dropped records stay set.
    // Otherwise the flags are cleared, as the full block carries every record.
    const bool shrunk = prepareShrunkBlock(n, group);
    if (!shrunk)
        rt.sectionChanged.fill(0);
    static thread_local std::vector<std::uint8_t> bytes(GroupBlock::kSize);
    ByteWriter out(bytes);
    (shrunk ? *table.spare : table.block(group)).write(out);
    ProjectFile* target = s.target();
    if (!target || target->writeAt(table.offset(group), bytes) != err::Ok)
        return err::WriteFailed;
    if (append)
        s.writeEnd += GroupBlock::kSize;
    return err::Ok;
}

// Rewrites one record inside a block that is already in the file. The flag is cleared only after a
// good write, so the next call tries a failed record again.
StoreError RixPIOCore::writeSectionRecord(codenum code)
{
    ProjectSlot& s = slot(codeSlot(code));
    GroupRuntimeTable& rt = runtime(code);
    const auto item = static_cast<std::size_t>(codeItem(code) - 1);
    if (!rt.sectionChanged[item])
        return err::Ok;
    const std::uint64_t at = s.sections->offset(codeGroup(code)) + GroupBlock::recordOffset(codeItem(code));
    ProjectFile* target = s.target();
    if (!target || target->writeAt(at, encodeRecord(getSectionRecord(code))) != err::Ok)
        return err::WriteFailed;
    rt.sectionChanged[item] = 0;
    return err::Ok;
}

// Returns 0 when file and memory agree, else the place of the first differing byte counted from 1.
// useSpare compares with the shortened copy, so prepareShrunkBlock must have built it for this
// same group.
int RixPIOCore::compareStoredRecord(codenum code, bool useSpare)
{
    ProjectSlot& s = slot(codeSlot(code));
    if (!s.file)
        return err::ReadFailed;
    const int group = codeGroup(code);
    const std::uint64_t at = s.sections->offset(group) + GroupBlock::recordOffset(codeItem(code));
    std::array<std::uint8_t, SectionRecord::kSize> stored{};
    if (const StoreError e = s.file->readExact(at, stored))
        return e;
    const SectionRecord& record = useSpare ? s.sections->spare->records[static_cast<std::size_t>(codeItem(code) - 1)]
                                           : getSectionRecord(code);
    const auto memory = encodeRecord(record);
    const auto diff = std::mismatch(stored.begin(), stored.end(), memory.begin());
    return diff.first == stored.end() ? 0 : static_cast<int>(diff.first - stored.begin()) + 1;
}

StoreError RixPIOCore::writeGroupCount(int n, int group)
{
    ProjectSlot& s = slot(n);
    SectionTable& table = *s.sections;
    GroupRuntimeTable& rt = table.table(group);
    if (!rt.countChanged)
        return err::Ok;
    const std::uint16_t count = table.itemCount(group);
    const std::array<std::uint8_t, 2> bytes{le(count, 0), le(count, 1)};
    ProjectFile* target = s.target();
    if (!target || target->writeAt(table.offset(group) + GroupBlock::kCountOffset, bytes) != err::Ok)
        return err::WriteFailed;
    // The block's count word is the high-water mark of the records written.
    GroupBlock& block = table.block(group);
    // Keeping the larger value lets prepareShrunkBlock notice dropped items: when the count goes
    // from 12 down to 10, block.count stays 12.
    block.count = std::max(block.count, count);
    rt.countChanged = 0;
    return err::Ok;
}

// The link to the code's group lies in the block before it, so group 1 has none to write. Four
// bytes are patched and the rest of that block is left alone.
StoreError RixPIOCore::writeGroupLink(codenum code)
{
    const int n = codeSlot(code);
    const int group = codeGroup(code);
    if (group <= 1)
        return err::Ok;
    ProjectSlot& s = slot(n);
    SectionTable& table = *s.sections;
    GroupRuntimeTable& previous = table.table(group - 1);
    if (!previous.linkChanged)
        return err::Ok;
    const std::uint32_t distance = table.offset(group) - table.offset(group - 1);
    const std::array<std::uint8_t, 4> bytes{le(distance, 0), le(distance, 1), le(distance, 2), le(distance, 3)};
    ProjectFile* target = s.target();
    if (!target || target->writeAt(table.offset(group - 1) + GroupBlock::kDistanceOffset, bytes) != err::Ok)
        return err::WriteFailed;
    table.block(group - 1).distance = distance;
    previous.linkChanged = 0;
    return err::Ok;
}

// A text starts with its format line, which goes into the record's head, and only the rest is
// stored as the body. Without a text the record holds head and name, with a textLength of 0.
StoreError RixPIOCore::appendSectionTextRecord(int n, std::string_view name, std::optional<std::string_view> text,
                                           FormatSettings* format, std::uint32_t* recordOffset)
{
    ProjectSlot& s = slot(n);
    SectionTextRecord head = SectionTextRecord::makeFresh();
    std::string_view body;
    if (text) {
        const std::size_t lineLength = parseFormatLine(head.formatLine, *text);
        if (format)
            formatLineToSettings(*format, head.formatLine, s.pageWidth);
        body = text->substr(lineLength);
    }
    // The name's length is a 16-bit field; a longer name is stored cut.
    name = name.substr(0, 0xFFFF);
    head.nameLength = static_cast<std::uint16_t>(name.size());
    // Never store a text the reader would refuse.
    if (body.size() > kMaxSectionTextBytes)
        return noteProblem(err::WriteFailed, "could not take a text larger than 64 MiB");
    head.textLength = static_cast<std::uint32_t>(body.size());

    // Text that undo took back may be written over, but never inside the
    // saved part of the file: the saved group blocks may still count it.
    const std::uint32_t rewriteAt = s.rewritePosition ? std::max(s.rewritePosition, s.savedEnd) : 0;
    const std::uint64_t at = rewriteAt ? rewriteAt : s.writeEnd;
    // The end of the record is tested, not its start, because writeEnd must hold that end in 32
    // bits.
    if (at + head.recordSize() > kMaxOffset)
        return err::WriteFailed;
    ProjectFile* target = s.target();
    if (!target)
        return err::WriteFailed;

    // One write for the whole record: head, name, text, fill.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(head.recordSize()), SectionTextRecord::kFill);
    const auto headBytes = encodeRecord(head);
    auto where = std::copy(headBytes.begin(), headBytes.end(), record.begin());
    where = std::copy(name.begin(), name.end(), where);
    std::copy(body.begin(), body.end(), where);
    if (target->writeAt(at, record) != err::Ok)
        return err::WriteFailed;
    // A rewrite position serves one record. The next one is appended at writeEnd, which may now be
    // lower than before.
    s.rewritePosition = 0;
    s.writeEnd = static_cast<std::uint32_t>(at + record.size());
    if (recordOffset)
        *recordOffset = static_cast<std::uint32_t>(at);
    return err::Ok;
}

// A null name or text leaves that part unread. head is filled even when its check fails, and the
// check comes before its lengths are used to size the strings.
StoreError RixPIOCore::readTextRecord(int n, std::uint64_t offset, SectionTextRecord& head, std::string* name,
                                  std::string* text)
{
    ProjectSlot& s = slot(n);
    if (!s.file)
        return err::ReadFailed;
    std::array<std::uint8_t, SectionTextRecord::kSize> bytes{};
    if (const StoreError e = s.file->readExact(offset, bytes))
        return e;
    head = decodeRecord<SectionTextRecord>(bytes);
    if (const StoreError e = head.checkAt(offset, s.file->size()))
        return e;
    const std::uint64_t nameAt = offset + SectionTextRecord::kSize;
    const std::uint64_t textAt = nameAt + head.nameLength;
    auto readInto = [&](std::string& out, std::uint64_t at, std::size_t length) {
        out.assign(length, '\0');
        return s.file->readExact(at, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.data()), length));
    };
    if (name)
        if (const StoreError e = readInto(*name, nameAt, head.nameLength))
            return e;
    if (text)
        if (const StoreError e = readInto(*text, textAt, head.textLength))
            return e;
    return err::Ok;
}

std::uint64_t RixPIOCore::textRecordOffset(codenum code)
{
    const std::uint32_t relative = getSectionRecord(code).textOffset;
    // Offset 0 is the block's own first byte, so it is free to mean no text. Two 32-bit values
    // could wrap, hence the sum in 64 bits.
    return relative == 0 ? 0 : std::uint64_t{slot(codeSlot(code)).sections->offset(codeGroup(code))} + relative;
}

} // namespace tamrin
