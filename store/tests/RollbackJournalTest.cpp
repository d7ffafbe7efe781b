// The journal that makes a save all or nothing: a journal cut short or
// damaged is known as torn (its save never touched the file), and an open
// that finds one settles it before reading the project.
#include "ProjectState.h"
#include "StoreFixture.h"

#include "store/file/DiskProjectFile.h"
#include "store/file/ProjectFileAccess.h"
#include "store/file/RollbackJournal.h"

namespace tamrin::testing {
namespace {

namespace fs = std::filesystem;

void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

using Journal = StoreFixture;

TEST_F(Journal, OnlyAWholeUndamagedJournalIsPlayedBack)
{
    const std::vector<JournalRegion> regions = {{0, std::vector<std::uint8_t>(672, 0x11)},
                                                {34800, std::vector<std::uint8_t>(512, 0x22)}};
    const std::vector<std::uint8_t> whole = RollbackJournal::encode(40000, regions);
    struct Case {
        const char* what;
        std::size_t keep;   // bytes kept of the whole journal
        std::size_t flip;   // a byte inverted, or 0
        RollbackJournal::State state;
    };
    const Case cases[] = {
        {"whole", whole.size(), 0, RollbackJournal::State::Valid},
        {"empty", 0, 0, RollbackJournal::State::Torn},
        {"head cut", 20, 0, RollbackJournal::State::Torn},
        {"head only", 40, 0, RollbackJournal::State::Torn},
        {"cut in the first region", 40 + 16 + 300, 0, RollbackJournal::State::Torn},
        {"last byte missing", whole.size() - 1, 0, RollbackJournal::State::Torn},
        {"a region byte changed", whole.size(), 40 + 16 + 100, RollbackJournal::State::Torn},
        {"the old size changed", whole.size(), 17, RollbackJournal::State::Torn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.flip)
            bytes[c.flip] ^= 0xFF;
        writeBytes(path("p.spp-journal"), bytes);
        std::uint64_t oldSize = 0;
        std::vector<JournalRegion> read;
        EXPECT_EQ(RollbackJournal::read(path("p.spp-journal"), oldSize, read), c.state);
        if (c.state == RollbackJournal::State::Valid) {
            EXPECT_EQ(oldSize, 40000u);
            ASSERT_EQ(read.size(), 2u);
            EXPECT_EQ(read[1].offset, 34800u);
            EXPECT_EQ(read[1].bytes, regions[1].bytes);
        }
    }
    std::uint64_t oldSize = 0;
    std::vector<JournalRegion> read;
    EXPECT_EQ(RollbackJournal::read(path("none-journal"), oldSize, read), RollbackJournal::State::None);
}

TEST_F(Journal, AnOpenThatFindsAJournalSettlesItFirstAndSaysSo)
{
    // A saved project, then the state a save killed half-way leaves: the
    // journal holds the first group block as saved, the file holds it half
    // overwritten and has grown.
    const std::string file = path("crashed.spp");
    saveNewProject(file, 5);
    int n = 0;
    const std::string saved = contents(file);
    const std::string savedState = projectState(store, file);
    const std::vector<std::uint8_t> block(saved.begin() + 1648, saved.begin() + 1648 + GroupBlock::kSize);
    auto halfSaved = [&] {
        std::string damaged = saved;
        std::fill(damaged.begin() + 1648, damaged.begin() + 1648 + 10000, '\x5A');
        damaged += std::string(5000, '\x77');
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        writeBytes(RollbackJournal::pathFor(file), RollbackJournal::encode(saved.size(), {{1648, block}}));
    };

    // A whole journal: the block goes back and the file is cut to its saved
    // length, also when the project is opened through a link.
    halfSaved();
    const std::string link = path("link.spp");
    fs::create_symlink(file, link);
    ASSERT_EQ(store.openProject(link, openmode::Shared, n), err::Ok);
    EXPECT_EQ(capture.notifier.shown.back().text,
              "WARNING: The last save of " + link + " did not complete. The project has been put back as it was "
                                                    "saved before it.");
    ASSERT_EQ(store.loadProject(n), err::Ok);
    EXPECT_EQ(store.discardProject(n), err::Ok);
    EXPECT_EQ(contents(file), saved);
    EXPECT_FALSE(fs::exists(RollbackJournal::pathFor(file)));

    // A torn journal was being written when the save stopped: the file was
    // not yet touched, and only the journal goes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
    std::vector<std::uint8_t> torn = RollbackJournal::encode(saved.size(), {{1648, block}});
    torn.resize(torn.size() / 2);
    writeBytes(RollbackJournal::pathFor(file), torn);
    EXPECT_EQ(projectState(store, file), savedState);
    EXPECT_EQ(capture.notifier.shown.back().text,
              "WARNING: The last save of " + file + " stopped before it changed the file. The project is as it was "
                                                    "last saved.");
    EXPECT_FALSE(fs::exists(RollbackJournal::pathFor(file)));

    // A journal beside a file another window holds belongs to its save under way.
    halfSaved();
    LockedFile other;
    ASSERT_EQ(openProjectFileForWriting(file, other), err::Ok);
    EXPECT_EQ(store.openProject(file, openmode::ReadOnly, n), err::OpenFailed);
    EXPECT_EQ(RixPIOCore::of(store).lastProblem(), "is being saved in another window of Tamrin");
    EXPECT_TRUE(fs::exists(RollbackJournal::pathFor(file)));
    other.close();
    EXPECT_EQ(projectState(store, file), savedState);
}

} // namespace
} // namespace tamrin::testing
