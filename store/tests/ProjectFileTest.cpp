// Reading and writing whole project files through the store's record layer.
#include "store/testing/SampleProject.h"
#include "sectiontext/tests/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace tamrin {
namespace {

using testing::addSampleSection;
using testing::hexBytes;
using testing::imageOf;
using testing::occupyMemorySlot;

// Copies n bytes starting at offset at. The range is not checked, so at + n must lie within v.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, std::size_t at, std::size_t n)
{
    return std::vector<std::uint8_t>(v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(at + n));
}

// Writes over four bytes, lowest byte first, as the file stores its numbers: 33152 is 0x8180 and
// becomes 80 81 00 00.
void putU32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        v[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The two-byte form, for fields such as a block's count word.
void putU16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t value)
{
    v[at] = static_cast<std::uint8_t>(value);
    v[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

const std::string kText = std::string("\0\4", 2) + "1.1 GENERAL\r\n";

// Gives the image that the damage cases patch: header at 0, event record at 672, group block at
// 1648 and the section's text record at 34800. The offsets used below depend on this order and on
// the record sizes.
std::vector<std::uint8_t> oneSectionProject()
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    EXPECT_NE(addSampleSection(store, 1, "09910", "Painting", kText, "PAINT.SPD"), kNoSection);
    return imageOf(store, 1);
}

// Loads an image into slot n the way opening a project does: header check,
// header, events, groups. Returns the first error.
StoreError load(RixPIO& store, int n, std::vector<std::uint8_t> bytes)
{
    occupyMemorySlot(store, n, std::move(bytes));
    // err::Ok is zero, so these conditions hold only for an error, and a later step never runs on
    // a file that an earlier one refused.
    if (const StoreError e = RixPIO::checkProjectHeader(*store.slot(n).file))
        return e;
    if (const StoreError e = store.readProjectHeader(n))
        return e;
    if (const StoreError e = store.readEventRecords(n))
        return e;
    return store.readGroupBlocks(n);
}

// Pins the bytes of a file with one section, then loads the image into a second store and expects
// the same records back.
TEST(ProjectFile, OneSectionProjectLayout)
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    // The first 2 + 44 + 2 = 48 bytes are a format line. It moves into the text record's head, and
    // only Body with its line end stays as text.
    const std::string text = std::string("\0\3", 2) + std::string(44, '!') + "\r\n" + "Body\r\n";
    const codenum code = addSampleSection(store, 1, "09910", "Painting", text, "PAINT.SPD");
    ASSERT_EQ(code, makeCodenum(1, 1, 1));
    const auto& bytes = imageOf(store, 1);
    // The last two bytes are the record's size, low byte first: A0 02 is 672, where the event
    // record starts. Its D0 03 is 976 and leads to the block at 1648. The block's 80 81 is 33152,
    // a head of 384 and 64 records of 512, and leads to the text at 34800.
    EXPECT_EQ(slice(bytes, 0, 8), hexBytes("4F 52 56 11 02 01 A0 02"));
    EXPECT_EQ(slice(bytes, 668, 4), hexBytes("11 4D 45 54"));
    EXPECT_EQ(slice(bytes, 672, 8), hexBytes("45 56 54 11 00 01 D0 03"));
    EXPECT_EQ(slice(bytes, 1648, 8), hexBytes("50 58 5A 11 00 01 80 81"));
    EXPECT_EQ(slice(bytes, 1648 + 22, 2), hexBytes("01 00"));
    // A head of 160 bytes, with the name length 9 at offset 8 and the text length 6 at offset 12.
    EXPECT_EQ(slice(bytes, 34800, 16), hexBytes("52 49 58 11 00 01 A0 00  09 00 00 00  06 00 00 00"));
    EXPECT_EQ(std::string(bytes.begin() + 34960, bytes.begin() + 34975), "PAINT.SPDBody\r\n");
    // Name and text make 15 bytes, so a single 0xFF fills them up to 16.
    EXPECT_EQ(bytes.size(), 34800u + 160u + 16u);
    EXPECT_EQ(bytes[34975], 0xFF);
    // The offset counts from the section's group block, not from the start of the file: 34800 -
    // 1648 = 33152. It is stored at 476 in the section's record.
    EXPECT_EQ(store.getSectionRecord(code).textOffset, 33152u);
    EXPECT_EQ(slice(bytes, 1648 + 384 + 476, 4), hexBytes("80 81 00 00"));
    EXPECT_EQ(store.slot(1).writeEnd, bytes.size());

    RixPIO again;
    ASSERT_EQ(load(again, 2, bytes), err::Ok);
    EXPECT_EQ(*again.slot(2).header, *store.slot(1).header);
    ASSERT_EQ(again.slot(2).events->size(), 1u);
    EXPECT_EQ(again.slot(2).events->front().offset, 672u);
    EXPECT_EQ(again.slot(2).events->front().record, store.slot(1).events->front().record);
    EXPECT_EQ(again.slot(2).sections->groupCount, 1);
    EXPECT_EQ(again.slot(2).sections->itemCount(1), 1);
    // A code carries its slot number, so the same record has another code once it is loaded into
    // slot 2.
    const codenum readCode = makeCodenum(2, 1, 1);
    EXPECT_EQ(again.getSectionRecord(readCode), store.getSectionRecord(code));

    SectionTextRecord head;
    std::string name, body;
    ASSERT_EQ(again.readTextRecord(2, again.textRecordOffset(readCode), head, &name, &body), err::Ok);
    EXPECT_EQ(name, "PAINT.SPD");
    EXPECT_EQ(body, "Body\r\n");
    FormatLine expectedLine = FormatLine::makeDefault();
    // The body no longer holds the format line, so the head has to give back what parsing the
    // original text gives.
    parseFormatLine(expectedLine, text);
    EXPECT_EQ(head.formatLine, expectedLine);
}

// Name and text together are filled with 0xFF to a multiple of 16: 8 + 9 = 17 bytes take 15 more,
// and 8 + 8 = 16 take none.
TEST(ProjectFile, TextRecordsAreFilledToSixteen)
{
    struct Case {
        const char* what;
        std::string name;
        std::string text;
        std::size_t fill;
        bool formatLine;
    };
    const Case cases[] = {
        {"multiple of sixteen", "ABCDEFGH", "12345678", 0, false},
        {"seventeen bytes", "ABCDEFGH", "123456789", 15, false},
        {"format line cut from the text", "N", std::string("\0\3", 2) + std::string(44, '"') + "\r\nX", 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RixPIO store;
        occupyMemorySlot(store, 1);
        // writeEnd decides where the record goes, so the offsets below count from 100.
        store.slot(1).writeEnd = 100;
        std::uint32_t at = 0;
        ASSERT_EQ(RixPIOCore::of(store).appendSectionTextRecord(1, c.name, c.text, nullptr, &at), err::Ok);
        EXPECT_EQ(at, 100u);
        const auto& bytes = imageOf(store, 1);
        // A format line leaves the text, so its 48 bytes do not count towards the fill: in the
        // last case 1 + 49 - 48 = 2 bytes remain, which take 14.
        const std::size_t data = c.name.size() + c.text.size() - (c.formatLine ? 48 : 0);
        ASSERT_EQ(bytes.size(), 100 + 160 + data + c.fill);
        EXPECT_EQ(store.slot(1).writeEnd, bytes.size());
        for (std::size_t i = bytes.size() - c.fill; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], 0xFF);
        // This byte lies inside the 160-byte head and differs by whether the text brought a format
        // line.
        EXPECT_EQ(bytes[100 + 64 + 23], c.formatLine ? '!' : 'U');
    }
}

// A rewrite position that is set goes before writeEnd. The record takes 160 + 16 = 176 bytes, so
// writeEnd falls from 5000 to 3376, and the position returns to 0, having served for one record.
TEST(ProjectFile, RewritePositionTakesTheNextTextRecord)
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    store.slot(1).writeEnd = 5000;
    store.slot(1).rewritePosition = 3200;
    std::uint32_t at = 0;
    ASSERT_EQ(RixPIOCore::of(store).appendSectionTextRecord(1, "A", std::string_view("B"), nullptr, &at), err::Ok);
    EXPECT_EQ(at, 3200u);
    EXPECT_EQ(store.slot(1).writeEnd, 3200u + 176u);
    EXPECT_EQ(store.slot(1).rewritePosition, 0u);
}

// A file that ends right after its header is accepted as a project without events or groups, and
// there is then no group from which nextFreeCode could give a code.
TEST(ProjectFile, HeaderOnlyFileHasNoEventsOrGroups)
{
    RixPIO store;
    auto header = testing::toVector(encodeRecord(ProjectHeader::makeDefault()));
    ASSERT_EQ(load(store, 1, header), err::Ok);
    EXPECT_TRUE(store.slot(1).events->empty());
    EXPECT_EQ(store.slot(1).sections->groupCount, 0);
    EXPECT_EQ(store.lastSectionCode(1), kNoSection);
    EXPECT_EQ(RixPIOCore::of(store).nextFreeCode(1), kNoSection);
}

// Header + event record + count blocks, each chained to the next.
std::vector<std::uint8_t> chainOfBlocks(int count)
{
    std::vector<std::uint8_t> bytes = testing::toVector(encodeRecord(ProjectHeader::makeDefault()));
    const auto event = encodeRecord(EventRecord::makeFresh());
    bytes.insert(bytes.end(), event.begin(), event.end());
    auto block = std::make_unique<GroupBlock>();
    GroupBlock::makeFresh(*block);
    std::vector<std::uint8_t> image(GroupBlock::kSize);
    for (int i = 0; i < count; ++i) {
        // The distance leads from the start of this block to the start of the next, and 0 ends the
        // chain.
        block->distance = i + 1 < count ? GroupBlock::kSize : 0;
        // A new writer for each block starts again at the front of image, which holds one block at
        // a time.
        ByteWriter out(image);
        block->write(out);
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

// The cases damage an image or stretch a chain, and give the expected error, whether the slot
// stays in use and how many groups were read. An error in the event records gives the slot up.
// Errors in the header or in the group blocks keep it, along with the groups read before the
// error.
TEST(ProjectFile, DamagedFilesGiveTheirErrors)
{
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> make;
        StoreError expected;
        bool slotKept;
        int groupsKept;
    };
    const Case cases[] = {
        {"wrong end mark", [] { auto b = oneSectionProject(); b[669] = 'X'; return b; }, err::NotProjectFile, true, 0},
        {"version 3", [] { auto b = oneSectionProject(); b[4] = 3; return b; }, err::NewerVersion, true, 0},
        {"1,000-byte file", [] { auto b = oneSectionProject(); b.resize(1000); return b; }, err::ShortRead, false, 0},
        {"676-byte file", [] { auto b = oneSectionProject(); b.resize(676); return b; }, err::NotProjectFile, false, 0},
        {"short header", [] { auto b = oneSectionProject(); b.resize(600); return b; }, err::ShortRead, true, 0},
        {"bad event head", [] { auto b = oneSectionProject(); b[672] = 'X'; return b; }, err::NotProjectFile, false, 0},
        {"looping event chain",
         [] {
             // A second event record behind the first block, whose distance
             // wraps round to the first one.
             auto b = oneSectionProject();
             const auto event = encodeRecord(EventRecord::makeFresh());
             const std::uint32_t second = static_cast<std::uint32_t>(b.size());
             b.insert(b.end(), event.begin(), event.end());
             // The first record leads to the second, and the second's distance, taken modulo 2^32,
             // leads back to 672. Following distances alone would never end.
             putU32(b, 672 + 8, second - 672);
             putU32(b, second + 8, static_cast<std::uint32_t>(0x100000000ull - (second - 672)));
             return b;
         },
         err::NotProjectFile, false, 0},
        {"twelve event records",
         [] {
             auto b = testing::toVector(encodeRecord(ProjectHeader::makeDefault()));
             for (int i = 0; i < 12; ++i) {
                 EventRecord e = EventRecord::makeFresh();
                 // The last distance is 0, so the chain ends properly and is refused for its
                 // length.
                 e.distance = i < 11 ? EventRecord::kSize : 0;
                 const auto bytes = encodeRecord(e);
                 b.insert(b.end(), bytes.begin(), bytes.end());
             }
             return b;
         },
         err::NotProjectFile, false, 0},
        {"bad block head", [] { auto b = oneSectionProject(); b[1650] = 'Y'; return b; }, err::NotProjectFile, true, 0},
        {"count word of 65", [] { auto b = oneSectionProject(); putU16(b, 1648 + 22, 65); return b; },
         err::NotProjectFile, true, 0},
        {"short block", [] { auto b = oneSectionProject(); b.resize(20000); return b; }, err::ShortRead, true, 0},
        {"64 blocks", [] { return chainOfBlocks(64); }, err::Ok, true, 64},
        {"65-block chain", [] { return chainOfBlocks(65); }, err::NotProjectFile, true, 64},
        {"looping block chain",
         [] {
             auto b = chainOfBlocks(2);
             // The second block is at 1648 + 33152 = 34800, and 2^32 - 33152 leads from there back
             // to 1648. Both blocks have been read by the time the chain is refused.
             putU32(b, 34800 + 8, static_cast<std::uint32_t>(0x100000000ull - GroupBlock::kSize));
             return b;
         },
         err::NotProjectFile, true, 2},
        {"block distance past 4 GB",
         [] {
             auto b = chainOfBlocks(1);
             // 1648 + 0xFFFFFFFF does not fit in 32 bits, so there is no place for a next block;
             // the first one is kept.
             putU32(b, 1648 + 8, 0xFFFFFFFFu);
             return b;
         },
         err::NotProjectFile, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RixPIO store;
        EXPECT_EQ(load(store, 1, c.make()), c.expected);
        EXPECT_EQ(store.isSlotInUse(1), c.slotKept);
        // The group counts are looked at only while the slot is still in use.
        if (c.slotKept) {
            EXPECT_EQ(store.slot(1).sections->groupCount, c.groupsKept);
            EXPECT_EQ(store.slot(1).sections->loadedGroups, c.groupsKept);
        }
    }
}

// The lengths in a text record's head count only as far as the file reaches. A wrong mark or a
// length above the bound gives err::NotProjectFile, and a length that runs past the end gives
// err::ShortRead.
TEST(ProjectFile, TextRecordLengthsAreCheckedAgainstTheFile)
{
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width;
        StoreError expected;
    };
    const Case cases[] = {
        // Above the 64 MiB section bound: refused before the file (which a
        // sparse file could make that long) is even asked.
        {"text length of 4 GB", 34800 + 12, 0xFFFFFFF0u, 4, err::NotProjectFile},
        {"text length one past the bound", 34800 + 12, (64u << 20) + 1, 4, err::NotProjectFile},
        {"text length past the end", 34800 + 12, 1000, 4, err::ShortRead},
        {"name length past the end", 34800 + 8, 0xFFFF, 2, err::ShortRead},
        {"text one byte too long", 34800 + 12, 8, 4, err::ShortRead},
        {"exact fit", 34800 + 12, 7, 4, err::Ok},
        {"wrong letters", 34800, 'Q', 1, err::NotProjectFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = oneSectionProject();
        // Leaves 16 bytes after the 160-byte head. The name takes 9 of them, so 7 is the largest
        // text length that fits and 8 runs one byte over.
        bytes.resize(34800 + 160 + 9 + 6 + 1); // name, text and one fill byte
        if (c.width == 4)
            putU32(bytes, c.offset, c.value);
        else if (c.width == 2)
            putU16(bytes, c.offset, static_cast<std::uint16_t>(c.value));
        else
            bytes[c.offset] = static_cast<std::uint8_t>(c.value);
        RixPIO store;
        // Loading succeeds in each case, so damage in a text record shows only when that text is
        // asked for.
        ASSERT_EQ(load(store, 1, bytes), err::Ok);
        SectionTextRecord head;
        std::string name, text;
        EXPECT_EQ(store.readTextRecord(1, 34800, head, &name, &text), c.expected);
    }
    RixPIO store;
    ASSERT_EQ(load(store, 1, oneSectionProject()), err::Ok);
    SectionTextRecord head;
    // The offset of 1 MiB lies past the end of the file. Null stands for a name and a text that
    // the caller does not want.
    EXPECT_EQ(store.readTextRecord(1, 1u << 20, head, nullptr, nullptr), err::ShortRead);
}

// Bytes the store does not interpret come back exactly when the records are
// read and written again.
TEST(ProjectFile, RewritingKeepsUnknownBytes)
{
    auto bytes = oneSectionProject();
    for (std::size_t i = 260; i < 420; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);        // header bytes kept with it
    for (std::size_t i = 672 + 16; i < 672 + 976; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 3);    // event entries
    const std::size_t entry = 1648 + 384;
    for (std::size_t i = 40; i < 46; ++i)
        bytes[entry + i] = 0xA0 + static_cast<std::uint8_t>(i);
    for (std::size_t i = 207; i < 224; ++i)
        bytes[entry + i] = 0x5A;
    bytes[1648 + 12] = 0x77;                            // block's reserved words
    // Record 64 is the last in the block, far behind the one in use, and its bytes have to survive
    // as well.
    bytes[1648 + 384 + 512 * 63 + 480] = 0x42;          // tail of an unused record

    RixPIO store;
    ASSERT_EQ(load(store, 1, bytes), err::Ok);
    ProjectSlot& s = store.slot(1);
    s.headerChanged = 1;
    ASSERT_EQ(store.writeProjectHeader(1), err::Ok);
    (*s.events)[0].changed = true;
    ASSERT_EQ(RixPIOCore::of(store).writeEventRecord(1, 0, false), err::Ok);
    ASSERT_EQ(RixPIOCore::of(store).writeGroupBlock(1, 1, false), err::Ok);
    // Whole images are compared, so a byte lost between reading and writing fails here even if no
    // field stands for it.
    EXPECT_EQ(imageOf(store, 1), bytes);
    EXPECT_EQ(store.compareStoredRecord(makeCodenum(1, 1, 1), false), 0);
}

TEST(ProjectFile, StoredLayoutsAreClampedToTheHeaderGrid)
{
    auto bytes = oneSectionProject();
    // A section's layout starts at 288 in its record, and the project's own layout at 100 in the
    // header.
    const std::size_t layout = 1648 + 384 + 288;
    bytes[layout + 4] = 200; // rows
    bytes[layout + 5] = 250; // width
    bytes[layout + 6] = 255; // items
    bytes[100 + 4] = 99;     // the project's rows
    RixPIO store;
    ASSERT_EQ(load(store, 1, bytes), err::Ok);
    HdrLayout* section = nullptr;
    store.getSectionHdrLayout(makeCodenum(1, 1, 1), section);
    // Values above the limits are cut down to them and the load still succeeds: 200 rows become
    // 10, a width of 250 becomes 160 and 255 items become 8.
    EXPECT_EQ(section->rows, 10);
    EXPECT_EQ(section->width, 160);
    EXPECT_EQ(section->itemCount, 8);
    HdrLayout* project = nullptr;
    store.getProjectHdrLayout(1, project);
    EXPECT_EQ(project->rows, 10);
    // The file differs from memory now, so the next flush rewrites it.
    EXPECT_EQ(store.compareStoredRecord(makeCodenum(1, 1, 1), false), 288 + 4 + 1);
}

// A project holds at most 64 groups. The refused append must leave both the file and the table
// alone, so the image size and the group count are checked after it.
TEST(ProjectFile, SixtyFifthGroupIsRefused)
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    ASSERT_EQ(RixPIOCore::of(store).appendEventRecord(1), err::Ok);
    SectionTable& table = *store.slot(1).sections;
    for (int g = 1; g <= 64; ++g) {
        ASSERT_EQ(RixPIOCore::of(store).appendGroupBlock(1), err::Ok);
        // Marks each group as full, so nextFreeCode finds no free record in the groups that exist.
        table.itemCount(g) = 64;
    }
    const auto size = imageOf(store, 1).size();
    EXPECT_EQ(RixPIOCore::of(store).appendGroupBlock(1), err::TooManyGroups);
    EXPECT_EQ(imageOf(store, 1).size(), size);
    EXPECT_EQ(table.groupCount, 64);
    EXPECT_EQ(RixPIOCore::of(store).nextFreeCode(1), kNoSection);
    // Appending a block sets the distance in the one before it and marks that link as changed.
    EXPECT_EQ(table.block(1).distance, GroupBlock::kSize);
    EXPECT_EQ(table.table(1).linkChanged, 1u);
}

// Follows an undo: the second section had replaced the first and is dropped again by lowering the
// item count. The file must then show the first alone, as current, while memory keeps what a redo
// needs.
TEST(ProjectFile, ShrunkGroupIsWrittenWithZerosAfterTheRecordsInUse)
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    const codenum first = addSampleSection(store, 1, "01000", "One", "one");
    const codenum second = addSampleSection(store, 1, "01001", "Two", "two");
    ASSERT_NE(second, kNoSection);
    const std::uint64_t secondText = store.textRecordOffset(second);
    // Undo of "second replaced first": the count goes back, first is current again.
    store.getSectionRecord(first).isRetired.set(2026, 1, 1, 0, 0, 0);
    store.runtime(first).firstSuccessor[0] = localCode(second);
    // The successor, item 2, now lies beyond the records in use, so the first section counts as
    // current although its retired stamp was set above.
    store.slot(1).sections->itemCount(1) = 1;
    EXPECT_FALSE(store.isRetired(first));
    EXPECT_TRUE(RixPIOCore::of(store).successorDropped(first));

    ASSERT_EQ(RixPIOCore::of(store).writeGroupBlock(1, 1, false), err::Ok);
    const auto& bytes = imageOf(store, 1);
    EXPECT_EQ(slice(bytes, 1648 + 22, 2), hexBytes("01 00"));
    // The dropped record's place, 512 bytes after the first record, holds nothing but zeros in the
    // file.
    EXPECT_EQ(slice(bytes, 1648 + 384 + 512, 512), std::vector<std::uint8_t>(512, 0));
    EXPECT_EQ(slice(bytes, 1648 + 384 + 456, 20), std::vector<std::uint8_t>(20, 0)); // retired stamp cleared
    // The end to use after the rewrite is where the dropped section's text begins.
    EXPECT_EQ(store.slot(1).endAfterRewrite, secondText);
    // sectionChanged counts from 0, so index 1 is the second record.
    EXPECT_EQ(store.runtime(first).sectionChanged[1], 1u); // the dropped record waits for redo
    EXPECT_EQ(store.slot(1).sections->block(1).count, 2);  // memory keeps the high-water mark
}

// A difference is given as its position counted from 1, which leaves 0 to mean equal: the title
// starts at 80 in the record, so a change in its first character gives 81.
TEST(ProjectFile, CompareFindsTheFirstDifferingByte)
{
    RixPIO store;
    occupyMemorySlot(store, 1);
    const codenum code = addSampleSection(store, 1, "01000", "One", "one");
    EXPECT_EQ(store.compareStoredRecord(code, false), 0);
    store.getSectionRecord(code).entry.title[0] = 'X';
    EXPECT_EQ(store.compareStoredRecord(code, false), 81);
}

} // namespace
} // namespace tamrin
