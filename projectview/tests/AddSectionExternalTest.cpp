// External sections (one, a list file, a new outside file) and links to
// other projects, through faked dialogs.
#include "AddSectionTestSupport.h"

#include "platform/FixedField.h"
#include "projectview/adding/ExternalEntry.h"
#include "projectview/adding/SectionEntryDialogRules.h"
#include "store/file/EntryAttributes.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamrin {
namespace {

using testing::AddingFixture;

// Drives SectionAdding through external sections and project links, with queued lambdas answering
// in place of the dialogs. A test pushes an answer before the call that consumes it, since an
// empty queue acts as Cancel. Results are read from three places: the entries in the store, the
// boxes gathered in capture.notifier.shown, and the refreshes recorded in views. Boxes and
// refreshes pile up during a test, so the boxes are cleared between steps that count them, while
// refresh counts are totals. The link dialog's OK checks are tested by calling acceptLink
// directly, without SectionAdding.
class AddSectionExternal : public AddingFixture {
protected:
    void queueList(const std::string& file)
    {
        // The name is captured by value because the lambda runs later, inside
        // onProjectAddExternalSections, when the string the caller passed as a temporary is
        // already gone.
        dialogs.addExternal.push_back([file](ExternalSectionSpec& spec) {
            spec.useListFile = 1;
            spec.listFile = file;
            return true;
        });
    }
};

class AddSectionLink : public AddingFixture {};

TEST_F(AddSectionExternal, AListFileAddsOneEntryPerLine)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    // Tab, blanks and comma separators, a blank line, CR LF and LF, a line
    // with a number only and a UTF-8 title.
    queueList(folder("list.txt", "05120\tStructural Steel\t12\r\n"
                                 "\r\n"
                                 "051200 Metal Fabrications 7\n"
                                 "06100\tRough Carpentry\r\n"
                                 "07210,Isolation thermique \xE2\x80\x93 b\xC3\xA9ton,4\r\n"));
    a.onProjectAddExternalSections();
    ASSERT_EQ(a.sectionCount(), 4);
    // Six digits come back grouped in pairs (051200 gives 05 12 00), while five digits stay as
    // written. The title is converted from UTF-8 to single Windows-1252 bytes: E2 80 93 becomes 96
    // and C3 A9 becomes E9. The 06100 line has no page field, and its entry is expected with an
    // empty title and 0 pages.
    const struct {
        std::string number, title;
        int pages;
    } expected[] = {{"05120", "Structural Steel", 12},
                    {"05 12 00", "Metal Fabrications", 7},
                    {"06100", "", 0},
                    {"07210", "Isolation thermique \x96 b\xE9ton", 4}};
    for (int i = 0; i < 4; ++i) {
        // Section positions count from 1, hence i + 1. The file has five lines but gives four
        // entries, because the blank second line adds none.
        const SectionEntry& e = entryOf(makeCodenum(s, 1, i + 1));
        EXPECT_EQ(e.kind, 3);
        EXPECT_EQ(e.sourceType, 5);
        EXPECT_EQ(e.level, 7);
        EXPECT_EQ(numberText(e), expected[i].number);
        EXPECT_EQ(title(e), expected[i].title);
        // The page count from the list is kept in legacyByte, with 0 where the line gave none.
        EXPECT_EQ(e.legacyByte, expected[i].pages);
        // Compared as a whole, so a stray outside-file flag on a list entry would fail here.
        EXPECT_EQ(e.attributeMask, sectionattr::kExtNumberAndTitle | sectionattr::kExtCountPages);
    }
    // The number-only line is a warning (string 210 naming line 4), not a stop.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("Line 4 "), std::string::npos) << capture.notifier.shown[0].text;
    // One refresh serves the whole list, not one per entry.
    EXPECT_EQ(views.refreshes.size(), 1u);
    EXPECT_EQ(store.projectChangeState(s), 0) << "each entry saved as it was added";
}

TEST_F(AddSectionExternal, AStoppedListStillShowsWhatItAdded)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    queueList(folder("stop.txt", "05120\tA\t1\r\n05130\tB\t2\r\nno-separator-here\r\n05140\tC\t3\r\n"));
    a.onProjectAddExternalSections();
    EXPECT_EQ(a.sectionCount(), 2);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("Line 3 "), std::string::npos);
    EXPECT_EQ(views.refreshes.size(), 1u);

    // A refused number on the first line adds nothing and refreshes nothing.
    capture.notifier.shown.clear();
    queueList(folder("bad.txt", "05 12 00,Structural Steel Framing,3\r\n"));
    a.onProjectAddExternalSections();
    // Still the two entries of the first list, as the same project is used throughout.
    EXPECT_EQ(a.sectionCount(), 2);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("05 12 00"), std::string::npos);
    // The total is still 1, from the first list, so the refused list added no refresh.
    EXPECT_EQ(views.refreshes.size(), 1u);

    capture.notifier.shown.clear();
    // path() only builds a name, so the list file does not exist when it is read.
    queueList(path("nowhere.txt"));
    a.onProjectAddExternalSections();
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text,
              "RixPView: Error reading file '" + path("nowhere.txt") + "' to the project, rc=-40.");
}

TEST_F(AddSectionExternal, AnOutsideFileAndItsReplacement)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    // copyWithTime writes through an ofstream, which does not create folders, so docs must exist
    // first.
    std::filesystem::create_directory(path("docs"));
    // The fixed modification time matters later: the same bytes are written again with another
    // time to stand for a changed file.
    const std::string pdf = testing::copyWithTime(testing::sourceFile("data/NewSectn.sgm"), path("docs/paint.pdf"),
                                                  1773500966);
    ExternalSectionSpec spec;
    spec.init();
    spec.kind = 2;
    spec.number = "099123";
    spec.title = "Painting";
    spec.pathKind = 2;
    spec.relativePath = "docs/paint.pdf";
    ASSERT_EQ(a.addExternalSection(spec, pdf, kNoSection), err::Ok);
    const codenum first = lastCode(s);
    const SectionEntry& e = entryOf(first);
    // The entry's name is the file name without folder and extension: docs/paint.pdf gives paint.
    EXPECT_EQ(std::string(fieldText(e.name)), "paint");
    EXPECT_EQ(e.attributeMask & sectionattr::kExtOutsideFile, sectionattr::kExtOutsideFile);
    EXPECT_FALSE(e.date.empty());
    std::string stored;
    // With pathKind 2 the relative path is stored, not the full path in pdf that was passed to
    // read the file.
    ASSERT_EQ(store.readSectionSourceName(first, stored), err::Ok);
    EXPECT_EQ(stored, "docs/paint.pdf");

    // The edit dialog chooses the same file, unchanged: nothing is stored.
    dialogs.editExternal.push_back([pdf](ExternalSectionSpec& sp) {
        sp.editResult = 2;
        sp.newFile = pdf;
        return true;
    });
    // The result is 1 even though nothing is stored. The unchanged last code proves that no new
    // version was appended.
    EXPECT_EQ(a.editExternalSection(first), 1);
    EXPECT_EQ(lastCode(s), first);

    // A file changed since: a new version replaces the entry.
    testing::copyWithTime(testing::sourceFile("data/NewSectn.sgm"), pdf, 1773600000);
    dialogs.editExternal.push_back([pdf](ExternalSectionSpec& sp) {
        sp.editResult = 2;
        sp.newFile = pdf;
        return true;
    });
    EXPECT_EQ(a.editExternalSection(first), 1);
    // A replacement is appended under a new code and the old entry is retired, not overwritten, so
    // code that holds the first code must look up the new one.
    const codenum second = lastCode(s);
    ASSERT_NE(second, first);
    EXPECT_TRUE(store.isRetired(first));
    // The dialog answer set no number, so 09 91 23 was carried over from the replaced entry's
    // 099123.
    EXPECT_EQ(numberText(entryOf(second)), "09 91 23");

    // A relative path that leaves the project's folder is never stored.
    spec.relativePath = "../elsewhere.pdf";
    capture.notifier.shown.clear();
    EXPECT_EQ(a.addExternalSection(spec, pdf, kNoSection), err::NoName);
    EXPECT_EQ(lastCode(s), second);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
}

TEST_F(AddSectionExternal, AReplacedEntryThatCannotBeRetiredIsReportedAndTheNewOneSaved)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const std::string file = folder("spec.pdf", "%PDF-1.4 a document of some kind\n");
    ExternalSectionSpec spec;
    spec.init();
    spec.kind = 3;
    ASSERT_EQ(a.addExternalSection(spec, file, kNoSection), err::Ok);
    const codenum old = lastCode(s);
    store.setSectionRetired(old, nullptr); // retiring it again fails with -24
    spec.editResult = 2;
    spec.newFile = folder("spec2.pdf", "%PDF-1.4 another document\n");
    capture.notifier.shown.clear();
    // The third argument is the entry to replace; kNoSection above means a plain add. The new
    // entry is stored although retiring the old one fails, and the failure is still returned, so
    // an error here does not mean that nothing was added.
    EXPECT_EQ(a.addExternalSection(spec, file, old), err::AlreadyRetired);
    const codenum fresh = lastCode(s);
    ASSERT_NE(fresh, old);
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find("Unable to remove the replaced section"), std::string::npos);
    EXPECT_EQ(store.compareStoredRecord(fresh, false), 0) << "the new entry is saved";
}

TEST_F(AddSectionExternal, EditingRefusesWhatIsNoExternalEntry)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    const codenum plain = add(s, "011000", text("a"), 5); // level 4
    // A refusal returns 0 and is told through a string id on the status line. No dialog answer is
    // queued at this point.
    EXPECT_EQ(a.editExternalSection(plain), 0);
    EXPECT_EQ(capture.status.stringIds, std::vector<int>{198});
    ExternalSectionSpec spec;
    spec.init();
    spec.number = "05120";
    // The empty file name makes an entry from the typed number alone, with no outside file behind
    // it.
    ASSERT_EQ(a.addExternalSection(spec, {}, kNoSection), err::Ok);
    const codenum external = lastCode(s);
    dialogs.editExternal.push_back([](ExternalSectionSpec& sp) {
        sp.title = "Renamed";
        sp.editResult = 1;
        return true;
    });
    // With editResult 1 the entry is changed in place: the new title is read back under the same
    // code, unlike the file replacement, which gives a new one.
    EXPECT_EQ(a.editExternalSection(external), 1);
    EXPECT_EQ(title(entryOf(external)), "Renamed");
    // This is the total over the refused edit, the direct add and the rename.
    EXPECT_EQ(views.refreshes.size(), 1u);
    store.setSectionRetired(external, nullptr);
    // A retired entry is refused with its own string, 143. The earlier 198 is still in the list,
    // so the last id is compared.
    EXPECT_EQ(a.editExternalSection(external), 0);
    EXPECT_EQ(capture.status.stringIds.back(), 143);
}

TEST_F(AddSectionLink, LinksStoreOnlyThePathTheyAreOpenedBy)
{
    // The project to link to, in a folder below the linking one.
    std::filesystem::create_directory(path("sub"));
    int other = 0;
    ASSERT_EQ(store.createProject(3, other, 0, 1, false, path("sub/other.spp"), true), err::Ok);
    // The longer text makes the linked project bigger, which gives the size comparison below some
    // room.
    add(other, "011000", text("linked", 200));
    // Closed so that the file on disk is complete before it is measured, and so that the links
    // have to open it themselves.
    ASSERT_EQ(store.closeProject(other), err::Ok);
    const auto otherSize = std::filesystem::file_size(path("sub/other.spp"));

    const int s = newProject();
    SectionAdding a = adding(s);
    ProjectLinkSpec full;
    full.init();
    full.title = "Other";
    full.projectFile = path("sub/other.spp");
    full.pathKind = 1;
    const auto before = std::filesystem::file_size(path("job.spp"));
    ASSERT_EQ(a.addProjectLink(full), err::Ok);
    const codenum fullCode = lastCode(s);
    // The copy keeps the full projectFile, so the relative name read back below must come from
    // pathKind and relativePath.
    ProjectLinkSpec relative = full;
    relative.kind = 2;
    relative.pathKind = 2;
    relative.relativePath = "sub/other.spp";
    ASSERT_EQ(a.addProjectLink(relative), err::Ok);
    const codenum relativeCode = lastCode(s);
    // A link never copies the linked project into this one.
    EXPECT_LT(std::filesystem::file_size(path("job.spp")) - before, otherSize);

    std::string stored;
    ASSERT_EQ(store.readSectionSourceName(fullCode, stored), err::Ok);
    EXPECT_EQ(stored, path("sub/other.spp"));
    ASSERT_EQ(store.readSectionSourceName(relativeCode, stored), err::Ok);
    EXPECT_EQ(stored, "sub/other.spp");
    // The result is the number of links opened, so the full and the relative path both led to the
    // project.
    EXPECT_EQ(store.openLinkedProjects(s), 2);
    for (const codenum code : {fullCode, relativeCode}) {
        const int linked = static_cast<int>(store.linkedSlot(code));
        ASSERT_TRUE(store.isSlotInUse(linked));
        // A linked project is opened for reading only, so work in the linking project cannot write
        // to it.
        EXPECT_EQ(store.slot(linked).openMode, ProjectSlot::kReadOnly);
    }
    EXPECT_EQ(store.closeLinkedProjects(s), err::Ok);
}

TEST_F(AddSectionLink, ARelativePathOutOfTheFolderIsRefusedAndToldOnce)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    ProjectLinkSpec link;
    link.init();
    link.kind = 2;
    link.projectFile = path("../elsewhere.spp");
    link.pathKind = 2;
    link.relativePath = "../elsewhere.spp";
    capture.notifier.shown.clear();
    EXPECT_EQ(a.addProjectLink(link), err::NoName);
    EXPECT_EQ(a.sectionCount(), 0);
    // Exactly one box: the layers below must not report the same refusal a second time.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    const std::string& told = capture.notifier.shown[0].text;
    EXPECT_NE(told.find("../elsewhere.spp"), std::string::npos) << told;
    EXPECT_NE(told.find("stay inside it"), std::string::npos) << told;
}

TEST_F(AddSectionLink, AProjectCannotLinkToItself)
{
    const int s = newProject();
    SectionAdding a = adding(s);
    ProjectLinkSpec self;
    self.init();
    self.projectFile = path("job.spp");
    EXPECT_EQ(a.addProjectLink(self), err::NothingToStore);
    // The same file under another spelling and as a relative link, which must be recognised as
    // well.
    self.projectFile = path("./job.spp");
    self.pathKind = 2;
    self.relativePath = "job.spp";
    EXPECT_EQ(a.addProjectLink(self), err::NothingToStore);
    EXPECT_EQ(a.sectionCount(), 0);
    // A self-link already stored is not opened.
    SectionEntry link = makeEntry(SectionEntry::kLink, 8, 13);
    codenum code = kNoSection;
    ASSERT_EQ(store.addSection(s, link, {}, code, true, "job.spp"), err::Ok);
    EXPECT_EQ(store.openLinkedProjects(s), 0);
}

TEST_F(AddSectionLink, TheLinkDialogsOkChecks)
{
    std::filesystem::create_directory(path("sub"));
    int other = 0;
    ASSERT_EQ(store.createProject(3, other, 0, 1, false, path("sub/other.spp"), true), err::Ok);
    add(other, "011000", text("linked"));
    ASSERT_EQ(store.closeProject(other), err::Ok);
    // This project is never created here; acceptLink is given only its path.
    const std::string own = path("job.spp");

    LinkFields empty;
    ProjectLinkSpec spec;
    EXPECT_FALSE(acceptLink(store, own, empty, spec));

    // A full-path link needs nothing in the relative field and keeps its kind.
    LinkFields full;
    full.projectFile = path("sub/other.spp");
    full.title = "Other";
    full.kind = 1;
    spec.init();
    ASSERT_TRUE(acceptLink(store, own, full, spec));
    EXPECT_EQ(spec.kind, 1);
    EXPECT_EQ(spec.pathKind, 1);
    EXPECT_EQ(spec.relativePath, "");
    EXPECT_EQ(spec.projectFile, path("sub/other.spp"));

    // Starts from the accepted full-path fields, so only the relative settings differ.
    LinkFields relative = full;
    relative.pathKind = 2;
    relative.chosenFile = full.projectFile;
    relative.relativePath = "sub";
    ASSERT_TRUE(acceptLink(store, own, relative, spec));
    // The field held just the folder sub. The name of the chosen file is appended to it, giving
    // sub/other.spp.
    EXPECT_EQ(spec.relativePath, "sub/other.spp");
    EXPECT_EQ(spec.kind, 1);

    relative.relativePath = "../other.spp";
    capture.notifier.shown.clear();
    EXPECT_FALSE(acceptLink(store, own, relative, spec)) << "a path leaving the folder keeps the dialog open";
    // The refused text stays in the field for the user to correct.
    EXPECT_EQ(relative.relativePath, "../other.spp");

    relative.relativePath = "missing.spp";
    ASSERT_TRUE(acceptLink(store, own, relative, spec));
    // A relative path to a file that does not exist is accepted, but kind becomes 0 although the
    // fields still ask for 1.
    EXPECT_EQ(spec.kind, 0);

    LinkFields invalid = full;
    invalid.projectFile = folder("notaproject.spp", "this is no project file at all");
    // The file exists but is no project, so it is refused outright with a message.
    EXPECT_FALSE(acceptLink(store, own, invalid, spec));
    EXPECT_EQ(capture.notifier.shown.back().text, "Project file '" + invalid.projectFile + "' is invalid, please retry.");

    LinkFields absent = full;
    absent.projectFile = path("later.spp");
    // For a full path to a file that does not exist the user's answer decides: No keeps the dialog
    // open, Yes accepts the link. The answers are set anew before each call.
    capture.notifier.answers = {Answer::No};
    EXPECT_FALSE(acceptLink(store, own, absent, spec));
    capture.notifier.answers = {Answer::Yes};
    EXPECT_TRUE(acceptLink(store, own, absent, spec));
}

} // namespace
} // namespace tamrin
