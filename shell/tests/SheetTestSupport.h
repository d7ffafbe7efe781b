/*
 * Creates a fresh project in a temporary folder before each test and gives access to its records,
 * header and slot. The context bundles the store, the checkpoint store and the slot for the code
 * under test, and the recorder answers that code's requests and keeps them in order. Codenums and
 * slot are filled in by SetUp, so the accessors are of use only after it has run.
 */
#pragma once
// The property sheets' tests without windows: a project of a few sections in
// a store of its own, the checkpoint store installed, and the main window's
// messages recorded.
#include "platform/AppSingletons.h"
#include "platform/testing/TempFolder.h"
#include "shell/sheets/SheetLock.h"
#include "shell/sheets/SheetMessages.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"
#include "store/undo/ChkPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin::testing {

class RecordingSheetMessages final : public SheetMessages {
public:
    int length = 72;
    std::vector<std::string> sent; // "212", "211", "210"
    int lineLength(int) override
    {
        sent.push_back("212");
        return length;
    }
    void headerLayoutChanged(int) override { sent.push_back("211"); }
    void refreshProjectWindows() override { sent.push_back("210"); }
    void closeHeaderWindow(int) override { sent.push_back("close header window"); }
    // Looks for the whole string anywhere in the record; order and repetition have to be checked
    // on sent itself.
    bool saw(const std::string& message) const
    {
        for (const auto& m : sent)
            if (m == message)
                return true;
        return false;
    }
};

class SheetProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createProject(0, slot, 0, 1, false, folder.path() + "/p.spp", true), err::Ok);
        for (int i = 0; i < sectionCount; ++i)
            sections.push_back(addSection(i));
        // Cleared last, after the sections have been added, so that a set flag comes from the test
        // itself.
        header().headerChanged = 0;
    }
    codenum addSection(int i, int sourceType = 0)
    {
        SectionEntry e;
        e.sourceType = sourceType;
        e.level = 4;
        // For i = 0 this gives "011000" and for i = 10 "021010". The last four digits keep the
        // numbers distinct up to i = 8999.
        setShortNumber(e, "0" + std::to_string(1 + i % 9) + std::to_string(1000 + i).substr(0, 4));
        setTitle(e, "Section " + std::to_string(i));
        setLanguage(e, 0);
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "s.mas", code, "\x01Line\r\n", false, nullptr, 0), err::Ok);
        return code;
    }
    ProjectSlot& header() { return store.slot(slot); }
    ProjectHeader& head() { return *store.slot(slot).header; }
    SectionRecord& record(int i) { return store.getSectionRecord(sections[static_cast<std::size_t>(i)]); }
    SheetContext context() { return SheetContext{store, &chk, slot}; }
    // The project gets its standard layout fitted to width as its own.
    HdrLayout giveOwnLayout(int width)
    {
        // Works on a copy and installs it only after fitting. The width is narrowed to one byte,
        // so it must not exceed 255.
        HdrLayout own = effectiveProjectLayout(head());
        own.width = static_cast<std::uint8_t>(width);
        EXPECT_TRUE(own.fitToWidth());
        head().layout = own;
        head().customLayout = 1;
        return own;
    }

    int sectionCount = 3;
    TempFolder folder{"tamrin-sheets"};
    // The order matters: the checkpoint store refers to the store and the singleton to the
    // checkpoint store, and destruction runs backwards.
    RixPIO store;
    ChkPoint chk{store};
    ScopedAppSingleton<ChkPoint> installed{&chk};
    int slot = 0;
    std::vector<codenum> sections;
    RecordingSheetMessages messages;
};

} // namespace tamrin::testing
