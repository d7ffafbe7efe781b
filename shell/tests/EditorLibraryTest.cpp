// The editor library: the record it is given, loading it by path, the
// failures to load, freeing it after an editor closed, and the shut-down.
#include "EditorBridgeTestSupport.h"

#include "sectiontext/headers/HdrLayout.h"
#include "shell/bridge/EdiIntrf.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace tamrin::testing {
namespace {

// The record crosses into a separately built library, so a moved field must stop the build here
// and not show up as garbage at run time.
static_assert(offsetof(EdiIFace, size) == 0 && offsetof(EdiIFace, version) == 4);
static_assert(offsetof(EdiIFace, user) % alignof(void*) == 0);

// This name hides the program's class of the same name inside this namespace, which is why the
// tests write tamrin::EditorLibrary in full.
class EditorLibrary : public BridgeFixture {};

TEST_F(EditorLibrary, RecordCarriesTheSectionTheProjectAndTheSettings)
{
    const codenum code = addSection("012345", text("body", 3));
    ProjectHeader& header = *store.slot(slot).header;
    header.margins = {10, 20, 30, 40};
    header.flagsSet = 0x04;
    header.flagValues = 0x04;
    store.getSectionRecord(code).format.width = 700;
    settings.settings.EditShowIconBar = 0;

    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    // The count is 1 because the fixture's reset made the stub load afresh. Stopping here also
    // protects the next line, since without a loaded stub calls() gives -1 and last() gives null.
    ASSERT_EQ(StubLibrary::calls(), 1);
    const EdiIFace& r = *StubLibrary::last();
    EXPECT_EQ(r.size, sizeof(EdiIFace));
    EXPECT_EQ(r.version, static_cast<std::uint32_t>(EDIIFACE_VERSION));
    EXPECT_EQ(r.command, EDI_COMMAND_OPEN);
    EXPECT_EQ(r.codenum, code);
    EXPECT_EQ(r.margins[0], 10);
    // The two middle margins change places on the way into the record: {10, 20, 30, 40} arrives as
    // 10, 30, 20, 40. Four different values make a wrong order visible.
    EXPECT_EQ(r.margins[1], 30);
    EXPECT_EQ(r.margins[2], 20);
    EXPECT_EQ(r.margins[3], 40);
    EXPECT_EQ(r.pageWidth, 700);
    EXPECT_EQ(r.topLine, 1);
    EXPECT_EQ(r.showIconBar, 0);
    EXPECT_EQ(r.constantOne, 1);
    EXPECT_EQ(std::string(r.projectPath), store.projectPath(slot));
    EXPECT_EQ(std::string(r.pdfPath), store.projectPath(slot));
    const EditSession* session = registry.find(code);
    ASSERT_TRUE(session);
    EXPECT_EQ(std::string(r.dataPath), session->dataPath);
    EXPECT_EQ(std::string(r.workingPath), session->dataPath); // a copy, not an address
    // No request: nothing of one.
    EXPECT_EQ(r.suppressReformat, 0);
    EXPECT_EQ(r.alignPartNames, 0);
    EXPECT_EQ(r.alignArticleTitles, 0);
    EXPECT_EQ(r.suppressRepaginate, 0);
    EXPECT_NE(r.onClose, nullptr);
    EXPECT_NE(r.onAdvise, nullptr);
    EXPECT_NE(r.user, nullptr);
}

// Fills the record directly, without opening an editor, so the width and path rules can be tried
// one after another on the same section.
TEST_F(EditorLibrary, ProjectWidthAndPdfPathFollowTheirRules)
{
    const codenum code = addSection("012345", text("body", 3));
    EdiIFace r;
    initEdiIFace(r);
    ProjectHeader& header = *store.slot(slot).header;
    header.format.width = 800;
    header.format.flags |= FormatSettings::kOverrideWidth;
    store.getSectionRecord(code).format.width = 700;
    // Only the project overrides the width at first, so its 800 wins over the section's 700. Once
    // the section's own flag is set further down, 700 wins although the project's flag is still
    // on.
    store.getSectionRecord(code).format.flags &= static_cast<std::uint8_t>(~FormatSettings::kOverrideWidth);
    EditRequest request;
    request.writePdf = 1;
    request.setPdfName("out");
    request.suppressReformat = 1;
    request.alignArticleTitles = 1;
    // The PDF goes into the folder of this path under the request's name:
    // "/tmp/series/printall.spd" with "out" gives "/tmp/series/out.pdf".
    request.seriesPath = "/tmp/series/printall.spd";
    fillEdiIFace(r, store, settings, code, 0, &request);
    EXPECT_EQ(r.pageWidth, 800);
    EXPECT_EQ(r.command, EDI_COMMAND_OPEN);
    EXPECT_EQ(std::string(r.pdfPath), "/tmp/series/out.pdf");
    EXPECT_EQ(r.suppressReformat, 1);
    EXPECT_EQ(r.alignArticleTitles, 1);

    store.getSectionRecord(code).format.flags |= FormatSettings::kOverrideWidth;
    // The same record is filled again without a request, so the PDF path must return to the
    // project's path and not keep the one from the earlier request.
    fillEdiIFace(r, store, settings, code, 1, nullptr);
    EXPECT_EQ(r.pageWidth, 700);
    EXPECT_EQ(std::string(r.pdfPath), store.projectPath(slot));
    // With no request given, the setting alone is enough to turn the field on.
    settings.settings.SuppressRepaginateOnSave = 1;
    fillEdiIFace(r, store, settings, code, 1, nullptr);
    EXPECT_EQ(r.suppressRepaginate, 1);
}

// The standard table has spacing 3 and stops 22, 27, up to 57, and gives 0. The narrow one has
// spacing 2 and stops 5, 10, up to 40, and gives 1. The last two share indent 1 and differ only in
// the first stop, where 4 gives 1 and 10 gives 0.
TEST_F(EditorLibrary, ParagraphFormatFlagFromTheTabTable)
{
    FormatSettings standard{};
    standard.spacing = 3;
    standard.tabAttributes[0] = 17;
    for (int i = 0; i < 8; ++i)
        standard.tabStops[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(22 + 5 * i);
    FormatSettings narrow = standard;
    narrow.spacing = 2;
    for (int i = 0; i < 8; ++i)
        narrow.tabStops[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(5 + 5 * i);
    FormatSettings four = standard;
    four.indent = 1;
    four.tabStops[0] = 4;
    FormatSettings ten = four;
    ten.tabStops[0] = 10;
    EXPECT_EQ(paragraphFormatFlag(standard), 0);
    EXPECT_EQ(paragraphFormatFlag(narrow), 1);
    EXPECT_EQ(paragraphFormatFlag(four), 1);
    EXPECT_EQ(paragraphFormatFlag(ten), 0);
}

TEST_F(EditorLibrary, MissingLibraryOrEntryPointIsReportedAndNothingIsCalled)
{
    EdiIFace r;
    initEdiIFace(r);
    tamrin::EditorLibrary& library = tamrin::EditorLibrary::instance();
    library.setPath(path("nothere/libscrivo.so"));
    EXPECT_EQ(library.open(r), tamrin::EditorLibrary::Result::Missing);
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(capture.notifier.shown.size(), 1u);
    EXPECT_EQ(capture.notifier.shown[0].text, "Section editor '" + path("nothere/libscrivo.so") + "' is not available.");

    library.setPath("libscrivo.so"); // a bare name is never searched for
    EXPECT_EQ(library.open(r), tamrin::EditorLibrary::Result::Missing);

    // This file does load but lacks the entry point, so the result differs from Missing, and the
    // library must be let go again: loaded() is false afterwards.
    library.setPath(SCRIVO_NOENTRY_PATH);
    EXPECT_EQ(library.open(r), tamrin::EditorLibrary::Result::NoEntryPoint);
    EXPECT_FALSE(library.loaded());
    // Looks at the latest message only, as the bare name tried before may have added one of its
    // own.
    EXPECT_NE(capture.notifier.shown.back().text.find("has no entry point SCRIVO_Editor"), std::string::npos);
}

TEST_F(EditorLibrary, ReopenAfterAnEditorClosedFreesTheLibraryFirst)
{
    const codenum first = addSection("012345", text("one", 3));
    const codenum second = addSection("012346", text("two", 3));
    // Earlier tests in the same process may have loaded the stub already, so the checks below
    // count from here.
    const int loadsBefore = StubLibrary::loads();
    ASSERT_EQ(editing->editSection(first, RunMode::Editor, 0), 1);
    EXPECT_EQ(StubLibrary::loads(), loadsBefore + 1);
    // The close report arrives while the stub's own code is still on the call stack, so the
    // library cannot be unloaded inside it. The flag records that the unload is due, and the next
    // open carries it out.
    StubLibrary::close(); // the editor closes: the frame sets the flag and ends the session
    EXPECT_EQ(frameLog.closed, std::vector<codenum>{first});
    EXPECT_TRUE(tamrin::EditorLibrary::instance().closedFlag());
    EXPECT_EQ(sessions.count(), 0u);

    ASSERT_EQ(editing->editSection(second, RunMode::Editor, 0), 1);
    // The load count goes from one above the start to two, which shows that the second edit did
    // not reuse the copy already in memory.
    EXPECT_EQ(StubLibrary::loads(), loadsBefore + 2);
    EXPECT_FALSE(tamrin::EditorLibrary::instance().closedFlag());
    // A reused copy would report 2 here, one call for each section.
    EXPECT_EQ(StubLibrary::calls(), 1); // a fresh copy of the library
}

TEST_F(EditorLibrary, ShutDownCallsOnceWithItsCommandAndLaterCallbacksAreDropped)
{
    const codenum code = addSection("012345", text("one", 3));
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    sessions.closeAll();
    // Closing the sessions may itself have logged a close; emptying the list leaves the late
    // callback as the only thing that could fill it.
    frameLog.closed.clear();
    // A callback through the record of a session already gone is dropped.
    StubLibrary::lateClose();
    EXPECT_TRUE(frameLog.closed.empty());

    tamrin::EditorLibrary::instance().shutdown();
    EXPECT_FALSE(tamrin::EditorLibrary::instance().loaded());
    EXPECT_FALSE(tamrin::EditorLibrary::instance().acceptsCallbacks());
    // The lookup does not load the stub, so -1 proves that no reference to it is left after the
    // shut-down.
    EXPECT_EQ(StubLibrary::calls(), -1); // unloaded
}

TEST_F(EditorLibrary, ShutDownRecordIsTheCommandAlone)
{
    const codenum code = addSection("012345", text("one", 3));
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    // Keep the stub loaded past the shut-down to read what it was given.
    void* keep = ::dlopen(SCRIVO_STUB_PATH, RTLD_NOW | RTLD_NOLOAD);
    // The extra reference must be taken while the library is still loaded, since RTLD_NOLOAD would
    // find nothing after the shut-down.
    ASSERT_TRUE(keep);
    // The session is still open at this point, so the record of its edit is the last one the stub
    // was given before this call.
    tamrin::EditorLibrary::instance().shutdown();
    auto last = reinterpret_cast<const EdiIFace* (*)()>(::dlsym(keep, "scrivoStubLastRecord"));
    ASSERT_TRUE(last);
    // The edit's record held a section code, a data path and a close callback, so a field carried
    // over from it would fail one of these checks. They must come before the final dlclose, which
    // may unmap the code they call.
    EXPECT_EQ(last()->command, EDI_COMMAND_SHUTDOWN);
    EXPECT_EQ(last()->codenum, EDI_CODENUM_NONE);
    EXPECT_EQ(last()->dataPath[0], '\0');
    EXPECT_EQ(last()->onClose, nullptr);
    ::dlclose(keep);
}

} // namespace
} // namespace tamrin::testing
