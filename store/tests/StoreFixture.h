#pragma once
// A store with its checkpoints in a temporary folder, and small builders of
// sections, for the lifecycle, section and undo tests.
#include "platform/AppSingletons.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/ScopedEnv.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tamrin::testing {

// The folder of the fixture, made before the store that may keep files in it.
inline std::string makeFixtureFolder()
{
    char templ[] = "/tmp/tamrin-store-XXXXXX";
    return ::mkdtemp(templ) ? std::string(templ) : std::string();
}

class StoreFixture : public ::testing::Test {
public:
    // Edits the store keeps go to a recovery folder under the fixture's own
    // data folder, never the user's.
    StoreFixture()
        : dir(makeFixtureFolder()), dataHome("XDG_DATA_HOME", (dir + "/data").c_str()), chk(store), installed(&chk)
    {
    }
    ~StoreFixture() override
    {
        for (int s = 1; s <= 8; ++s)
            if (store.isSlotInUse(s))
                (void)store.discardProject(s); // in use: cannot fail
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    static std::uint64_t fileSize(const std::string& p) { return std::filesystem::file_size(p); }

    static std::string contents(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static SectionEntry entry(const std::string& number, const std::string& title, int sourceType = 5, int level = 4)
    {
        SectionEntry e;
        e.sourceType = sourceType;
        e.level = level;
        setShortNumber(e, number);
        setTitle(e, title);
        setLanguage(e, 0);
        return e;
    }

    // A short line-format text of its own for a section.
    static std::string text(const std::string& seed, int lines = 3)
    {
        std::string t;
        for (int i = 0; i < lines; ++i)
            t += "\x01" + seed + " line " + std::to_string(i) + "\r\n";
        return t;
    }

    std::uint16_t add(int slot, const std::string& number, const std::string& body, int sourceType = 5)
    {
        std::uint16_t code = 0x8000;
        EXPECT_EQ(store.addSectionBuffer(slot, entry(number, "Title " + number, sourceType), "src/" + number + ".mas",
                                         code, body, false, nullptr, 0),
                  err::Ok);
        return code;
    }

    // A new project file of count sections (numbers from 100000, short texts
    // of their own), saved and closed.
    void saveNewProject(const std::string& file, int count, const std::string& seed = "saved ")
    {
        int n = 0;
        ASSERT_EQ(store.createProject(0, n, 0, 1, false, file, true), err::Ok);
        for (int i = 0; i < count; ++i)
            add(n, std::to_string(100000 + i), text(seed + std::to_string(i), 1 + i % 7));
        ASSERT_EQ(store.closeProject(n), err::Ok);
    }

    // Opens and loads a project file for writing, as the program does; 0 when that fails.
    int openForWriting(const std::string& file)
    {
        int n = 0;
        if (store.openProject(file, 3, n) != err::Ok || store.loadProject(n) != err::Ok)
            return 0;
        return n;
    }

    // A link entry in slot to the project at stored, a path relative to the project's folder.
    std::uint16_t addLink(int slot, const std::string& stored)
    {
        SectionEntry e = entry("099000", "Link");
        e.kind = SectionEntry::kLink;
        e.sourceType = 8;
        e.flags47 = SectionEntry::kKeepsDrive;
        std::uint16_t code = 0x8000;
        EXPECT_EQ(store.addSection(slot, e, {}, code, false, stored, nullptr, 0), err::Ok);
        return code;
    }

    // A new version of code with text body, the old one retired.
    std::uint16_t replace(std::uint16_t code, const std::string& body)
    {
        SectionEntry e = store.getSectionRecord(code).entry;
        if (e.sourceType == 1 || e.sourceType == 6 || e.sourceType == 9)
            e.sourceType = 0; // an edited master is no longer one
        std::uint16_t fresh = 0x8000;
        EXPECT_EQ(store.addSectionBuffer(slotOf(code), e, "edit.spd", fresh, body, false, nullptr, 0), err::Ok);
        store.linkVersion(fresh, code);
        store.setSectionRetired(code, nullptr);
        return fresh;
    }

    static int slotOf(std::uint16_t code) { return ((code >> 12) & 7) + 1; }

    std::string storedText(std::uint16_t code)
    {
        const SectionRecord& r = store.getSectionRecord(code);
        SectionTextRecord head;
        std::string name, body;
        const StoreError rc = store.readSectionTextRecord(slotOf(code), store.textRecordOffset(code), head, nullptr,
                                                          &body, nullptr);
        EXPECT_EQ(rc, err::Ok);
        (void)r;
        (void)name;
        return body;
    }

    std::string dir;
    fakes::ScopedEnv dataHome;
    fakes::ScopedCapture capture;
    RixPIO store;
    ChkPoint chk;
    ScopedAppSingleton<ChkPoint> installed;
};

} // namespace tamrin::testing
