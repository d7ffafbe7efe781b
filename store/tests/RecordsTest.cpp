/*
 * Pins the byte layout of the store's fixed-size records. The tests build a record in memory,
 * encode it and compare slices of the result with hex written out by hand, so a moved field, a
 * changed width or a changed byte order shows up at a known offset. The round-trip test goes the
 * other way: random bytes are read into a record and written back, and must come out unchanged,
 * which also covers bytes that no offset check names. The remaining tests cover which headers are
 * accepted, the size formula of a text record and the formatting of date stamps.
 */
#include "store/file/EventRecord.h"
#include "store/file/GroupBlock.h"
#include "store/file/ProjectHeader.h"
#include "store/file/SectionRecord.h"
#include "store/file/SectionTextRecord.h"
#include "sectiontext/tests/HexBytes.h"

#include "platform/FixedField.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <random>

namespace tamrin {
namespace {

using testing::hexBytes;

// Copies the half-open range [offset, offset + length). There is no bounds check, so the range
// must lie inside bytes.
template <class Bytes>
std::vector<std::uint8_t> slice(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(offset),
                                     bytes.begin() + static_cast<long>(offset + length));
}

// Fills a field that may be full (no terminator), NUL-padding the rest.
template <std::size_t N>
void fillField(std::array<char, N>& field, std::string_view text)
{
    // Clearing first gives the padding. Text of N or more characters then overwrites every zero,
    // which leaves the field without a terminator.
    field.fill(0);
    std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

// Returns a vector so that the result compares directly with slice().
template <class R>
std::vector<std::uint8_t> encoded(const R& record)
{
    return testing::toVector(encodeRecord(record));
}

// Multi-byte values are little-endian: A0 02 at offset 6 is 0x02A0 = 672, the header's full
// length, which the end mark at 668 to 671 completes. The arguments 6 and 1 appear at offsets 8
// and 12, and the name starts right after them at 13.
TEST(ProjectHeader, DefaultHeaderEncodesByteForByte)
{
    ProjectHeader header = ProjectHeader::makeDefault(6, 1);
    copyToField(header.name, "NouveauProjet");
    const auto bytes = encodeRecord(header);
    EXPECT_EQ(slice(bytes, 0, 16), hexBytes("4F 52 56 11 02 01 A0 02  06 00 00 00  01  4E 6F 75"));
    EXPECT_EQ(slice(bytes, 668, 4), hexBytes("11 4D 45 54"));
    EXPECT_EQ(slice(bytes, 100, HdrLayout::kSize), encoded(HdrLayout::makeDefault()));
    // The embedded format differs from a plain default in its flags, which must be kValid and
    // nothing else.
    FormatSettings valid = FormatSettings::makeDefault();
    valid.flags = FormatSettings::kValid;
    EXPECT_EQ(slice(bytes, 516, FormatSettings::kSize), encoded(valid));
    EXPECT_EQ(slice(bytes, 472, 10), hexBytes("19 00 19 00 19 00 19 00  07 00"));
    EXPECT_EQ(slice(bytes, 580, 8), hexBytes("00 00 0A 00 02 00 00 00"));
    EXPECT_EQ(ProjectHeader::check(bytes), err::Ok);
}

// Each case changes one byte of a good header. For example, 0x9F at offset 6 turns the stored
// length 672 into 671, and 'X' at 671 spoils the last letter of the end mark.
TEST(ProjectHeader, Check)
{
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        StoreError expected;
    };
    const Case cases[] = {
        {"current", 4, 2, err::Ok},
        {"version 1", 4, 1, err::Ok},
        {"version 0, byte 5 not checked", 5, 9, err::Ok},
        {"version 3", 4, 3, err::NewerVersion},
        {"wrong end mark", 671, 'X', err::NotProjectFile},
        {"wrong magic", 3, 0x12, err::NotProjectFile},
        {"wrong length", 6, 0x9F, err::NotProjectFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = encodeRecord(ProjectHeader::makeDefault());
        bytes[c.offset] = c.value;
        EXPECT_EQ(ProjectHeader::check(bytes), c.expected);
    }
    // With two things wrong at once, the damaged end mark decides: a file counts as newer only if
    // it is recognisable as a project at all.
    auto newerWithBadEnd = encodeRecord(ProjectHeader::makeDefault());
    newerWithBadEnd[4] = 3;
    newerWithBadEnd[668] = 0;
    EXPECT_EQ(ProjectHeader::check(newerWithBadEnd), err::NotProjectFile);
}

TEST(Records, FreshHeadsEncodeByteForByte)
{
    const auto event = encodeRecord(EventRecord::makeFresh());
    EXPECT_EQ(slice(event, 0, 16), hexBytes("45 56 54 11 00 01 D0 03  00 00 00 00  00 00 00 00"));

    // The block holds 64 records of at least 480 bytes, more than 30 KB, so both it and its
    // encoded bytes are kept on the heap, and the encoder writes through a span of exactly kSize.
    auto block = std::make_unique<GroupBlock>();
    GroupBlock::makeFresh(*block);
    block->count = 3;
    block->distance = 0x01020304;
    std::vector<std::uint8_t> bytes(GroupBlock::kSize);
    encodeRecord(*block, std::span<std::uint8_t, GroupBlock::kSize>(bytes.data(), GroupBlock::kSize));
    EXPECT_EQ(slice(bytes, 0, 24), hexBytes("50 58 5A 11 00 01 80 81  04 03 02 01  00 00 00 00 00 00 00 00 00 00  03 00"));
    const auto layout = encoded(HdrLayout::makeDefault());
    // Items count from 1, so 1 and 64 are the two ends of the block. The size check after the loop
    // shows that nothing follows the last record.
    for (int item : {1, 64}) {
        const std::size_t record = GroupBlock::recordOffset(item);
        EXPECT_EQ(slice(bytes, record + 288, HdrLayout::kSize), layout);
        EXPECT_EQ(slice(bytes, record, 288), std::vector<std::uint8_t>(288, 0));
    }
    EXPECT_EQ(GroupBlock::recordOffset(64) + SectionRecord::kSize, GroupBlock::kSize);

    const auto text = encodeRecord(SectionTextRecord::makeFresh());
    EXPECT_EQ(slice(text, 0, 16), hexBytes("52 49 58 11 00 01 A0 00  00 00 00 00  00 00 00 00"));
    EXPECT_EQ(text[64 + 23], 'U');
    EXPECT_EQ(slice(text, 64, 6), hexBytes("00 03 21 21 36 20"));
}

// Neighbouring fields get different values, so an overlap or a shift by one byte can't pass
// unnoticed. The title's 79 characters fill bytes 80 to 158 with no terminator, and the language
// bits follow at 159; the name likewise runs from 160 to 206, right up to kept207.
TEST(Records, SectionRecordFieldsSitAtTheirOffsets)
{
    SectionRecord record;
    record.entry.kind = SectionEntry::kLink;
    record.entry.sourceType = 5;
    record.entry.level = 4;
    record.entry.date.set(2026, 12, 16, 9, 5, 7);
    record.entry.numberSuffix1 = 0x80 + 12;
    record.entry.kept40 = {1, 2, 3, 4, 5, 6};
    record.entry.flags47 = SectionEntry::kKeepsDrive;
    fillField(record.entry.number, "012345");
    copyToField(record.entry.approvalDate, "2004-01-01");
    fillField(record.entry.title, std::string(79, 'T'));
    record.entry.languageBits = 0xC0;
    fillField(record.entry.name, std::string(47, 'n'));
    record.entry.kept207.fill(0xEE);
    record.replacedCode = 0x8000 + 65;
    record.kept450 = {0xAB, 0xCD};
    record.copyBatch = 3;
    record.isRetired.set(2027, 1, 2, 3, 4, 5);
    record.textOffset = 0x12345678;
    const auto b = encodeRecord(record);
    EXPECT_EQ(slice(b, 0, 12), hexBytes("04 00 00 00 05 00 00 00 04 00 00 00"));
    // The literal is split after \0 because the next digit would otherwise join the octal escape.
    // The explicit length 20 is needed because the text contains NULs: 10 + 1 for the date, 8 + 1
    // for the time.
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 32), std::string("2026/12/16\0" "09:05:07\0", 20));
    EXPECT_EQ(b[34], 0x8C);
    EXPECT_EQ(slice(b, 40, 8), hexBytes("01 02 03 04 05 06 00 01"));
    EXPECT_EQ(std::string(b.begin() + 57, b.begin() + 64), std::string("012345\0", 7));
    EXPECT_EQ(std::string(b.begin() + 64, b.begin() + 75), std::string("2004-01-01\0", 11));
    EXPECT_EQ(b[80], 'T');
    EXPECT_EQ(b[158], 'T');
    EXPECT_EQ(b[159], 0xC0);
    EXPECT_EQ(b[160], 'n');
    EXPECT_EQ(b[206], 'n');
    EXPECT_EQ(slice(b, 207, 17), std::vector<std::uint8_t>(17, 0xEE));
    EXPECT_EQ(slice(b, 448, 6), hexBytes("41 80 AB CD 03 00"));
    EXPECT_EQ(std::string(b.begin() + 456, b.begin() + 476), std::string("2027/01/02\0" "03:04:05\0", 20));
    EXPECT_EQ(slice(b, 476, 4), hexBytes("78 56 34 12"));
    EXPECT_EQ(decodeRecord<SectionRecord>(b), record);
}

// Every byte of every record survives decode and encode, whatever it holds,
// and a decoded record encodes back to itself.
template <class R>
void expectRoundTrip(std::mt19937& rng)
{
    std::vector<std::uint8_t> raw(R::kSize);
    for (auto& byte : raw)
        byte = static_cast<std::uint8_t>(rng());
    auto record = std::make_unique<R>();
    ByteReader in(raw);
    record->read(in);
    // A fatal assertion leaves only this helper, so the caller goes on with the next record type.
    ASSERT_TRUE(in.ok());
    ASSERT_EQ(in.position(), R::kSize);
    std::vector<std::uint8_t> again(R::kSize);
    ByteWriter out(again);
    record->write(out);
    ASSERT_EQ(out.position(), R::kSize);
    EXPECT_EQ(again, raw);
    // Equal bytes alone say nothing about operator==, so a second record is decoded and compared
    // field by field.
    auto copy = std::make_unique<R>();
    ByteReader in2(again);
    copy->read(in2);
    EXPECT_TRUE(*copy == *record);
}

TEST(Records, EveryRecordRoundTripsEveryByte)
{
    // The fixed seed gives the same bytes on each run. The generator is shared by reference, so
    // adding or moving a type changes the bytes that later types get.
    std::mt19937 rng(42);
    for (int i = 0; i < 4; ++i) {
        expectRoundTrip<ProjectHeader>(rng);
        expectRoundTrip<EventRecord>(rng);
        expectRoundTrip<GroupBlock>(rng);
        expectRoundTrip<SectionRecord>(rng);
        expectRoundTrip<SectionEntry>(rng);
        expectRoundTrip<SectionTextRecord>(rng);
        expectRoundTrip<DateStamp>(rng);
        expectRoundTrip<FormatSettings>(rng);
        expectRoundTrip<HdrLayout>(rng);
        expectRoundTrip<FormatLine>(rng);
    }
}

// The size is 160 plus the sum of both lengths rounded up to 16. The case 10 + 6 shows that the
// sum is rounded and not each part: 16 gives 176, while two separate roundings would give 192.
TEST(Records, TextRecordSizeRoundsNamePlusTextToSixteen)
{
    SectionTextRecord head = SectionTextRecord::makeFresh();
    struct Case {
        std::uint16_t name;
        std::uint32_t text;
        std::uint64_t size;
    };
    for (const Case& c : {Case{0, 0, 160}, Case{10, 6, 176}, Case{17, 0, 192}, Case{1, 16, 192}, Case{0, 32, 192}}) {
        head.nameLength = c.name;
        head.textLength = c.text;
        EXPECT_EQ(head.recordSize(), c.size) << c.name << "+" << c.text;
    }
}

TEST(DateStamp, FormatsAndReportsEmpty)
{
    DateStamp stamp;
    EXPECT_TRUE(stamp.empty());
    stamp.set(2026, 2, 3, 14, 0, 59);
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.dateText(), "2026/02/03");
    EXPECT_EQ(stamp.timeText(), "14:00:59");
    stamp.set(123456, 1, 1, 1, 1, 1); // a year too long is cut, never overrun
    EXPECT_EQ(stamp.dateText().size(), 10u);
    // Byte 10 is the NUL between date and time. The cut year must leave it in place, or dateText
    // would run on into the time.
    EXPECT_EQ(stamp.bytes[10], 0);
    EXPECT_EQ(stamp.timeText(), "01:01:01");
}

} // namespace
} // namespace tamrin
