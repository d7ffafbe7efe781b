// Importing legacy project lists (".prj" records, ".res" resources) built here
// byte by byte.
#include "StoreFixture.h"

#include "platform/FixedField.h"
#include "store/import/LegacyProjectRecord.h"
#include "store/import/LegacyResources.h"
#include "store/project/SectAttrFilter.h"

#include <filesystem>
#include <fstream>

namespace tamrin::testing {
namespace {

// Builds legacy lists and resource files as byte strings, imports them into a store and checks the
// project, the warnings or the error that results. Numbers are written low byte first, and records
// or resources are simply joined to make a file. An import first creates a slot and then fills it
// from the list, using the resource file of the same base name beside it; the tests then walk the
// slot's sections and read their stored text. The closing tests call the decoding helpers
// directly, without a store.
void put16(std::string& s, std::uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

void put32(std::string& s, std::uint32_t v)
{
    // The low word goes first, so 9100 (0x238C) becomes 8C 23 00 00.
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

struct Rec {
    std::uint32_t number;
    std::string file;
    std::string title;
    std::string folder;
    std::uint16_t date = static_cast<std::uint16_t>((1996 - 1980) << 9 | 7 << 5 | 23); // 1996/07/23
    // Seconds are stored in steps of two, so 21 stands for 42.
    std::uint16_t time = static_cast<std::uint16_t>(14 << 11 | 5 << 5 | 21);           // 14:05:42
    // Lies at offset 772 of the record, after the 4-byte number and three 256-byte fields, and
    // must come back as legacyByte.
    std::uint8_t byte772 = 0x5A;
};

// Makes a 256-byte field with a length byte, the text and zero fill; "0910.MAS" starts with 8. The
// text may have at most 255 characters, or the length byte wraps and the field grows.
std::string counted(const std::string& text)
{
    std::string f(256, '\0');
    f[0] = static_cast<char>(text.size());
    f.replace(1, text.size(), text);
    return f;
}

// Lays out one record of 791 bytes: 4 for the number, 768 for the texts, 1 + 14 single bytes and 4
// for the time and date. The time comes before the date.
std::string record(const Rec& r)
{
    std::string s;
    put32(s, r.number);
    s += counted(r.file) + counted(r.title) + counted(r.folder);
    s += static_cast<char>(r.byte772);
    s += std::string(14, '\x7F');
    put16(s, r.time);
    put16(s, r.date);
    return s;
}

// Writes a 10-byte head (type, id, length) and then the data. The length is a separate argument so
// that a test can announce more bytes than follow.
std::string resource(const std::string& type, std::uint16_t id, const std::string& data, std::uint32_t length)
{
    std::string s = type;
    put16(s, id);
    put32(s, length);
    return s + data;
}

std::string resource(const std::string& type, std::uint16_t id, const std::string& data)
{
    return resource(type, id, data, static_cast<std::uint32_t>(data.size()));
}

// Sixteen words give 32 bytes, in groups of four: first row, last row, first column, last column.
std::string headerWords(const std::array<std::uint16_t, 16>& w)
{
    std::string s;
    for (std::uint16_t v : w)
        put16(s, v);
    return s;
}

class LegacyImport : public StoreFixture {
public:
    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // an import reads them. Binary mode keeps the line ends as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // The slot is passed back even when the import fails, so that a caller can check whether it
    // was released.
    StoreError import(const std::string& list, int& slot)
    {
        EXPECT_EQ(store.createProject(ProjectHeader::kLegacyImport, slot, 0, 1, false, "", true), err::Ok);
        return store.importOldProject(slot, path(list));
    }

    // Collects the section codes in project order; 0x8000 marks the end, and a project without
    // sections gives an empty list.
    std::vector<std::uint16_t> sections(int slot)
    {
        std::vector<std::uint16_t> codes;
        for (std::uint16_t x = store.findFirstSection(slot, false, SectAttrFilter::all()); x != 0x8000;
             x = store.findNextSection(x, false, SectAttrFilter::all()))
            codes.push_back(x);
        return codes;
    }

    // Counts messages, not occurrences: a message that contains the text twice adds one.
    std::size_t warningsContaining(const std::string& text) const
    {
        std::size_t n = 0;
        for (const auto& m : capture.notifier.shown)
            n += m.text.find(text) != std::string::npos;
        return n;
    }

    static std::string body(const std::string& word) { return "\x01Section text " + word + "\r\n\x01more\r\n"; }
};

// The old page header: section title rows 1-3 columns 20-50, project title
// rows 1-3 columns 1-18, number row 1 and date row 3 in columns 52-72.
const std::array<std::uint16_t, 16> kThreeRows{1, 3, 20, 50, 1, 3, 1, 18, 1, 1, 52, 72, 3, 3, 52, 72};

TEST_F(LegacyImport, ListAndResourcesBecomeAProjectThatSavesAndReopens)
{
    // The first resource is of another type and has to be stepped over by its length. The four
    // bytes after the 32 header bytes must not disturb the reading.
    write("old/JOB.res", resource("STR#", 5, "xx") + resource("HEDR", 1000, headerWords(kThreeRows) + "tail"));
    write("old/SPECS/0910.MAS", body("gypsum"));
    write("old/0920.MAS", body("paint")); // found only beside the list
    // 79 characters is the longest title kept whole, so this one must arrive unchanged and without
    // a warning.
    const std::string title79(79, 'T');
    write("old/JOB.prj", record({9100, "0910.MAS", "Gypsum Board \x82l\x82ment", "C:\\SPECS\\"}) +
                             record({9200, "0920.MAS", title79, "D:\\ELSEWHERE\\"}));
    int slot = 0;
    ASSERT_EQ(import("old/JOB.prj", slot), err::Ok);

    const auto codes = sections(slot);
    ASSERT_EQ(codes.size(), 2u);
    const SectionRecord& first = store.getSectionRecord(codes[0]);
    // Numbers are padded to five digits, so 9100 reads as 09100.
    EXPECT_EQ(numberText(first.entry), "09100");
    EXPECT_EQ(title(first.entry), "Gypsum Board \xE9l\xE9ment"); // OEM 0x82 is ANSI 0xE9
    EXPECT_EQ(fieldText(first.entry.name), "0910");
    EXPECT_EQ(first.entry.date.dateText(), "1996/07/23");
    EXPECT_EQ(first.entry.date.timeText(), "14:05:42");
    EXPECT_EQ(first.entry.legacyByte, 0x5A);
    EXPECT_EQ(first.entry.level, 1);
    EXPECT_NE(storedText(codes[0]).find("gypsum"), std::string::npos);
    EXPECT_NE(storedText(codes[1]).find("paint"), std::string::npos);
    EXPECT_EQ(title(store.getSectionRecord(codes[1]).entry), title79);
    EXPECT_EQ(warningsContaining("79"), 0u);

    const ProjectHeader& header = *store.slot(slot).header;
    EXPECT_EQ(fieldText(header.name), "JOB");
    EXPECT_EQ(header.customLayout, 1);
    // The first group of words describes the section title, which is item 2, and the second group
    // the project title, item 1.
    EXPECT_EQ(header.layout.item(2).firstColumn, 20);
    EXPECT_EQ(header.layout.item(1).lastColumn, 18);
    EXPECT_EQ(first.layout, header.layout);

    int saved = 0;
    // Saving returns its own slot in saved. That slot is closed before the file is opened again,
    // so the checks below read what was written to disk.
    ASSERT_EQ(store.saveProjectAs(slot, path("JOB.spp"), saved, 0), err::Ok);
    ASSERT_EQ(store.closeProject(saved), err::Ok);
    int again = 0;
    ASSERT_EQ(store.openProject(path("JOB.spp"), 3, again), err::Ok);
    ASSERT_EQ(store.loadProject(again), err::Ok);
    const auto reopened = sections(again);
    ASSERT_EQ(reopened.size(), 2u);
    EXPECT_NE(storedText(reopened[1]).find("paint"), std::string::npos);
    EXPECT_EQ(store.slot(again).header->layout.item(2).firstColumn, 20);
}

TEST_F(LegacyImport, LongTitlesMissingEmptyAndOutsideFilesWarnAndAreSkipped)
{
    write("old/P.res", resource("STR ", 1, "x"));
    write("old/A.MAS", body("a"));
    write("old/EMPTY.MAS", "");
    write("outside/SECRET.MAS", body("secret"));
    // Only the first record can be imported. The others name a missing file, an empty file and a
    // file outside the list's folder, reached once through the folder field and once through the
    // file name; the last 100 bytes are too few for a record.
    write("old/P.prj", record({1000, "A.MAS", std::string(80, 'L'), ""}) + record({2000, "GONE.MAS", "Gone", ""}) +
                           record({3000, "EMPTY.MAS", "Empty", ""}) +
                           record({4000, "SECRET.MAS", "Outside", "..\\outside\\"}) +
                           record({5000, "..\\outside\\SECRET.MAS", "Outside too", "C:\\"}) +
                           std::string(100, 'x')); // a cut last record
    int slot = 0;
    // Bad records cost a warning each, but the import as a whole still succeeds.
    ASSERT_EQ(import("old/P.prj", slot), err::Ok);
    const auto codes = sections(slot);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(title(store.getSectionRecord(codes[0]).entry), std::string(79, 'L'));
    EXPECT_EQ(warningsContaining("01000"), 1u); // the shortened title
    EXPECT_EQ(warningsContaining("GONE.MAS"), 1u);
    EXPECT_EQ(warningsContaining("EMPTY.MAS"), 1u);
    EXPECT_EQ(warningsContaining("SECRET.MAS"), 2u);
    EXPECT_EQ(warningsContaining("incomplete"), 1u);
    for (std::uint16_t c : codes)
        EXPECT_EQ(storedText(c).find("secret"), std::string::npos);
    // No resource header: the built-in layout, given as the project's own.
    EXPECT_EQ(store.slot(slot).header->layout, HdrLayout::makeDefault());
    EXPECT_EQ(store.slot(slot).header->customLayout, 1);
}

TEST_F(LegacyImport, FailuresReleaseTheSlot)
{
    write("old/A.MAS", body("a"));
    // These valid records come before the bad one in the first case, so the failure strikes after
    // the import has begun to take in sections.
    const std::string three = record({1000, "A.MAS", "a", ""}) + record({1001, "A.MAS", "b", ""});
    struct Case {
        const char* what;
        std::string res;
        std::string prj;
        StoreError expected;
    };
    const std::string goodRes = resource("STR#", 1, "abc");
    // Makes 21 resources, one more than the limit of 20.
    const std::string manyEntries = [] {
        std::string s;
        for (int i = 0; i < 21; ++i)
            s += resource("STR ", static_cast<std::uint16_t>(i), "s");
        return s;
    }();
    const Case cases[] = {
        {"number above 99999", goodRes, three + record({100000, "A.MAS", "c", ""}) + record({1002, "A.MAS", "d", ""}),
         err::LegacyNumberTooLarge},
        {"unknown resource type", resource("ICON", 1, "abc"), three, err::LegacyResourceBad},
        {"resource length past the end", resource("STR#", 1, "abc", 4000), three, err::LegacyResourceBad},
        {"more than 20 resources", manyEntries, three, err::LegacyResourceBad},
        {"short header description", resource("HEDR", 1000, std::string(10, '\1')), three, err::LegacyResourceBad},
        {"cut resource head", goodRes + "HED", three, err::LegacyResourceBad},
        {"empty list", goodRes, "", err::FileMissingForRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are overwritten on each pass, so no case sees the bytes of the one before.
        write("old/F.res", c.res);
        write("old/F.prj", c.prj);
        int slot = 0;
        EXPECT_EQ(import("old/F.prj", slot), c.expected);
        EXPECT_FALSE(store.isSlotInUse(slot));
    }
    std::filesystem::remove(path("old/F.res"));
    int slot = 0;
    // Any negative code is accepted here; what matters is that the slot is free again.
    EXPECT_LT(import("old/F.prj", slot), 0); // no resource file
    EXPECT_FALSE(store.isSlotInUse(slot));
}

// The year counts from 1980 in the top seven bits of the date, so 0x0021 is year 0, month 1, day
// 1. With all bits set the year is 1980 + 127 and the seconds are 31 * 2.
TEST(LegacyRecords, DosDatesAndTimesUseTheStandardPacking)
{
    struct Case {
        std::uint16_t date, time;
        DosDateTime expected;
    } cases[] = {
        {0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
        {static_cast<std::uint16_t>(19 << 9 | 12 << 5 | 31), static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29),
         {1999, 12, 31, 23, 59, 58}},
        {0xFFFF, 0xFFFF, {2107, 15, 31, 31, 63, 62}}, // out of range bits decode as they stand
    };
    for (const Case& c : cases) {
        const DosDateTime t = decodeDosDateTime(c.date, c.time);
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hours, t.minutes, t.seconds),
                  std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hours, c.expected.minutes,
                           c.expected.seconds));
    }
    // Both the folder and the extension are removed; a name without either stays as it is.
    EXPECT_EQ(legacyBaseName("C:\\SPECS\\0910.MAS"), "0910");
    EXPECT_EQ(legacyBaseName("noext"), "noext");
}

TEST(LegacyRecords, ExtraHeaderRowsGoToTheNumberThenTheDateAndPage)
{
    // Five rows: project and section title rows 1-5, number row 2, date row 4.
    const std::array<std::uint16_t, 16> w{1, 5, 20, 50, 1, 5, 1, 18, 2, 2, 52, 72, 4, 4, 52, 72};
    const HdrLayout l = layoutFromLegacyHeader(w);
    // 5 is the largest row and 72 the largest column among the words.
    EXPECT_EQ(l.rows, 5);
    EXPECT_EQ(l.width, 72);
    EXPECT_EQ(l.item(1).lastRow, 5);
    // Two extra rows; the number (row 2) can move down by one and grows by one.
    EXPECT_EQ(l.item(3).firstRow, 3);
    EXPECT_EQ(l.item(3).lastRow, 4);
    // The one row left goes to the date, which reaches the last row.
    EXPECT_EQ(l.item(5).firstRow, 4);
    EXPECT_EQ(l.item(5).lastRow, 5);
    EXPECT_EQ(l.item(4).lastRow, 3);
    EXPECT_EQ(l.item(3).kind, HdrItemKind::SectionNumber);
}

} // namespace
} // namespace tamrin::testing
