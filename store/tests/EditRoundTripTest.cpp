// The edit round trip: a section handed out as a working file, changed as an
// editor would change it, and taken back as a new version (or given up).
#include "HeaderTestSupport.h"
#include "StoreFixture.h"

#include "platform/FixedField.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/util/FileUtils.h"
#include "store/headers/HDRUtils.h"
#include "store/project/StoreAutoSaver.h"
#include "store/project/WorkingFileGuard.h"
#include "store/testing/EditorSaves.h"
#include "store/testing/RecordingViewRefresher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace tamrin::testing {
namespace {

// The editor bridge's answer in tests: the paths it is told are still open.
class FakeGuard final : public WorkingFileGuard {
public:
    // A test puts a path in here to play an editor that has not let go of the file, and takes it
    // out to play the closing.
    std::set<std::string> held;
    bool isHeld(const std::string& path) const override { return held.count(path) != 0; }
};

// Adds to the store fixture a guard the tests control and helpers that play the editor. The usual
// path is newProject, then add, createSectionEditFile, editorSaves, and at last closeSection,
// which stores a new version, or discardSection, which drops the edit.
class EditRoundTrip : public StoreFixture {
public:
    EditRoundTrip() : guardInstalled(&guard) {}

    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. After a failure the slot handed back may be the initial 0.
    int newProject(const std::string& name, int headerStyle = 0)
    {
        int slot = 0;
        EXPECT_EQ(store.createProject(0, slot, 0, headerStyle, false, path(name), true), err::Ok);
        return slot;
    }

    // What the editor does on a save: the format line it was given, a new body.
    static void editorSaves(const std::string& file, const std::string& body, std::time_t when)
    {
        // Keeps everything up to and including the first CR LF, since the store wrote that format
        // line and expects it back, and replaces the rest. The time is set after the write,
        // because writing would move it again; the new version takes its date from it.
        const std::string old = contents(file);
        const std::size_t lineEnd = old.find("\r\n");
        ASSERT_NE(lineEnd, std::string::npos);
        ASSERT_TRUE(fakes::editorWritesInPlace(file, old.substr(0, lineEnd + 2) + body));
        ASSERT_TRUE(setFileTime(file, when));
    }

    // Goes through DateStamp so that the expected text has the same layout as the stored one, and
    // through local time so that the result holds in whatever time zone the test runs. struct tm
    // counts years from 1900 and months from 0, hence the two additions.
    static std::string localStamp(std::time_t when)
    {
        std::tm t{};
        localtime_r(&when, &t);
        DateStamp s;
        s.set(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        return std::string(s.dateText()) + " " + std::string(s.timeText());
    }

    static std::string stampText(const DateStamp& s) { return std::string(s.dateText()) + " " + std::string(s.timeText()); }

    // Declared before guardInstalled, so it is built first and destroyed last, and the installed
    // pointer does not outlive the guard.
    FakeGuard guard;
    ScopedAppSingleton<WorkingFileGuard> guardInstalled;
};

TEST_F(EditRoundTrip, SavedEditBecomesTheNewVersionAndUndoRestoresTheOld)
{
    const int slot = newProject("trip.spp");
    const std::string body = text("original", 4);
    const codenum code = add(slot, "012345", body);
    ASSERT_EQ(store.flushProject(slot), err::Ok);

    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    // rfind with position 0 can match only at the start, so a result of 0 means that the path
    // begins with this prefix: the section key and an underscore in the private temporary folder.
    EXPECT_EQ(file.rfind(privateTempFolder() + "/012345_", 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - 4), ".spd");
    const std::string handedOut = contents(file);
    std::string expected;
    // The working file must be byte for byte what reading the stored text in the section's
    // effective format gives; this project has no header style, so no header is merged in.
    ASSERT_EQ(store.readStoredText(code, RixPIO::kReadWhole, store.effectiveSectionFormat(code, 0), nullptr,
                                   &expected, nullptr),
              err::Ok);
    EXPECT_EQ(handedOut, expected);
    EXPECT_EQ(handedOut.substr(handedOut.size() - body.size()), body);
    EXPECT_EQ(handedOut[0], '\0'); // the format line leads
    EXPECT_TRUE(store.isWorkingFileInUse(file));
    std::string again;
    // A section has one edit at a time. The second request fails without naming a file, and
    // opening the text in memory is refused for the same reason.
    EXPECT_EQ(store.createSectionEditFile(code, again, 0, 1), err::SectionOpen);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(store.ZopenSection(code, 0, false, 0, false, false, nullptr, false), err::SectionOpen);

    const std::string edited = text("edited", 5);
    // A fixed time in the past, so the date found on the new version can have come only from the
    // file and not from the clock.
    const std::time_t when = 1700000000;
    editorSaves(file, edited, when);

    // The checkpoint has to be begun before the close and committed after it; doUndoLast further
    // down takes back what lies between the two.
    const int pos = chk.beginCheckpoint(slot, cmd::CloseSectEdit, 1);
    ASSERT_GE(pos, 0);
    codenum fresh = kNoSection;
    ASSERT_EQ(store.closeSection(code, fresh, false, false), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));

    // Closing does not overwrite: the text goes into a new record with its own code, and the old
    // record stays in the store, marked retired.
    ASSERT_NE(fresh, code);
    EXPECT_EQ(storedText(fresh).substr(storedText(fresh).size() - edited.size()), edited);
    const SectionRecord& r = store.getSectionRecord(fresh);
    EXPECT_EQ(stampText(r.entry.date), localStamp(when));
    // A finished edit gets level 4. The next test shows the other two values: 5 while the edit
    // goes on, and 6 for a save that a later one has replaced.
    EXPECT_EQ(r.entry.level, 4);
    // The new record points back at the version it replaced, by its code within the project, with
    // a flag to mark the field as set.
    EXPECT_EQ(r.replacedCode, SectionRecord::kReplacedFlag | localCode(code));
    EXPECT_TRUE(store.isRetired(code));
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_FALSE(store.isSectionOpen(fresh));
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(store.isWorkingFileInUse(file));
    std::string name;
    ASSERT_EQ(store.readSectionSourceName(fresh, name), err::Ok);
    EXPECT_EQ(name, "src/012345.mas"); // the source the section came from, not the working file

    fakes::RecordingViewRefresher views;
    // Returns the command that was given to beginCheckpoint. After it the old version is current
    // again, and the last section code shows that the new record has gone from the end of the
    // project.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::CloseSectEdit);
    EXPECT_FALSE(store.isRetired(code));
    codenum current = kNoSection;
    ASSERT_TRUE(store.currentVersion(code, current));
    EXPECT_EQ(current, code);
    EXPECT_EQ(store.lastSectionCode(slot), code);
    EXPECT_EQ(storedText(code).substr(storedText(code).size() - body.size()), body);
}

TEST_F(EditRoundTrip, SaveAndContinueKeepsTheEditOpenOnTheNewVersion)
{
    const int slot = newProject("keep.spp");
    const codenum code = add(slot, "012345", text("original"));
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    editorSaves(file, text("first save"), 1700000100);

    codenum second = kNoSection;
    // The third argument asks for the edit to go on. The open state and the working file pass from
    // the old code to the new one, so later calls must use second and no longer code.
    ASSERT_EQ(store.closeSection(code, second, true, false), err::Ok);
    EXPECT_EQ(store.getSectionRecord(second).entry.level, 5);
    EXPECT_TRUE(store.isSectionOpen(second));
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(store.isWorkingFileInUse(file));

    // A save that stores nothing leaves the continued edit as it was.
    const std::string saved = contents(file);
    // An emptied file is refused with ShortRead, and this happens before the store touches the
    // level or the open state, as the checks after it show.
    ASSERT_TRUE(fakes::editorWritesInPlace(file, ""));
    codenum none = kNoSection;
    EXPECT_EQ(store.closeSection(second, none, false, false), err::ShortRead);
    EXPECT_EQ(store.getSectionRecord(second).entry.level, 5);
    EXPECT_TRUE(store.isSectionOpen(second));
    // The text has to be put back first: editorSaves looks for the format line in the file and
    // would fail on an empty one.
    ASSERT_TRUE(fakes::editorWritesInPlace(file, saved));

    editorSaves(file, text("second save"), 1700000200);
    codenum third = kNoSection;
    // Without the keep-open argument this save finishes the edit, so the working file goes too and
    // third becomes the lasting version.
    ASSERT_EQ(store.closeSection(second, third, false, false), err::Ok);
    EXPECT_EQ(store.getSectionRecord(second).entry.level, 6); // an intermediate save, cut loose
    EXPECT_EQ(store.getSectionRecord(third).entry.level, 4);
    EXPECT_EQ(stampText(store.getSectionRecord(third).entry.date), localStamp(1700000200));
    EXPECT_FALSE(fileExists(file));
}

TEST_F(EditRoundTrip, DiscardDropsTheWorkingFileAndStoresNothing)
{
    const int slot = newProject("discard.spp");
    const codenum code = add(slot, "012345", text("original"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    // Measured after the flush, so that an unchanged size at the end shows the discard wrote
    // nothing to the project file.
    const std::uint64_t size = fileSize(path("discard.spp"));
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    editorSaves(file, text("thrown away"), 1700000000);

    EXPECT_EQ(store.discardSection(code), err::Ok);
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(store.lastSectionCode(slot), code);
    EXPECT_FALSE(store.isRetired(code));
    EXPECT_EQ(fileSize(path("discard.spp")), size);
    // The first discard ended the edit, so a second one has nothing to drop and says so.
    EXPECT_EQ(store.discardSection(code), err::SectionNotOpen);
}

TEST_F(EditRoundTrip, AnEmptyOrMissingWorkingFileStoresNothingAndKeepsTheEdit)
{
    const int slot = newProject("empty.spp");
    const codenum code = add(slot, "012345", text("original"));
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    ASSERT_TRUE(fakes::editorWritesInPlace(file, ""));

    codenum fresh = kNoSection;
    // An editor that left an empty file must not replace the section with nothing. The output code
    // stays kNoSection, the old version stays current, and the edit and its file are kept for
    // another try.
    EXPECT_EQ(store.closeSection(code, fresh, false, false), err::ShortRead);
    EXPECT_EQ(fresh, kNoSection);
    EXPECT_EQ(store.lastSectionCode(slot), code);
    EXPECT_FALSE(store.isRetired(code));
    EXPECT_TRUE(store.isSectionOpen(code));
    EXPECT_TRUE(fileExists(file));

    ASSERT_TRUE(removeFile(file));
    // With the file gone the close has to fail as well, but the test does not settle on one error
    // code.
    EXPECT_NE(store.closeSection(code, fresh, false, false), err::Ok);
    EXPECT_EQ(store.lastSectionCode(slot), code);
    // A missing file does not stop the edit from being given up; otherwise the section could not
    // be edited again.
    EXPECT_EQ(store.discardSection(code), err::Ok);
}

TEST_F(EditRoundTrip, TwoProjectsWithTheSameKeyGetTheirOwnWorkingFiles)
{
    const int a = newProject("a.spp");
    const int b = newProject("b.spp");
    const codenum ca = add(a, "012345", text("from a"));
    const codenum cb = add(b, "012345", text("from b"));
    const std::string prefix = privateTempFolder() + "/012345_";
    std::string fa;
    ASSERT_EQ(store.createSectionEditFile(ca, fa, 0, 1), err::Ok);
    EXPECT_EQ(fa.rfind(prefix, 0), 0u) << fa;
    // The prefix, six characters and the four of the extension: the random part is what keeps two
    // sections with the same key apart.
    EXPECT_EQ(fa.size(), prefix.size() + 6 + 4) << fa; // six random characters and ".spd"

    // A's file goes behind the store's back, and the next fresh name is the
    // one A's edit still records: B must not get it.
    ASSERT_TRUE(removeFile(fa));
    std::vector<std::string> made;
    // The first call hands out the path that A's edit still records; the calls after it go to the
    // real maker. The open with O_EXCL succeeds because A's file was removed just before.
    RixPIOCore::of(store).setWorkingFileMaker([&](std::string_view p, std::string_view suffix) {
        TempFile t;
        if (made.empty()) {
            t.fd = ::open(fa.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            t.path = fa;
        } else {
            t = createTempFile(p, suffix);
        }
        made.push_back(t.path);
        return t;
    });
    std::string fb;
    ASSERT_EQ(store.createSectionEditFile(cb, fb, 0, 1), err::Ok);
    // Puts the real maker back, since the lambda refers to variables of this test.
    RixPIOCore::of(store).setWorkingFileMaker(createTempFile);
    // Two names were made for one request: the store turned down the first, which belongs to A's
    // open edit, and asked again.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(fb, made[1]);
    EXPECT_NE(fb, fa);
    EXPECT_EQ(fb.rfind(prefix, 0), 0u) << fb;
    EXPECT_FALSE(fileExists(fa)); // the file made under A's name was taken away again
    // The name stays reserved as long as A's edit is open, whether or not a file stands under it.
    // This is what keeps B from writing into a file that A would later take back.
    EXPECT_TRUE(store.isWorkingFileInUse(fa));
    EXPECT_NE(contents(fb).find("from b"), std::string::npos);

    codenum fresh = kNoSection;
    ASSERT_EQ(store.closeSection(cb, fresh, false, false), err::Ok);
    EXPECT_NE(storedText(fresh).find("from b"), std::string::npos);
    EXPECT_FALSE(fileExists(fb));
    EXPECT_EQ(store.discardSection(ca), err::Ok); // its file is gone already
    EXPECT_FALSE(store.isSectionOpen(ca));
}

// Whatever is found in place of the working file (a link, another file, a
// folder, a FIFO) is neither read, stored nor deleted; the message names it.
TEST_F(EditRoundTrip, WhatIsPutInPlaceOfTheWorkingFileIsRefusedByName)
{
    // The link case points at this file. Its bytes are compared after each round to show that the
    // store did not write or delete through the link.
    const std::string victim = path("victim.mas");
    const std::string victimBytes = text("not the editor's", 4);
    ASSERT_TRUE(fakes::editorWritesInPlace(victim, victimBytes));
    // One way of replacing the working file, with the error that closing and discarding must both
    // give and the words the message must contain.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> putInPlace;
        StoreError expected;
        const char* named;
    };
    std::vector<Case> cases = {
        {"a symbolic link", [&](const std::string& f) { ::unlink(f.c_str()); ASSERT_EQ(::symlink(victim.c_str(), f.c_str()), 0); },
         err::OpenFailed, "is a symbolic link"},
        {"another file", [&](const std::string& f) {
             // The replacement has the very same bytes, so its content cannot give it away; it is
             // refused because it is a different file under the same name. This is also why the
             // saves in these tests write in place and do not rename.
             ASSERT_TRUE(fakes::editorWritesInPlace(path("other.spd"), contents(f)));
             ASSERT_EQ(::rename(path("other.spd").c_str(), f.c_str()), 0); },
         err::OpenFailed, "is not the file handed to the editor"},
        {"a directory", [](const std::string& f) { ::unlink(f.c_str()); ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); },
         err::OpenFailed, "is a directory"},
        {"a FIFO", [](const std::string& f) { ::unlink(f.c_str()); ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         err::OpenFailed, "is a FIFO"},
    };
    // Permissions do not stop the superuser.
    if (::geteuid() != 0)
        cases.push_back({"an unreadable file", [](const std::string& f) { ASSERT_EQ(::chmod(f.c_str(), 0), 0); },
                         err::ReadFailed, "cannot be read"});
    const int slot = newProject("in-place.spp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const codenum code = add(slot, "012345", text("original"));
        std::string file;
        ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
        c.putInPlace(file);
        // Cleared after the file has been replaced, so that the count of one in warned covers just
        // the call under test.
        capture.notifier.shown.clear();
        // Expects a single message that holds both the path and the reason, then empties the list
        // so that the same check serves again for the discard.
        auto warned = [&] {
            ASSERT_EQ(capture.notifier.shown.size(), 1u);
            EXPECT_NE(capture.notifier.shown[0].text.find(file), std::string::npos);
            EXPECT_NE(capture.notifier.shown[0].text.find(c.named), std::string::npos) << capture.notifier.shown[0].text;
            capture.notifier.shown.clear();
        };

        codenum fresh = kNoSection;
        // A refused close leaves everything as it was: no code is given out, the last section is
        // still the old one, and the edit can be tried again.
        EXPECT_EQ(store.closeSection(code, fresh, false, false), c.expected);
        EXPECT_EQ(fresh, kNoSection);
        EXPECT_EQ(store.lastSectionCode(slot), code); // nothing stored
        EXPECT_FALSE(store.isRetired(code));
        EXPECT_TRUE(store.isSectionOpen(code)); // the edit stays open
        warned();

        // Discarding reports the same problem as closing, but unlike closing it ends the edit: the
        // section is free again while the strange file is left alone.
        EXPECT_EQ(store.discardSection(code), c.expected); // not "still held by the editor"
        EXPECT_FALSE(store.isSectionOpen(code));
        warned();
        struct stat st {};
        // lstat looks at the link itself and not at its target, so this holds for the link case
        // too.
        EXPECT_EQ(::lstat(file.c_str(), &st), 0); // left where it was
        EXPECT_EQ(contents(victim), victimBytes);
        ::chmod(file.c_str(), 0600);
        // Clears the path for the next round. remove_all takes a folder as well as a file, and for
        // a link it removes the link and not what it points to.
        std::filesystem::remove_all(file);
    }
}

TEST_F(EditRoundTrip, AWorkingFileOverTheSizeBoundIsRefusedNotCut)
{
    const int slot = newProject("big.spp");
    const codenum code = add(slot, "012345", text("original"));
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    // One byte past the bound, without writing 64 MiB.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(kMaxSectionTextBytes + 1)), 0);
    capture.notifier.shown.clear();
    codenum fresh = kNoSection;
    // The file is refused as a whole. Cutting it to the bound would store a damaged section that
    // looks complete, so nothing is stored and the edit stays open.
    EXPECT_EQ(store.closeSection(code, fresh, false, false), err::ReadFailed);
    EXPECT_EQ(fresh, kNoSection);
    EXPECT_EQ(store.lastSectionCode(slot), code);
    EXPECT_TRUE(store.isSectionOpen(code));
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_NE(capture.notifier.shown[0].text.find(file + " is larger than the 64 MiB"), std::string::npos)
        << capture.notifier.shown[0].text;

    // The same bound for a section file taken in.
    const codenum other = add(slot, "012346", text("other"));
    // Storing straight from a file goes past the edit, so it needs the same bound; the oversized
    // working file serves here as the file taken in.
    EXPECT_EQ(RixPIOCore::of(store).storeFileAsSectionText(other, file, "big.mas", false, nullptr, 0), err::ReadFailed);
    EXPECT_EQ(store.discardSection(code), err::Ok);
}

// Only an edit taken back or given up loses its working file; the file of an
// edit still open when its project is let go moves to the recovery folder.
TEST_F(EditRoundTrip, AnEditNotTakenBackOutlivesItsProject)
{
    const int slot = newProject("kept.spp");
    const codenum open = add(slot, "012345", text("open"));
    const codenum given = add(slot, "012346", text("given up"));
    const codenum taken = add(slot, "012347", text("taken"));
    // Three edits with three endings: one still open when the project closes, one given up and one
    // taken back.
    std::string fo, fg, ft;
    ASSERT_EQ(store.createSectionEditFile(open, fo, 0, 1), err::Ok);
    ASSERT_EQ(store.createSectionEditFile(given, fg, 0, 1), err::Ok);
    ASSERT_EQ(store.createSectionEditFile(taken, ft, 0, 1), err::Ok);
    const std::string unsaved = contents(fo) + text("unsaved work");
    ASSERT_TRUE(fakes::editorWritesInPlace(fo, unsaved));
    // An open edit's file is marked to survive the clean-up of temporary files at exit, as it may
    // hold the only copy of the user's work. Giving the edit up or taking it back removes the file
    // and, as checked below, the mark.
    EXPECT_TRUE(isKeptAtExit(fo));
    ASSERT_EQ(store.discardSection(given), err::Ok);
    codenum fresh = kNoSection;
    ASSERT_EQ(store.closeSection(taken, fresh, false, false), err::Ok);
    EXPECT_FALSE(fileExists(fg));
    EXPECT_FALSE(fileExists(ft));
    EXPECT_FALSE(isKeptAtExit(fg));
    EXPECT_FALSE(isKeptAtExit(ft));

    // Closing the project with an edit still open succeeds; the unsaved text is moved out of the
    // temporary folder and not dropped.
    ASSERT_EQ(store.closeProject(slot, true), err::Ok);
    const std::string folder = dir + "/data/Tamrin/recovery";
    // The substring starts at the last slash and includes it, so the file keeps its name in the
    // new folder.
    const std::string kept = folder + fo.substr(fo.rfind('/'));
    EXPECT_FALSE(fileExists(fo));
    EXPECT_EQ(contents(kept), unsaved);
    EXPECT_FALSE(isKeptAtExit(fo));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The recovered text is as private as the working file was: the folder is open to its owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // One line is logged, for the one file that was moved, with the old path and the new one so
    // that the work can be found again.
    ASSERT_EQ(capture.log.lines.size(), 1u);
    EXPECT_NE(capture.log.lines[0].find(fo), std::string::npos) << capture.log.lines[0];
    EXPECT_NE(capture.log.lines[0].find(kept), std::string::npos) << capture.log.lines[0];
}

TEST_F(EditRoundTrip, KeysThatDoNotNameAFileGetTheGeneralPrefix)
{
    const int slot = newProject("keys.spp");
    // A section key in its parts and the start of the file name it must lead to.
    struct Case {
        const char* number;
        std::uint8_t suffix1;
        std::uint8_t suffix2;
        const char* prefix; // of the working file's name
    };
    // A suffix byte goes into the name as two decimal digits without its high bit: 0x82 gives 02
    // and 0x8B gives 11, so 012345 with both becomes 0123450211_. Six digits led by 0 or 4 and
    // five digits pass, as do A or Z with four digits. Other shapes, such as 0123 or A12345, fall
    // back to the plain prefix RIX.
    const Case cases[] = {
        {"012345", 0, 0, "012345_"},
        {"412345", 0x82, 0, "41234502_"},
        {"012345", 0x82, 0x8B, "0123450211_"},
        {"A1234", 0, 0, "A1234_"},
        {"Z1234", 0, 0, "Z1234_"},
        {"91234", 0, 0, "91234_"},
        {"512345", 0, 0, "RIX"}, // six digits led by a digit above 4
        {"H1234", 0, 0, "RIX"},
        {"A123B", 0, 0, "RIX"},
        {"0123A5", 0, 0, "RIX"},
        {"A12345", 0, 0, "RIX"},
        {"0123", 0, 0, "RIX"},
    };
    for (const Case& c : cases) {
        SectionEntry e = entry(c.number, "Keys");
        e.numberSuffix1 = c.suffix1;
        e.numberSuffix2 = c.suffix2;
        codenum code = kNoSection;
        ASSERT_EQ(store.addSectionBuffer(slot, e, "keys.mas", code, text("key"), false, nullptr, 0), err::Ok);
        std::string file;
        ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok) << c.number;
        EXPECT_EQ(file.rfind(privateTempFolder() + "/" + c.prefix, 0), 0u) << c.number << ": " << file;
        // Ends the edit so that its working file is removed before the next key is tried.
        EXPECT_EQ(store.discardSection(code), err::Ok);
    }
}

TEST_F(EditRoundTrip, AFileTheEditorStillHoldsIsKept)
{
    const int slot = newProject("held.spp");
    const codenum code = add(slot, "012345", text("original"));
    std::string file;
    ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
    editorSaves(file, text("saved while open"), 1700000000);
    // From here the store is told that the editor still has the file open, so it must not delete
    // it.
    guard.held.insert(file);

    codenum fresh = kNoSection;
    // The result is an error although the new version has been stored, so a caller has to look at
    // the returned code as well; trying again as if nothing had happened would find the section no
    // longer open.
    EXPECT_EQ(store.closeSection(code, fresh, false, false), err::WorkingFileLocked);
    ASSERT_NE(fresh, kNoSection); // stored before the delete was tried
    EXPECT_NE(storedText(fresh).find("saved while open"), std::string::npos);
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(store.isSectionOpen(fresh));

    std::string second;
    // The new version can be edited at once. The first file is still on disk, so the new edit
    // works with a file of its own.
    ASSERT_EQ(store.createSectionEditFile(fresh, second, 0, 1), err::Ok);
    guard.held.insert(second);
    EXPECT_EQ(store.discardSection(fresh), err::WorkingFileLocked);
    EXPECT_FALSE(store.isSectionOpen(fresh)); // the edit state goes whatever the delete did
    EXPECT_TRUE(fileExists(second));
    // The store has given up both files without deleting them, so the test removes them itself.
    guard.held.clear();
    removeFile(file);
    removeFile(second);
}

TEST_F(EditRoundTrip, OpenCloseAndResetInMemory)
{
    const int slot = newProject("mem.spp");
    const std::string body = text("memory", 6);
    const codenum code = add(slot, "012345", body);

    std::size_t prefix = 0;
    // prefix receives the length of what stands before the body in the opened text; the changed
    // text below has to keep that many bytes in front.
    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, false, &prefix, true), err::Ok);
    ASSERT_NE(store.openSectionFormat(code), nullptr);
    EXPECT_GT(prefix, 0u);
    EXPECT_EQ(store.resetSection(code), err::Ok);
    // Closing without storing works once. After it the section has no open format, and a second
    // reset has nothing to act on.
    EXPECT_EQ(store.resetSection(code), err::SectionNotOpen);
    EXPECT_EQ(store.openSectionFormat(code), nullptr);

    struct Case {
        std::size_t capacity;
        std::size_t expected;
    };
    // Two buffers: one with 50 bytes to spare, where the count is the length of the body, and one
    // of 10 bytes, where the copy stops at 10 and still reports Ok. The caller has to compare the
    // count with the capacity to notice a cut.
    for (const Case c : {Case{body.size() + 50, body.size()}, Case{10, 10}}) {
        std::string out(c.capacity, '\xEE');
        std::size_t count = 0;
        ASSERT_EQ(RixPIOCore::of(store).copySectionText(code, out.data(), count, c.capacity), err::Ok);
        // The count covers the body without the format line, and the copy leaves the section
        // closed.
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(out.substr(0, count), body.substr(0, count));
        EXPECT_FALSE(store.isSectionOpen(code));
    }

    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, false, nullptr, false), err::Ok);
    // The list of open texts starts at 0 while item numbers in a code start at 1, hence the
    // subtraction. The old prefix is taken over so that the new body stands behind a proper format
    // line.
    std::string changed = store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text->substr(0, prefix);
    changed += text("changed in memory");
    codenum fresh = kNoSection;
    // The in-memory counterpart of closeSection: the text comes from the caller and not from a
    // working file, and it ends in the same way, with a new version and the old one retired.
    ASSERT_EQ(store.zcloseSection(code, changed, fresh, false), err::Ok);
    EXPECT_EQ(storedText(fresh).substr(prefix), text("changed in memory"));
    EXPECT_TRUE(store.isRetired(code));
    EXPECT_EQ(store.closeSection(code, fresh, false, false), err::SectionNotOpen);
    // Retiring is a one-time step; a version that a newer one has already replaced is reported and
    // not changed again.
    EXPECT_EQ(store.remSection(code, 12), err::AlreadyRetired);
}

TEST_F(EditRoundTrip, StoredTextSizeIsTheHeadAndThePaddedNameAndText)
{
    const int slot = newProject("size.spp");
    // The name "src/<number>.mas" is 14 bytes; name and text are padded to 16.
    struct Case {
        std::size_t textLength;
        std::uint64_t expected;
    };
    // The sizes come to 160 plus the sum of 14 and the text length, rounded up to a multiple of
    // 16. A text of 2 gives 16 and so 176; 18 gives 32 and 192; 19 gives 33, rounded to 48, and
    // 208; 50 gives 64 and 224. The step from 18 to 19 is the one that tests the rounding.
    const Case cases[] = {{2, 176}, {18, 192}, {19, 208}, {50, 224}};
    int number = 12340;
    for (const Case& c : cases) {
        // The number is raised before use, so the sections run from 012341 on and each has a
        // five-digit counter behind the 0, which keeps the name at 14 bytes.
        const codenum code = add(slot, "0" + std::to_string(++number), std::string(c.textLength, 'x'));
        EXPECT_EQ(RixPIOCore::of(store).storedTextSize(code), c.expected) << c.textLength;
    }
    codenum bare = kNoSection;
    ASSERT_EQ(store.addSection(slot, entry("019999", "No text"), {}, bare), err::Ok);
    // A section that was added without a text takes up nothing, not even the head.
    EXPECT_EQ(RixPIOCore::of(store).storedTextSize(bare), 0u);
}

TEST_F(EditRoundTrip, DiscardingAnOpenTextNeverTakesTheTextForAPath)
{
    const int slot = newProject("victim.spp");
    const std::string victim = path("victim.txt");
    ASSERT_EQ(writeBufferToFile(victim, "keep me", openflag::modeCreate | openflag::modeWrite), err::Ok);
    // The stored text of this section is itself the path of an existing file. Discarding an edit
    // deletes its working file, so if the open text were mistaken for that path the file would be
    // lost.
    const codenum code = add(slot, "012345", victim);
    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, true, nullptr, false), err::Ok);
    EXPECT_EQ(store.discardSection(code), err::Ok);
    EXPECT_FALSE(store.isSectionOpen(code));
    EXPECT_EQ(contents(victim), "keep me");
}

TEST_F(EditRoundTrip, StructuredSectionsAreNeverRetired)
{
    const int slot = newProject("rem.spp");
    // The last argument makes this a section with structured source. remSection answers Ok for it
    // but leaves it current, so a caller cannot tell from the result that anything was retired.
    const codenum master = add(slot, "012345", "<sect>x</sect>\r\n", 1);
    const codenum plain = add(slot, "012346", text("plain"));
    EXPECT_EQ(store.remSection(master, 12), err::Ok);
    EXPECT_FALSE(store.isRetired(master));
    EXPECT_EQ(store.remSection(plain, 3), err::Ok);
    EXPECT_TRUE(store.isRetired(plain));
    // The number passed to remSection ends up as the level of the retired record.
    EXPECT_EQ(store.getSectionRecord(plain).entry.level, 3);
}

TEST_F(EditRoundTrip, APropertyChangeIsRefusedWhileAnotherCommandHoldsTheProject)
{
    const int slot = newProject("lock.spp");
    const codenum code = add(slot, "012345", text("x"));
    bool inner = false;
    // The change runs as a callback while its command holds the project. The call nested inside it
    // finds the project taken and returns LockNotHeld without running its own callback, so inner
    // stays false.
    EXPECT_EQ(store.changeSectionProperties(code, cmd::EditExtSection, [&] {
        EXPECT_EQ(chk.heldCommand(slot), cmd::EditExtSection);
        EXPECT_EQ(store.changeSectionProperties(code, cmd::RetireFile, [&] { inner = true; }), err::LockNotHeld);
    }),
              err::Ok);
    EXPECT_FALSE(inner);
    // The hold is given back when the outer call returns, which is what lets the next change go
    // through.
    EXPECT_EQ(chk.heldCommand(slot), 0);
    EXPECT_EQ(store.changeSectionProperties(code, cmd::RetireFile, [&] { store.setSectionRetired(code, nullptr); }),
              err::Ok);
    EXPECT_TRUE(store.isRetired(code));
}

TEST_F(EditRoundTrip, AutoSaveWritesOnlyTheChangedRecords)
{
    const std::string file = path("auto.spp");
    const int slot = newProject("auto.spp");
    // An untouched section in the same file: if the save rewrote more than it should, changes
    // could show up in bytes outside the permitted ranges.
    add(slot, "011000", text("neighbour"));
    const codenum code = add(slot, "012345", text("original"));
    // Brings the file up to date first, so that the differences measured below come from the
    // automatic save alone.
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    store.slot(slot).autoSave = 1;
    const std::string before = contents(file);

    std::string working;
    ASSERT_EQ(store.createSectionEditFile(code, working, 0, 1), err::Ok);
    editorSaves(working, text("auto saved"), 1700000000);
    const int pos = chk.beginCheckpoint(slot, cmd::CloseSectEdit, 1);
    codenum fresh = kNoSection;
    ASSERT_EQ(store.closeSection(code, fresh, false, false), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    capture.status.stringIds.clear();
    ASSERT_EQ(store.autoSaveSection(fresh, code), err::Ok);
    // Two status texts, one after the other, for one save; the list was emptied just before so
    // that nothing earlier is counted.
    EXPECT_EQ(capture.status.stringIds, (std::vector<int>{203, 204}));

    CodenumArray none;
    // A list with nothing but empty codes is accepted, saves nothing and shows no status text.
    none.add(kNoSection);
    none.add(kNoSection);
    EXPECT_EQ(store.autoSaveSections(none, true, true), err::Ok);
    EXPECT_EQ(capture.status.stringIds, (std::vector<int>{203, 204})); // nothing further

    const std::string after = contents(file);
    ASSERT_GE(after.size(), before.size());
    const std::uint64_t group = store.slot(slot).sections->offset(codeGroup(code));
    struct Range {
        std::uint64_t from, to;
    };
    // The only places in the old part of the file that may differ: the record of the replaced
    // version, the record of the new one and the two-byte count of the group. Each range runs from
    // its first byte up to, but not including, its end.
    const std::vector<Range> allowed = {
        {group + GroupBlock::recordOffset(codeItem(code)), group + GroupBlock::recordOffset(codeItem(code) + 1)},
        {group + GroupBlock::recordOffset(codeItem(fresh)), group + GroupBlock::recordOffset(codeItem(fresh) + 1)},
        {group + GroupBlock::kCountOffset, group + GroupBlock::kCountOffset + 2},
    };
    std::size_t changedOutside = 0, changedInside = 0;
    // Stops at the old length, because what lies beyond it was added by the save and has nothing
    // to be compared with.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        bool inside = false;
        for (const Range& r : allowed)
            inside = inside || (i >= r.from && i < r.to);
        (inside ? changedInside : changedOutside) += 1;
    }
    EXPECT_EQ(changedOutside, 0u);
    // Guards against an empty success: with no changed byte at all the check before it would pass
    // as well.
    EXPECT_GT(changedInside, 0u);

    // A second reader of the file sees the new version without a save.
    RixPIO reader;
    int rs = 0;
    const StoreError rc = reader.openProject(file, 1, rs);
    ASSERT_TRUE(rc == err::Ok || rc == err::ReadOnly);
    ASSERT_EQ(reader.loadProject(rs), err::Ok);
    // A code contains the slot, and the reader may have put the project in a different one, so the
    // local part is taken out and joined with the reader's slot.
    const codenum seen = codeInSlot(rs, localCode(fresh));
    ASSERT_TRUE(reader.isValidCode(seen));
    EXPECT_TRUE(reader.isRetired(codeInSlot(rs, localCode(code))));
    SectionTextRecord head;
    std::string body;
    // Reads the text through the offset the reader loaded from the file, which shows that the text
    // itself was written and not just the record that points to it.
    ASSERT_EQ(reader.readSectionTextRecord(rs, reader.textRecordOffset(seen), head, nullptr, &body, nullptr), err::Ok);
    EXPECT_NE(body.find("auto saved"), std::string::npos);
}

// Replacing text in a section stores it through an in-memory open; its undo
// makes the old version current again in the file at once.
TEST_F(EditRoundTrip, UndoOfAReplacementIsWrittenAtOnceInAnAutoSavingProject)
{
    const std::string file = path("undo-auto.spp");
    const int slot = newProject("undo-auto.spp");
    const codenum code = add(slot, "012345", text("original"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    store.slot(slot).autoSave = 1;
    StoreAutoSaver saver(store);
    chk.setAutoSaver(&saver);

    std::size_t prefix = 0;
    ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, false, &prefix, false), err::Ok);
    // This is the first section of a new project, so its text is the first in the list. The prefix
    // is kept and the body replaced, as in the other in-memory edits.
    const std::string replaced = store.runtime(code).open[0].text->substr(0, prefix) + text("replaced");
    const int pos = chk.beginCheckpoint(slot, cmd::ReplaceText, 1);
    codenum fresh = kNoSection;
    ASSERT_EQ(store.zcloseSection(code, replaced, fresh, false), err::Ok);
    ASSERT_TRUE(chk.commitCheckpoint(slot, pos, 1));
    // Writes the new version and the retired mark of the old one, so that the undo has something
    // on disk to take back.
    ASSERT_EQ(store.autoSaveSection(fresh, code), err::Ok);

    // Opens the project with a new store on each call, so the answer comes from the file and not
    // from what the store under test holds in memory.
    auto retiredOnDisk = [&](codenum c) {
        RixPIO reader;
        int rs = 0;
        const StoreError rc = reader.openProject(file, 1, rs);
        EXPECT_TRUE(rc == err::Ok || rc == err::ReadOnly);
        EXPECT_EQ(reader.loadProject(rs), err::Ok);
        return reader.isRetired(codeInSlot(rs, localCode(c)));
    };
    EXPECT_TRUE(retiredOnDisk(code));
    fakes::RecordingViewRefresher views;
    // The undo itself has to write through the saver set above; the next check reads the file with
    // no save in between.
    EXPECT_EQ(chk.doUndoLast(slot, &views), cmd::ReplaceText);
    EXPECT_FALSE(retiredOnDisk(code)); // written by the undo, no save needed
    // The saver is a local object and the checkpoints belong to the fixture, so the pointer must
    // be taken back before the saver goes out of scope.
    chk.setAutoSaver(nullptr);
}

TEST_F(EditRoundTrip, AutoSaveLeavesAReadOnlyProjectAlone)
{
    const std::string file = path("ro.spp");
    int slot = newProject("ro.spp");
    const codenum code = add(slot, "012345", text("x"));
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    ASSERT_EQ(store.closeProject(slot), err::Ok);
    const StoreError rc = store.openProject(file, 1, slot);
    ASSERT_TRUE(rc == err::Ok || rc == err::ReadOnly);
    ASSERT_EQ(store.loadProject(slot), err::Ok);
    const std::string before = contents(file);
    capture.status.stringIds.clear();
    // The project was closed and opened again, so the code is built anew from its local part and
    // the slot it has now.
    const codenum again = codeInSlot(slot, localCode(code));
    // Gives the save calls a reason to write. Each of them must return Ok, show no status text and
    // leave the file as it is, because the project cannot be written.
    store.markSectionChanged(again);
    EXPECT_EQ(store.autoSaveSection(again, kNoSection), err::Ok);
    CodenumArray all;
    all.add(kNoSection);
    EXPECT_EQ(store.autoSaveSections(all, true, true), err::Ok);
    EXPECT_EQ(store.saveSectionIfChanged(again), err::Ok);
    EXPECT_TRUE(capture.status.stringIds.empty());
    EXPECT_EQ(contents(file), before);
}

// ---- the project's header in the edit ----

std::string& openTextOf(RixPIO& store, codenum code)
{
    // Gives direct access to the store's own copy, so the section must be open, and the reference
    // must not be used after it is closed or reset. Callers that need the text for longer copy it.
    return *store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].text;
}

// The 1-based column where needle starts on the text's line holding it.
int columnOf(const std::string& text, const std::string& needle)
{
    const std::size_t at = text.find(needle);
    if (at == std::string::npos)
        return 0;
    // On the first line rfind finds no line break and returns npos; adding 1 wraps it to 0, which
    // is the start of the text.
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    return static_cast<int>(at - lineStart); // the record's kind byte counts as column 0
}

TEST_F(EditRoundTrip, TheProjectHeaderGoesIntoTheOpenTextAndTheWorkingFileWhereItDiffers)
{
    HdrLayout alternative = layoutOfType(1);
    alternative.setLayoutType(1, true); // the number column starts at 54
    // The same layout as the standard one except for a flag on two items. The opened text is still
    // rewritten for it, but the working file is not, which is why the two are separate columns in
    // the table.
    HdrLayout flagsOnly = layoutOfType(1);
    flagsOnly.item(1).reserved1 = 1;
    flagsOnly.item(4).reserved1 = 1;
    // One pairing of project style, project layout and section flags, with what must happen to the
    // header when the text is opened in memory and when it is handed out as a file.
    struct Case {
        const char* what;
        int style;
        const HdrLayout* custom;
        std::uint8_t aux;
        bool onOpen;      // ZopenSection rewrites the header
        bool inFile;      // the working file carries the project's header
        int usedType;     // layout type the rewritten header has
        int numberColumn; // where "Section" stands in the rewritten header (0: not checked)
    } cases[] = {
        {"type-2 style over a type-1 header", 2, nullptr, 0, true, true, 2, 0},
        {"custom project layout", 1, &alternative, 0, true, true, 1, 54},
        {"custom layout differing in item flags only", 1, &flagsOnly, 0, true, false, 1, 57},
        {"section keeps its own header", 2, nullptr, 0x84, false, false, 0, 0},
        {"section has the standard layout of the style's class", 1, nullptr, 0, false, false, 0, 0},
        {"no header style", 0, nullptr, 0, false, false, 0, 0},
    };
    const std::string fixture = readFixture("header_type1_en.mas");
    ASSERT_FALSE(fixture.empty());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = newProject("hdr" + std::to_string(++n) + ".spp", c.style);
        if (c.custom)
            store.setProjectHdrLayout(slot, *c.custom);
        const codenum code = add(slot, "033000", fixture);
        SectionRecord& r = store.getSectionRecord(code);
        // The stored header is of type 1 whatever the project wants, so a rewrite takes place
        // where the project's layout is another one.
        r.layout = layoutOfType(1);
        r.format.auxFlags = c.aux;
        // The text as it is stored, with no header merged in: the measure for the cases where the
        // header must be left alone.
        std::string asStored;
        ASSERT_EQ(store.readStoredText(code, RixPIO::kReadWhole, store.effectiveSectionFormat(code, 0), nullptr,
                                       &asStored, nullptr),
                  err::Ok);
        HdrLayout* projectLayout = nullptr;
        // A layout set for the project itself comes first; without one the layout type that
        // belongs to its style applies.
        const HdrLayout expectedLayout = store.getProjectHdrLayout(slot, projectLayout) ? *projectLayout
                                                                                         : layoutOfType(c.usedType);

        // Opened in memory with the header flag.
        ASSERT_EQ(store.ZopenSection(code, 0, false, 0, true, false, nullptr, false), err::Ok);
        const std::string opened = openTextOf(store, code);
        const HdrLayout* onOpen = store.openSectionHdrLayout(code);
        // A layout is reported for the open section just when its header was rewritten; a null
        // pointer means that the stored header still stands.
        EXPECT_EQ(onOpen != nullptr, c.onOpen);
        if (c.onOpen && onOpen) {
            EXPECT_EQ(*onOpen, expectedLayout);
            const HDRUtils header = headerOf(opened, c.usedType);
            EXPECT_EQ(header.sectionTitle(), "Cast-in-Place Concrete Forming and Accessories");
            EXPECT_EQ(fieldText(header.texts.sectionNumber), "Section 03 30 00");
            if (c.usedType == 1) {
                EXPECT_EQ(fieldText(header.texts.projectNameEnglish), "Harbour Library Renovation");
            }
            // From PART 1 on the text must be the same as before: the rewrite exchanges the header
            // and leaves the body alone.
            EXPECT_EQ(opened.substr(opened.find("PART 1")), asStored.substr(asStored.find("PART 1")));
            if (c.numberColumn) {
                EXPECT_EQ(columnOf(opened, "Section 03 30 00"), c.numberColumn);
            }
        } else {
            EXPECT_EQ(opened, asStored);
        }
        // The section has to be closed again before it can be handed out, as an open one is
        // refused.
        ASSERT_EQ(store.resetSection(code), err::Ok);

        // Handed to the editor; the edit taken back keeps the layout the file showed.
        std::string file;
        ASSERT_EQ(store.createSectionEditFile(code, file, 0, 1), err::Ok);
        const std::string handed = contents(file);
        if (c.inFile) {
            EXPECT_NE(handed, asStored);
            EXPECT_EQ(headerOf(handed, c.usedType).sectionTitle(), "Cast-in-Place Concrete Forming and Accessories");
            if (c.numberColumn) {
                EXPECT_EQ(columnOf(handed, "Section 03 30 00"), c.numberColumn);
            }
        } else {
            EXPECT_EQ(handed, asStored);
        }
        // Rewriting the working file of the edit gives the same file and keeps the edit.
        ASSERT_EQ(RixPIOCore::of(store).writeSectionEditData(code, file, *store.openSectionFormat(code), 1), err::Ok);
        EXPECT_EQ(contents(file), handed);
        EXPECT_TRUE(store.isWorkingFileInUse(file));
        codenum fresh = kNoSection;
        ASSERT_EQ(store.closeSection(code, fresh, false, false), err::Ok);
        // The new version records the layout its text really has. The project's layout is taken
        // over if the file carried it; otherwise type 1 stays, even in the case where opening in
        // memory had rewritten the header.
        EXPECT_EQ(store.getSectionRecord(fresh).layout, c.inFile ? expectedLayout : layoutOfType(1));
        EXPECT_EQ(storedText(fresh), handed);
        ASSERT_EQ(store.closeProject(slot, true), err::Ok);
    }
}

// The header flag on open: a master converted to line text gets the project's
// header, SGML does not, and a header that cannot be rebuilt leaves the text
// and the section's own layout alone.
TEST_F(EditRoundTrip, TheHeaderFlagRewritesOnlyLineTextItCanRebuild)
{
    const std::string master = contents(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm");
    ASSERT_FALSE(master.empty());
    // A text with its source type, whether it is converted on opening, whether the project's
    // header must get in, and how many warnings the user sees.
    struct Case {
        const char* what;
        std::string body;
        int sourceType;
        bool convert;
        bool merged;
        std::size_t warnings;
    } cases[] = {
        {"master converted", master, 1, true, true, 0},
        {"master as SGML", master, 1, false, false, 0},
        {"header that cannot be rebuilt", std::string("\0\x03!! \r\n", 7) + std::string(8, '\0'), 5, false, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = newProject("flag" + std::to_string(++n) + ".spp", 2);
        const codenum code = add(slot, "011100", c.body, c.sourceType);
        store.getSectionRecord(code).layout = layoutOfType(1);
        std::string plain;
        // Opened first without the header flag but with the same conversion, so that any
        // difference from the second opening is the work of the flag.
        ASSERT_EQ(store.ZopenSection(code, 0, c.convert, 1, false, false, nullptr, false), err::Ok);
        plain = openTextOf(store, code);
        ASSERT_EQ(store.resetSection(code), err::Ok);
        capture.notifier.shown.clear();

        ASSERT_EQ(store.ZopenSection(code, 0, c.convert, 1, true, false, nullptr, false), err::Ok);
        const std::string opened = openTextOf(store, code);
        // A header that cannot be rebuilt does not make the opening fail: the call returns Ok, the
        // text stays as it was, and the user gets one message.
        EXPECT_EQ(capture.notifier.shown.size(), c.warnings);
        EXPECT_EQ(store.openSectionHdrLayout(code) != nullptr, c.merged);
        if (c.merged) {
            // The project was created with header style 2, so the merged header has the layout of
            // type 2 although the section itself is marked as type 1.
            EXPECT_EQ(*store.openSectionHdrLayout(code), layoutOfType(2));
            EXPECT_EQ(headerOf(opened, 2).sectionTitle(), "Summary of Work");
            EXPECT_NE(opened, plain);
        } else {
            EXPECT_EQ(opened, plain);
        }
        codenum fresh = kNoSection;
        ASSERT_EQ(store.zcloseSection(code, opened, fresh, false), err::Ok);
        // Closing passes on the layout that went with the open text; where nothing was merged the
        // section keeps its own.
        EXPECT_EQ(store.getSectionRecord(fresh).layout, c.merged ? layoutOfType(2) : layoutOfType(1));
        ASSERT_EQ(store.closeProject(slot, true), err::Ok);
    }
}

// What the editor did to the header reaches the entry of the new version:
// number, title, approval date and language.
TEST_F(EditRoundTrip, TheEditedHeaderGivesTheNewEntryItsNumberTitleAndDate)
{
    const std::string master = std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm";
    // A source text, the way it is edited, and what the entry of the new version must say
    // afterwards.
    struct Case {
        const char* what;
        std::string fixture;
        int sourceType;
        int editLanguage;
        bool storedFrench; // the section's own format says French
        bool workingFile;
        const char* number;
        const char* title;
        const char* date;
        std::uint8_t languageBits;
    } cases[] = {
        {"working file", dataPath("header_type1_en.mas"), 5, 0, false, true, "034100",
         "Precast Concrete Units Forming and Accessories", "2025-05-01", 0x40},
        {"in memory", dataPath("header_type1_en.mas"), 5, 0, false, false, "034100",
         "Precast Concrete Units Forming and Accessories", "2025-05-01", 0x40},
        {"French section", dataPath("header_type1_fr.mas"), 5, 0, true, true, "034100",
         "B\xe9ton coul\xe9 en place Coffrages", "15-10-2006", 0x80},
        {"master edited in English", master, 1, 0, false, true, "011100", "Summary of Work", "", 0x40},
        // The master's own format knows no language: the edit's does.
        {"master edited in French", master, 1, 1, false, true, "011100", "Sommaire des travaux", "", 0x80},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = newProject("entry" + std::to_string(++n) + ".spp");
        const std::string fixture = contents(c.fixture);
        ASSERT_FALSE(fixture.empty());
        // The entry starts out with the number 012345, so a different number at the end can have
        // come only from the header of the text.
        const codenum code = add(slot, "012345", fixture, c.sourceType);
        SectionRecord& r = store.getSectionRecord(code);
        r.layout = layoutOfType(1);
        if (c.storedFrench)
            r.format.flags |= FormatSettings::kFrench;

        codenum fresh = kNoSection;
        if (c.workingFile) {
            std::string file;
            ASSERT_EQ(store.createSectionEditFile(code, file, c.editLanguage, 1), err::Ok);
            // What an editor leaves: the header changed in place, columns kept.
            std::string edited = contents(file);
            // Each replacement has the length of what it replaces (22, 16 and 10 characters), so
            // the columns of the header do not move. One that is not found is passed over, because
            // the French and master texts do not hold all three; the French date therefore stays
            // 15-10-2006.
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"Cast-in-Place Concrete", "Precast Concrete Units"},
                                           {"Section 03 30 00", "Section 03 41 00"},
                                           {"2006-10-15", "2025-05-01"}})
                if (const std::size_t at = edited.find(from); at != std::string::npos)
                    edited.replace(at, from.size(), to);
            ASSERT_TRUE(fakes::editorWritesInPlace(file, edited));
            ASSERT_EQ(store.closeSection(code, fresh, false, false), err::Ok);
        } else {
            std::size_t prefix = 0;
            ASSERT_EQ(store.ZopenSection(code, 0, false, 0, false, false, &prefix, false), err::Ok);
            std::string edited = openTextOf(store, code);
            // The same three changes made on a copy of the open text. There is no search check
            // here, so the fixture has to contain all three strings; replace would throw
            // otherwise.
            edited.replace(edited.find("Cast-in-Place Concrete"), 22, "Precast Concrete Units");
            edited.replace(edited.find("Section 03 30 00"), 16, "Section 03 41 00");
            edited.replace(edited.find("2006-10-15"), 10, "2025-05-01");
            ASSERT_EQ(store.zcloseSection(code, edited, fresh, false), err::Ok);
        }
        const SectionEntry& e = store.getSectionRecord(fresh).entry;
        EXPECT_EQ(fieldText(e.number), c.number);
        EXPECT_EQ(title(e), c.title);
        EXPECT_EQ(fieldText(e.approvalDate), c.date);
        // Looks at the two language bits alone: 0x40 stands for English and 0x80 for French in the
        // table, and other bits of the byte are left out.
        EXPECT_EQ(e.languageBits & 0xC0, c.languageBits);
        ASSERT_EQ(store.closeProject(slot, true), err::Ok);
    }
}

// A text written in the ANSI character set is stored in OEM, its format line as it is.
TEST_F(EditRoundTrip, ACharacterModeStoresTheTextInOem)
{
    const int slot = newProject("ansi.spp");
    const codenum code = add(slot, "012345", text("x"));
    SectionRecord& r = store.getSectionRecord(code);
    // Sets the high bit together with the lowest one. After the store the high bit is gone from
    // both bytes and the lowest is still there, so the conversion must clear its own mark and
    // nothing else.
    r.entry.attributeSet = 0x81;
    r.entry.attributeValues = 0x81;
    // The literal is split after the first byte because B is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    const std::string ansi = "\x01" "B\xe9ton coul\xe9\r\n";
    ASSERT_EQ(RixPIOCore::of(store).writeSectionText(code, {}, ansi, "ansi.mas", false, nullptr, 2), err::Ok);
    // The accented letter changes from E9 in the ANSI set to 82 in the OEM set, while the leading
    // byte and the plain letters stay the same.
    EXPECT_EQ(storedText(code), "\x01" "B\x82ton coul\x82\r\n");
    EXPECT_EQ(store.getSectionRecord(code).entry.attributeSet, 0x01);
    EXPECT_EQ(store.getSectionRecord(code).entry.attributeValues, 0x01);
}

} // namespace
} // namespace tamrin::testing
