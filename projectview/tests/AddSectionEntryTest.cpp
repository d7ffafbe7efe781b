// The section-entry record: validators, entries made from a spec and specs
// read back, the list file of external sections and the link dialog's record.
#include "AddSectionTestSupport.h"

#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/ExternalEntry.h"
#include "projectview/adding/SectionListFile.h"
#include "store/file/EntryAttributes.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// Checks the helpers behind the external-section and link dialogs on plain values, without opening
// a project. The validator tests hold a ScopedCapture, which records message boxes and supplies
// the answers to questions, so they check the number of messages as well as the result and clear
// the list between cases. The entry tests apply a spec to a fresh entry and read it back or look
// at its fields. The last tests split lines of a section list and tell UTF-8 from ANSI text. Most
// tests walk a table, and a few later checks rely on which row comes last.
class AddSectionValidators : public ::testing::Test {
protected:
    fakes::ScopedCapture capture;
};

TEST_F(AddSectionValidators, SectionNumbers)
{
    // The accepted numbers have five, six or eight digits and a division of at most 48: 48999999
    // passes and 49000000 does not. All zeros are refused, and so is the spaced form "05 12 00" in
    // which numbers are displayed.
    const struct {
        std::string_view text;
        bool ok;
    } cases[] = {
        {"05120", true},     {"051200", true},     {"48999999", true}, {"09912300", true},
        {"00000", false},    {"000000", false},    {"A1234", false},   {"B12000", false},
        {"123", false},      {"1234", false},      {"1234567", false}, {"0512000000", false},
        {"49000000", false}, {"512000", false},    {"951200", false},  {"05 12 00", false},
        {"", false},         {"0512a0", false},
    };
    for (const auto& c : cases) {
        capture.notifier.shown.clear();
        EXPECT_EQ(validateSectionNumber(c.text, true), c.ok) << c.text;
        // A refusal shows exactly one message and an accepted number shows none.
        EXPECT_EQ(capture.notifier.shown.size(), c.ok ? 0u : 1u) << c.text;
    }
    // Reads the message left by the last row of the table, so "0512a0" has to stay last.
    EXPECT_NE(capture.notifier.shown.back().text.find("0512a0"), std::string::npos);
    capture.notifier.shown.clear();
    // With false the verdict is the same but no message appears.
    EXPECT_FALSE(validateSectionNumber("1", false));
    EXPECT_TRUE(capture.notifier.shown.empty());
}

TEST_F(AddSectionValidators, ByteValues)
{
    // The whole text must be a number from 0 to 255: "1x" fails although it starts with a digit,
    // and 256 is one too many.
    for (const auto& [text, ok] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"0", true}, {"255", true}, {"12", true}, {"256", false}, {"-1", false}, {"", false}, {"1x", false}})
        EXPECT_EQ(validateByteValue(text, false), ok) << text;
}

TEST_F(AddSectionValidators, CompletingFilePaths)
{
    const std::string ref = "C:\\Work\\sect.pdf";
    // The file name comes from ref when the path names a folder: "D:\Specs\" becomes
    // "D:/Specs/sect.pdf". A bare "Specs" without extension counts as a folder with no question
    // asked, while "sect2.pdf" is a file and gets "./" in front. A lone backslash is left as it
    // is, and an empty path is refused.
    const struct {
        std::string path;
        bool keepDrive;
        bool ok;
        std::string result;
        std::size_t messages;
    } cases[] = {
        {"D:\\Specs\\", true, true, "D:/Specs/sect.pdf", 0},
        {"D:\\Specs\\", false, true, "/Specs/sect.pdf", 1}, // string 216 names the drive
        {"Specs", true, true, "Specs/sect.pdf", 0},
        {"sect2.pdf", true, true, "./sect2.pdf", 0},
        {"docs/other.txt", true, true, "docs/other.txt", 0},
        {"\\", true, true, "\\", 0},
        {"", true, false, "", 1},
    };
    for (const auto& c : cases) {
        capture.notifier.shown.clear();
        // The function rewrites its argument, so each case works on a copy.
        std::string p = c.path;
        EXPECT_EQ(completeFilePath(p, ref, true, c.keepDrive), c.ok) << c.path;
        EXPECT_EQ(p, c.result) << c.path;
        EXPECT_EQ(capture.notifier.shown.size(), c.messages) << c.path;
    }
    // The empty path is the last row, so its message is the one still in the list.
    EXPECT_NE(capture.notifier.shown.back().text.find("file path"), std::string::npos); // 215
    // A name without extension after a folder: the user says whether it is a folder.
    capture.notifier.answers = {Answer::Yes};
    std::string folderOnly = "specs/current";
    ASSERT_TRUE(completeFilePath(folderOnly, ref, true, true));
    EXPECT_EQ(folderOnly, "specs/current/sect.pdf");
    // The same text with the other answer: No means the last part is a file name, and the path
    // stays unchanged.
    capture.notifier.answers = {Answer::No};
    std::string named = "specs/current";
    ASSERT_TRUE(completeFilePath(named, ref, true, true));
    EXPECT_EQ(named, "specs/current");
}

TEST_F(AddSectionValidators, RelativePathsStayInsideTheProjectFolder)
{
    // A path may step back as long as it never rises above its start. "docs/../sect.pdf" returns
    // to the start and passes; "a/./b/../../../x" goes down two and up three, and fails.
    // Backslashes count as separators, and absolute paths are refused.
    const struct {
        std::string path;
        bool ok;
    } cases[] = {
        {"./sect.pdf", true},        {"docs/sect.pdf", true},      {"docs/../sect.pdf", true},
        {"../sect.pdf", false},      {"docs/../../x.pdf", false},  {"/etc/passwd", false},
        {"\\Specs\\x.pdf", false},   {"D:\\Specs\\x.pdf", false},  {"..\\..\\x.pdf", false},
        {"a/./b/../../../x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeRelativePath(c.path, false), c.ok) << c.path;
    // In a relative-path field the completed path is checked and refused with a message.
    std::string typed = "D:\\Specs\\";
    // Without its drive the path becomes "/Specs/sect.pdf", which is absolute and therefore
    // refused. The loop above showed no message, so the two counted below both come from this
    // call.
    EXPECT_FALSE(completeRelativePath(typed, "C:\\Work\\sect.pdf", false));
    EXPECT_EQ(capture.notifier.shown.size(), 2u); // the drive dropped, then the refusal
    EXPECT_NE(capture.notifier.shown.back().text.find("stay inside"), std::string::npos);
    std::string up = "../outside";
    EXPECT_FALSE(completeRelativePath(up, "/p/sect.pdf", true));
    std::string fine = "docs";
    // The path is completed first and checked afterwards, so the caller gets the full
    // "docs/sect.pdf" back.
    EXPECT_TRUE(completeRelativePath(fine, "/p/sect.pdf", true));
    EXPECT_EQ(fine, "docs/sect.pdf");
}

TEST(AddSectionEntry, SpecToEntryToSpecForEveryKindAndRole)
{
    // Nine combinations of kind and file role, because the kind decides which parts of the spec
    // the entry keeps.
    for (int kind = 1; kind <= 3; ++kind) {
        for (int role = 1; role <= 3; ++role) {
            ExternalSectionSpec spec;
            spec.init();
            spec.kind = kind;
            spec.number = "09912302";
            spec.title = "Painting \xC9tude"; // ANSI
            spec.headerDate = "2026/12/17";
            spec.pages = 12;
            spec.language = 'F';
            spec.countPages = 0;
            spec.fileRole = role;
            spec.pathKind = role == 3 ? 1 : 2;
            spec.fileOptions = role == 3 ? 0 : 0x28;
            SectionEntry e = makeEntry(3, 5, 7);
            // The result tells whether the entry changed. The second call with the same spec must
            // give 0, which shows that each value is stored in the form it is compared in.
            EXPECT_EQ(applySpecToEntry(e, spec), 1);
            EXPECT_EQ(applySpecToEntry(e, spec), 0) << "a second pass changes nothing";
            ExternalSectionSpec back;
            // The path is handed in separately and not read from the entry, which is why it can
            // differ from anything set in the spec.
            specFromEntry(back, e, "docs/paint.pdf");
            const std::string where = "kind " + std::to_string(kind) + " role " + std::to_string(role);
            EXPECT_EQ(back.kind, kind) << where;
            EXPECT_EQ(back.countPages, 0) << where;
            // Kind 3 keeps no number and no page count, so both read back empty although the spec
            // gave them.
            if (kind != 3) {
                EXPECT_EQ(back.number, "09912302") << where;
                // The last two of eight digits are a suffix: 09912302 is shown as 09 91 23.02.
                EXPECT_EQ(numberText(e), "09 91 23.02") << where;
                EXPECT_EQ(back.title, spec.title) << where;
                EXPECT_EQ(back.headerDate, spec.headerDate) << where;
                EXPECT_EQ(back.pages, 12) << where;
                EXPECT_EQ(back.language, 'F') << where;
            } else {
                EXPECT_EQ(back.number, "") << where;
                EXPECT_EQ(back.pages, 0) << where;
            }
            // Kind 1 has no outside file, so the path, role and options below do not apply to it.
            if (kind == 1) {
                EXPECT_EQ(e.attributeMask & sectionattr::kExtOutsideFile, 0) << where;
                continue;
            }
            EXPECT_EQ(back.relativePath, "docs/paint.pdf") << where;
            EXPECT_EQ(back.fileRole, role) << where;
            // Path kind and options are compared for roles 1 and 2 only; role 3 was given other
            // values above.
            if (role != 3) {
                EXPECT_EQ(back.pathKind, 2) << where;
                EXPECT_EQ(back.fileOptions, 0x28) << where;
            }
        }
    }
}

TEST(AddSectionEntry, NumbersAsStored)
{
    // Five digits stay together and six are shown in pairs. Ten digits give two suffixes, the
    // second stored as 0x83, which is 3 with the top bit set; without a second suffix the byte is
    // 0. A number marked invalid is not stored, and the entry shows zeros.
    const struct {
        std::string number;
        int invalid;
        std::string text;
        std::uint8_t second;
    } cases[] = {
        {"05120", 0, "05120", 0},
        {"051200", 0, "05 12 00", 0},
        {"0512000203", 0, "05 12 00.02.03", 0x83},
        {"99", 1, "00 00 00", 0},
    };
    for (const auto& c : cases) {
        ExternalSectionSpec spec;
        spec.init();
        spec.number = c.number;
        spec.numberInvalid = c.invalid;
        SectionEntry e = makeEntry(3, 5, 7);
        applySpecToEntry(e, spec);
        EXPECT_EQ(numberText(e), c.text) << c.number;
        EXPECT_EQ(e.numberSuffix2, c.second) << c.number;
    }
}

TEST(AddSectionEntry, LinkRecordsAndIssues)
{
    ProjectLinkSpec link;
    link.init();
    link.title = "Tower B";
    link.issue = "June 2012";
    link.pathKind = 2;
    SectionEntry e = makeEntry(4, 8, 13);
    EXPECT_EQ(applyLinkToEntry(e, link), 1);
    EXPECT_EQ(title(e), "Tower B");
    EXPECT_STREQ(e.approvalDate.data(), "June 2012");
    // Compares the whole mask, so any further bit set by the link would fail here.
    EXPECT_EQ(e.attributeMask, sectionattr::kExtNumberAndTitle | sectionattr::kExtCountPages);
    EXPECT_EQ(e.flags47 & 1, 1);
    link.kind = 2;
    link.pathKind = 1;
    // Applied to the same entry on purpose: changing the kind must also clear what the first link
    // left, the title and the low bit of flags47.
    EXPECT_EQ(applyLinkToEntry(e, link), 1);
    EXPECT_EQ(title(e), "");
    EXPECT_EQ(e.attributeMask & sectionattr::kExtOutsideFile, sectionattr::kExtOutsideFile);
    EXPECT_EQ(e.flags47 & 1, 0);

    EXPECT_EQ(issueName(0), "unknown");
    // Number 34 is the last one with a name. Zero and anything past the end give "unknown" instead
    // of reading outside the list.
    EXPECT_EQ(issueName(34), "June 2012");
    EXPECT_EQ(issueName(35), "unknown");
    EXPECT_EQ(issueName(200), "unknown");
    // The issue number stands from bit 8 up and bit 28 says that one is present. With the bit set,
    // 200 is out of range and gives "unknown"; without it the result is empty, even for the valid
    // number 10.
    EXPECT_EQ(issueOfWord((1u << 28) | (200u << 8)), "unknown");
    EXPECT_EQ(issueOfWord((1u << 28) | (10u << 8)), "March 2004");
    EXPECT_EQ(issueOfWord(10u << 8), "");
}

TEST(AddSectionEntry, ListFileLines)
{
    // A tab wins over a comma and a comma over a space, so "Steel, Structural" stays whole between
    // tabs. The number ends at the first separator and the pages start after the last, which keeps
    // "Metal, Misc" together in 05500,Metal, Misc,2. With two fields only the number is returned.
    const struct {
        std::string line;
        SectionListLine::Status status;
        std::string number, title, pages;
    } cases[] = {
        {"05120\tStructural Steel\t12", SectionListLine::ThreeFields, "05120", "Structural Steel", "12"},
        {"05 12 00,Structural Steel Framing,3", SectionListLine::ThreeFields, "05 12 00", "Structural Steel Framing",
         "3"},
        {"051200 Metal Fabrications 7", SectionListLine::ThreeFields, "051200", "Metal Fabrications", "7"},
        {"05120\tSteel, Structural\t4", SectionListLine::ThreeFields, "05120", "Steel, Structural", "4"},
        {"05500,Metal, Misc,2", SectionListLine::ThreeFields, "05500", "Metal, Misc", "2"},
        {"06100\tRough Carpentry", SectionListLine::TwoFields, "06100", "", ""},
        {"06100", SectionListLine::NoSeparator, "", "", ""},
        {"   ", SectionListLine::Blank, "", "", ""},
        {"", SectionListLine::Blank, "", "", ""},
    };
    for (const auto& c : cases) {
        const SectionListLine l = parseSectionListLine(c.line);
        EXPECT_EQ(l.status, c.status) << c.line;
        // The fields are compared for every status, so a line without three fields must leave the
        // ones it lacks empty.
        EXPECT_EQ(l.number, c.number) << c.line;
        EXPECT_EQ(l.title, c.title) << c.line;
        EXPECT_EQ(l.pages, c.pages) << c.line;
    }
}

TEST(AddSectionEntry, ListFileText)
{
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("B\xC3\xA9ton"));
    // \xE9 announces a three-byte sequence, but the letter after it is no continuation byte. This
    // is how ANSI text is told apart.
    EXPECT_FALSE(isValidUtf8("B\xE9ton"));         // Windows-1252
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xC3"));             // cut
    // The byte order mark is dropped and the two-byte e acute becomes one ANSI byte. The literal
    // is split because B is a hex digit and would otherwise be read as part of \xBF.
    EXPECT_EQ(listTextToAnsi("\xEF\xBB\xBF" "B\xC3\xA9ton"), "B\xE9ton");
    // Text that is not valid UTF-8 is taken to be ANSI already and comes back unchanged.
    EXPECT_EQ(listTextToAnsi("B\xE9ton"), "B\xE9ton");
}

} // namespace
} // namespace tamrin
