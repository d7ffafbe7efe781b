// Adding section files: the store operations it needs, the new entry's bytes,
// refused input, the temporary project of an outside master and the new
// section from the template.
#include "AddSectionTestSupport.h"

#include "platform/testing/ScopedEnv.h"
#include "projectview/adding/EditOpsLauncher.h"
#include "sectiontext/util/ByteCodec.h"
#include "sectiontext/lineformat/FormatLine.h"
#include "store/headers/HDRUtils.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace tamrin {
namespace {

using testing::AddingFixture;
using testing::copyWithTime;
using testing::readAll;
using testing::sourceFile;

// Checks adding section files on two levels: the store operations underneath, and SectionAdding,
// which reads a file's header, adds the section and reports failures. A refusal is judged by its
// return code, by the captured boxes and by the project staying as it was. Tests that compare the
// bytes of job.spp save the project first, so that the file matches what is in memory. The
// remaining tests follow an outside master into the editor through a fake launcher, and a new
// section from the template through queued dialog answers.
class AddSectionStore : public AddingFixture {};
// The edit operations stand in for the editing bridge of a temporary project.
static_assert(std::is_base_of_v<SectionEditLauncher, EditOpsLauncher>);
class AddSectionFile : public AddingFixture {};

const std::string kMaster = "store/tests/data/header_type1_en.mas";

// Dumps the entry as its own write() stores it, so a comparison covers the byte layout in the
// project file and not the layout of the struct in memory. Rows hold 16 bytes, and a last row that
// is not full ends in a blank instead of a line break. The golden file has to match that exactly.
std::string hexLines(const SectionEntry& e)
{
    std::array<std::uint8_t, SectionEntry::kSize> bytes{};
    ByteWriter out(bytes);
    e.write(out);
    std::string text;
    // Room for two hex digits and the terminating null; a byte never needs more than two digits.
    char cell[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%02x", bytes[i]);
        text += cell;
        text += (i % 16 == 15) ? '\n' : ' ';
    }
    return text;
}

TEST_F(AddSectionStore, LineSpanAndGivenHeaderTexts)
{
    HdrLayout layout = HdrLayout::makeDefault();
    layout.layoutType = 1;
    layout.item(1).firstRow = 1;
    layout.item(1).lastRow = 3;
    // Both end rows count: 3 - 1 + 1 = 3.
    EXPECT_EQ(layout.lineSpan(), 3);
    layout.layoutType = 2;
    layout.item(5).firstRow = 2;
    layout.item(6).lastRow = 5;
    // Layout type 2 measures from the first row of item 5 to the last row of item 6: 5 - 2 + 1 =
    // 4. The rows set on item 1 above no longer matter.
    EXPECT_EQ(layout.lineSpan(), 4);

    HDRUtils engine;
    const std::string longName(200, 'P');
    const std::string_view second = "Second line";
    // Two texts are too long on purpose: 200 characters for the name, cut to 180, and 70 for the
    // date, cut to 64. The 1 near the end is the language, which sends name and title to the
    // French fields and leaves the English ones empty. The numbers around it, 4, 5 and 6, become
    // givenWords.
    engine.setHeaderTexts(longName, "Titre", "051200", "1", std::string(70, 'd'), &second, 4, 5, 1, 6);
    EXPECT_EQ(engine.texts.language, 1);
    EXPECT_EQ(std::string(engine.texts.projectNameFrench.data()), std::string(180, 'P'));
    EXPECT_EQ(engine.texts.projectNameEnglish[0], '\0');
    EXPECT_STREQ(engine.texts.sectionTitleFrench.data(), "Titre");
    EXPECT_EQ(engine.texts.sectionTitleEnglish[0], '\0');
    EXPECT_STREQ(engine.texts.sectionNumber.data(), "051200");
    EXPECT_STREQ(engine.texts.pageText.data(), "1");
    EXPECT_EQ(std::string(engine.texts.date.data()).size(), 64u);
    EXPECT_STREQ(engine.texts.secondProjectLine.data(), "Second line");
    // Six texts were given and six bits are set. The exact comparison also catches a bit set for a
    // text that was not given.
    EXPECT_EQ(engine.texts.setBits, 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40);
    EXPECT_TRUE(engine.textsGiven);
    EXPECT_EQ(engine.givenWords, (std::array<int, 3>{4, 5, 6}));
}

TEST_F(AddSectionStore, FirstSectionSkipsLinksAndRetiredOnes)
{
    const int s = newProject();
    // An empty project has no first section and answers with kNoSection, so callers must test for
    // it.
    EXPECT_EQ(store.firstSection(s, true), kNoSection);
    SectionEntry link = entry("", "");
    link.kind = SectionEntry::kLink;
    link.sourceType = 8;
    codenum linkCode = kNoSection;
    ASSERT_EQ(store.addSection(s, link, {}, linkCode, true, "other.spp"), err::Ok);
    const codenum retired = add(s, "011000", text("a"));
    store.setSectionRetired(retired, nullptr);
    const codenum current = add(s, "012000", text("b"));
    // The order in the project is link, retired, current. With true both of the first two are
    // passed over; with false the retired one counts, but the link before it is still skipped.
    EXPECT_EQ(store.firstSection(s, true), current);
    EXPECT_EQ(store.firstSection(s, false), retired);
}

TEST_F(AddSectionStore, MarkProjectUnchangedLeavesNothingToSave)
{
    const int s = newProject();
    add(s, "011000", text("a"));
    add(s, "012000", text("b"));
    // Shows that there is a change to clear, as add() leaves the project changed even with
    // autoSave on. Without this the last check would also pass for a project that never changed.
    ASSERT_NE(store.projectChangeState(s), 0);
    store.markProjectUnchanged(s);
    EXPECT_EQ(store.projectChangeState(s), 0);
}

TEST_F(AddSectionStore, AnOutsideFileThatCannotBeTakenAddsNothing)
{
    const int s = newProject();
    add(s, "011000", text("a"));
    ASSERT_EQ(store.saveProject(s), err::Ok);
    const std::string before = readAll(path("job.spp"));
    const codenum last = lastCode(s);
    // A folder with a section file's name: it exists, so it is not reported as missing, but it
    // cannot be opened as a file.
    std::filesystem::create_directory(path("folder.mas"));
    const struct {
        std::string file;
        StoreError rc;
    } cases[] = {{path("missing.mas"), err::FileMissingForRead},
                 {path("folder.mas"), err::OpenFailed},
                 {folder("empty.mas", ""), err::ShortRead}};
    for (const auto& c : cases) {
        // Reset for each case, so the check below shows that a failed add hands out no code.
        codenum code = kNoSection;
        EXPECT_EQ(store.addSection(s, entry("022000", "x", 0, 0), c.file, code), c.rc) << c.file;
        EXPECT_EQ(code, kNoSection);
        EXPECT_EQ(lastCode(s), last) << c.file;
    }
    // Saving again writes whatever is in memory. Equal bytes therefore show that the failed adds
    // left nothing behind there either, not just that the file was not touched.
    ASSERT_EQ(store.saveProject(s), err::Ok);
    EXPECT_EQ(readAll(path("job.spp")), before);
}

TEST_F(AddSectionFile, EntryBytesOfAMasterFile)
{
    // The entry stores the file time as local date and time, so the zone is fixed to make the
    // texts and the golden bytes the same on any machine.
    fakes::ScopedEnv tz("TZ", "UTC");
    // Makes the C library take up the changed TZ before a time is converted.
    tzset();
    const int s = newProject();
    // 50 characters before the extension: the entry keeps 47.
    const std::string name = "Cast_in_place_concrete_forming_and_accessories_033";
    ASSERT_EQ(name.size(), 50u);
    // In UTC this time is 2026/03/14 15:09:26, the two texts expected below.
    const std::string file = copyWithTime(sourceFile(kMaster), path(name + ".mas"), 1773500966);
    const std::string storedBefore = readAll(path("job.spp"));
    SectionAdding a = adding(s);
    ASSERT_EQ(a.addSectionFile(file, addhint::Unknown, nullptr, nullptr, 1), err::Ok) << shownTexts().size();
    EXPECT_TRUE(capture.notifier.shown.empty());
    const SectionEntry& e = entryOf(lastCode(s));
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.sourceType, 0);
    EXPECT_EQ(e.level, 0);
    EXPECT_EQ(e.date.dateText(), "2026/03/14");
    EXPECT_EQ(e.date.timeText(), "15:09:26");
    EXPECT_EQ(numberText(e), "03 30 00");
    EXPECT_EQ(std::string(title(e)).substr(0, 22), "Cast-in-Place Concrete");
    EXPECT_EQ(e.languageBits, 0x40);
    // The 47 characters fill the field with no terminating null, so the string is built from the
    // field's size and not read as a C string.
    EXPECT_EQ(std::string(e.name.data(), e.name.size()), name.substr(0, 47));
    const std::string golden = std::string(TAMRIN_SOURCE_DIR) + "/projectview/tests/data/add_section_entry.golden";
    // With this variable set, the golden file in the source tree is rewritten just before it is
    // compared, so such a run cannot fail on the next check. Run again without it to test
    // anything.
    if (std::getenv("TAMRIN_WRITE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << hexLines(e);
    EXPECT_EQ(hexLines(e), readAll(golden));
    // Auto-saved at once: the project file grew by the new section.
    EXPECT_GT(readAll(path("job.spp")).size(), storedBefore.size());
    std::string source;
    ASSERT_EQ(store.readSectionSourceName(lastCode(s), source), err::Ok);
    // The source name keeps the full path with all 50 characters, although the entry's own name
    // was cut.
    EXPECT_EQ(source, file);
}

TEST_F(AddSectionFile, RefusedFilesAreReportedAndChangeNothing)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    ASSERT_EQ(a.addSectionFile(copyWithTime(sourceFile(kMaster), path("first.mas"), 1773500966), addhint::Unknown,
                               nullptr, nullptr, 1),
              err::Ok);
    ASSERT_EQ(store.saveProject(s), err::Ok);
    const std::string before = readAll(path("job.spp"));
    const codenum last = lastCode(s);
    std::filesystem::create_directory(path("adir.mas"));
    // Opening a pipe for reading normally waits for a writer, and there is none here. The file
    // must be refused without that wait, or the test hangs.
    ASSERT_EQ(::mkfifo(path("pipe.mas").c_str(), 0600), 0);
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\x01');
    const std::string plain = "Just a note that is no section at all.\r\n";
    // The empty file gives HeaderUnreadable here but ShortRead from store.addSection, because
    // SectionAdding examines the header before the store takes the file.
    const struct {
        std::string file;
        StoreError rc;
    } cases[] = {
        {path("missing.mas"), err::FileMissingForRead},
        {folder("empty.mas", ""), err::HeaderUnreadable},
        {folder("short.mas", "0123456789"), err::HeaderUnreadable},
        {folder("picture.png", png), err::HeaderUnreadable},
        {folder("note.txt", plain), err::HeaderUnreadable},
        {path("adir.mas"), err::OpenFailed},
        {path("pipe.mas"), err::OpenFailed},
    };
    for (const auto& c : cases) {
        capture.notifier.shown.clear();
        EXPECT_EQ(a.addSectionFile(c.file, addhint::Unknown, nullptr, nullptr, 1), c.rc) << c.file;
        ASSERT_EQ(capture.notifier.shown.size(), 1u) << c.file;
        EXPECT_NE(capture.notifier.shown[0].text.find("'" + c.file + "'"), std::string::npos)
            << capture.notifier.shown[0].text;
        // The period closes the number, so that a code such as -4 would not match a text with -40.
        EXPECT_NE(capture.notifier.shown[0].text.find("rc=" + std::to_string(c.rc) + "."), std::string::npos);
        EXPECT_EQ(lastCode(s), last) << c.file;
    }
    // Nothing is waiting to be saved, so the equal bytes below do not hide a change still in
    // memory.
    EXPECT_EQ(store.projectChangeState(s), 0);
    EXPECT_EQ(readAll(path("job.spp")), before);
}

TEST_F(AddSectionFile, AFileOfNoKnownFormatIsASectionOnlyAsAMaster)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const std::string plain = "Just a note that is no section at all.\r\n";
    // The same bytes are accepted under .mas, as source type 9, and refused under .doc: for
    // content of no known format the extension decides.
    ASSERT_EQ(a.addSectionFile(folder("note.mas", plain), addhint::Unknown, nullptr, nullptr, 1), err::Ok);
    EXPECT_EQ(entryOf(lastCode(s)).sourceType, 9);
    EXPECT_EQ(entryOf(lastCode(s)).level, 0);
    EXPECT_EQ(a.addSectionFile(folder("note.doc", plain), addhint::Unknown, nullptr, nullptr, 1),
              err::HeaderUnreadable);
    // An RTF document under a Word name has a format of its own: level 3.
    ASSERT_EQ(a.addSectionFile(folder("letter.doc", "{\\rtf1\\ansi Painting\\par}"), addhint::Unknown, nullptr,
                               nullptr, 1),
              err::Ok);
    EXPECT_EQ(entryOf(lastCode(s)).sourceType, 2);
    EXPECT_EQ(entryOf(lastCode(s)).level, 3);
}

TEST_F(AddSectionFile, NearCapacityIsShownFromTheSectionAfter3896)
{
    // The section being added is counted too: with 3895 present it is number 3896 and no box
    // appears, with 3896 present it is number 3897 and the box names that count.
    for (const int existing : {3895, 3896}) {
        capture.notifier.shown.clear();
        const int s = newProject("big" + std::to_string(existing) + ".spp");
        // Turns off what newProject() turned on; nothing here is read back from disk, so the large
        // project need not be written.
        store.slot(s).autoSave = 0;
        for (int i = 0; i < existing; ++i) {
            codenum code = kNoSection;
            ASSERT_EQ(store.addSection(s, entry("011000", "x"), {}, code), err::Ok);
        }
        SectionAdding a = adding(s);
        ASSERT_EQ(a.addSectionFile(sourceFile(kMaster), addhint::Unknown, nullptr, nullptr, 1), err::Ok);
        if (existing == 3895) {
            EXPECT_TRUE(capture.notifier.shown.empty());
        } else {
            ASSERT_EQ(capture.notifier.shown.size(), 1u);
            EXPECT_EQ(capture.notifier.shown[0].severity, Severity::Info);
            EXPECT_NE(capture.notifier.shown[0].text.find("3897"), std::string::npos);
        }
        (void)store.discardProject(s); // cleanup
    }
}

TEST_F(AddSectionFile, AnOutsideMasterOpensInItsTemporaryProject)
{
    int s = 0;
    ASSERT_EQ(store.createProject(3, s, 0, 1, false, path("temp.spp"), true), err::Ok);
    // Sections already there: one takes the project's width, one keeps its own.
    const codenum plain = add(s, "011000", text("a"));
    const codenum own = add(s, "012000", text("b"));
    // The flag marks the width as the section's own. Without it the 700 would be replaced by the
    // project's width, as happens to the other section.
    store.getSectionRecord(own).format.flags |= FormatSettings::kOverrideWidth;
    store.getSectionRecord(own).format.width = 700;

    // The master's format line asks for a width of 600 (stored in characters,
    // it reads back as the nearest width the line can say).
    std::string bytes = readAll(sourceFile(kMaster));
    FormatLine line;
    const std::size_t length = parseFormatLine(line, bytes);
    FormatSettings settings = FormatSettings::makeDefault();
    ASSERT_TRUE(formatLineToSettings(settings, line, 0));
    settings.width = 600;
    settingsToFormatLine(line, settings);
    // Only the first length bytes, the old format line, are exchanged, so the rest of the master
    // stays as it was even if the new line has another length.
    bytes.replace(0, length, writeFormatLine(line));
    const std::string file = folder("outside.mas", bytes);
    // The expected width is decoded from the rewritten line, not taken as 600, because the
    // conversion to characters and back can round it.
    FormatSettings decoded = FormatSettings::makeDefault();
    ASSERT_TRUE(formatLineToSettings(decoded, line, 0));
    const int width = decoded.width & FormatSettings::kWidthMask;
    ASSERT_NE(width, 660);

    SectionAdding a = adding(s);
    ASSERT_EQ(a.openMasterSectionFile(file, "Master files|*.mas"), err::Ok) << shownTexts().back();
    // The file filter passed on opening is kept for a later save.
    EXPECT_EQ(a.saveTemplate(), "Master files|*.mas");
    EXPECT_EQ(store.slot(s).header->format.width & FormatSettings::kWidthMask, width);
    EXPECT_EQ(store.getSectionRecord(plain).format.width & FormatSettings::kWidthMask, width);
    EXPECT_EQ(store.getSectionRecord(own).format.width & FormatSettings::kWidthMask, 700);
    // Opening has changed widths in the header and in a section, yet the temporary project must
    // count as unchanged, so that the user is not left with changes they never made.
    EXPECT_EQ(store.projectChangeState(s), 0);
    ASSERT_EQ(editor.calls.size(), 1u);
    // The editor gets the project's first section. That is plain, because it was there before the
    // master was added.
    EXPECT_EQ(editor.calls[0].code, plain);
    EXPECT_EQ(editor.calls[0].runMode, SectionAdding::kRunModeEditor);
    EXPECT_EQ(editor.calls[0].language, 2);
    // Both informative boxes: the file's header lines, then the project's.
    ASSERT_EQ(capture.notifier.shown.size(), 2u);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // text and leaves the number after it open.
    EXPECT_EQ(capture.notifier.shown[0].text.rfind("Section path '" + file + "' header-lines=", 0), 0u);
    EXPECT_EQ(capture.notifier.shown[1].text.rfind("Project header-lines=", 0), 0u);
    EXPECT_FALSE(views.refreshes.empty());
}

TEST_F(AddSectionFile, NewSectionFromTheTemplate)
{
    const int s = newProject();
    const std::string templ = sourceFile("data/NewSectn.sgm");
    SectionAdding a = adding(s);
    dialogs.newSection.push_back([](ExternalSectionSpec& spec) {
        spec.number = "092900";
        spec.title = "Gypsum Board";
        spec.headerDate = "2026/12/17";
        return true;
    });
    ASSERT_EQ(a.newSection(templ), err::Ok) << (shownTexts().empty() ? "" : shownTexts().back());
    const SectionEntry& e = entryOf(lastCode(s));
    EXPECT_EQ(numberText(e), "09 29 00");
    EXPECT_EQ(title(e), "Gypsum Board");
    // The headerDate typed in the dialog ends up as the entry's approval date.
    EXPECT_STREQ(e.approvalDate.data(), "2026/12/17");
    EXPECT_EQ(e.level, 0);
    EXPECT_EQ(views.refreshes.size(), 1u);

    // A refused number never reaches the header.
    dialogs.newSection.push_back([](ExternalSectionSpec& spec) {
        spec.number = "99";
        // This flag marks the typed number as refused. The section is still added, and its number
        // reads 00 00 00 instead of 99.
        spec.numberInvalid = 1;
        spec.title = "Odd";
        return true;
    });
    ASSERT_EQ(a.newSection(templ), err::Ok);
    EXPECT_EQ(numberText(entryOf(lastCode(s))), "00 00 00");

    dialogs.newSection.push_back([](ExternalSectionSpec& spec) {
        // OK with kind 0 gives NothingToStore, which callers can tell apart from the Cancelled of
        // a closed dialog.
        spec.kind = 0;
        return true;
    });
    EXPECT_EQ(a.newSection(templ), err::NothingToStore);
    EXPECT_EQ(a.newSection(templ), err::Cancelled); // no answer queued: Cancel
}

} // namespace
} // namespace tamrin
