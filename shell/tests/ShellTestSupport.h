#pragma once
// What the shell's tests share: one QApplication, a private profile, data
// and documents folder per test, captured message boxes, file prompts that
// answer from a queue, and project files written by the store.
#include "platform/AppSingletons.h"
#include "platform/testing/CapturingServices.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TempProfileEnv.h"
#include "shell/application/CTamrinApp.h"
#include "shell/application/FilePrompts.h"
#include "store/undo/ChkPoint.h"
#include "store/file/ProjectHeader.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tamrin::testing {

inline QApplication& qtApp()
{
    // Never destroyed: windows of several tests share it.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class QueuedPrompts final : public FilePrompts {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> multiple;
    std::vector<std::string> filters;
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string& filter) override
    {
        return next(filter);
    }
    std::vector<std::string> openFiles(const std::string&, const std::string&, const std::string& filter) override
    {
        filters.push_back(filter);
        return multiple;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string& filter) override
    {
        return next(filter);
    }

private:
    std::optional<std::string> next(const std::string& filter)
    {
        filters.push_back(filter);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct ProjectSpec {
    int sections = 3;
    int kind = 3;
    bool readOnly = false;
    int fontSize = 0; // 0 keeps the default
    std::string body = "\x01Line of section\r\n";
};

// Writes a project file through a store of its own.
inline void writeProject(const std::string& file, const ProjectSpec& spec = {})
{
    RixPIO store;
    ChkPoint chk(store);
    ScopedAppSingleton<ChkPoint> installed(&chk);
    int slot = 0;
    ASSERT_EQ(store.createProject(spec.kind, slot, 0, 1, false, file, true), err::Ok);
    for (int i = 0; i < spec.sections; ++i) {
        SectionEntry e;
        e.sourceType = 0;
        e.level = 4;
        const std::string number = "0" + std::to_string(1 + i % 9) + std::to_string(1000 + i);
        setShortNumber(e, number.substr(0, 6));
        setTitle(e, "Section " + std::to_string(i));
        setLanguage(e, 0);
        codenum code = kNoSection;
        ASSERT_EQ(store.addSectionBuffer(slot, e, "s.mas", code, spec.body, false, nullptr, 0), err::Ok);
    }
    if (spec.readOnly) {
        // A file marked read-only is written only when forced.
        store.slot(slot).header->readOnly = 1;
        store.slot(slot).forcedWrite = 1;
    }
    if (spec.fontSize)
        store.slot(slot).header->format.fontSize = static_cast<std::uint8_t>(spec.fontSize);
    store.slot(slot).headerChanged = 1;
    ASSERT_EQ(store.closeProject(slot), err::Ok);
}

// A test of the running application: its own folders and profile, message
// boxes captured, prompts from a queue.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
        : dataHome("XDG_DATA_HOME", folder.path().c_str()), docs("XDG_DOCUMENTS_DIR", (folder.path() + "/docs").c_str())
    {
        qtApp();
    }

    AppOptions options(std::vector<std::string> parameters = {})
    {
        AppOptions o;
        o.parameters = std::move(parameters);
        o.prompts = &prompts;
        o.installServices = false;
        return o;
    }

    fakes::TempProfileEnv profileEnv;
    TempFolder folder{"tamrin-shell"};
    fakes::ScopedEnv dataHome;
    fakes::ScopedEnv docs;
    fakes::ScopedCapture capture;
    QueuedPrompts prompts;
};

} // namespace tamrin::testing
