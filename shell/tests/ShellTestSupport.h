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
#include "store/project/ProjectSlot.h"
#include "store/project/SectionEntryText.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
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

// A small structured master section: a standard cited twice, a section
// reference, a private sub-paragraph and a public paragraph.
inline const char* const kStructuredMaster =
    "<!doctype rix>\n<sect ID=\"S033000\"><header><no>03&nbsp;30&nbsp;00</no><title><eng>Cast Concrete</eng>"
    "<fr>Beton coule</fr></title></header>\n<aprvldt>2009-03-15</aprvldt>\n<sectcon>\n<general>\n"
    "<para><title><eng>Scope</eng></title><text><eng>Comply with <standref idref=\"CSA\">CSA A23.1</standref> "
    "and see <sectref RID=\"S012345\">01 23 45</sectref>.</eng></text>\n"
    "<SubPara privpub=\"private\"><text><eng>Private sub-paragraph.</eng></text></SubPara></para>\n"
    "<para privpub=\"public\"><title><eng>Public Only</eng></title><text><eng>Public paragraph.</eng></text></para>\n"
    "</general>\n<products><para><title><eng>Materials</eng></title><text><eng>Per <standref idref=\"CSA\">"
    "CSA A23.1</standref>.</eng></text></para></products>\n</sectcon>\n</sect>\n";

// Adds a structured section (source kind 1 from a master file, 6 as New
// Section makes it) to a project file written before; its codenum.
inline codenum addStructuredSection(const std::string& file, const std::string& number, const std::string& sgml,
                                    int sourceType = 1)
{
    RixPIO store;
    int slot = 0;
    codenum code = kNoSection;
    EXPECT_EQ(store.openProject(file, ProjectSlot::kWriteDenyOthers, slot), err::Ok);
    EXPECT_EQ(store.loadProject(slot), err::Ok);
    SectionEntry e;
    e.sourceType = sourceType;
    e.level = 4;
    setShortNumber(e, number);
    setTitle(e, "Structured " + number);
    setLanguage(e, 0);
    EXPECT_EQ(store.addSectionBuffer(slot, e, number + ".sgm", code, sgml, false, nullptr, 0), err::Ok);
    store.slot(slot).headerChanged = 1;
    EXPECT_EQ(store.closeProject(slot), err::Ok);
    return code;
}

// A stand-in for the editor program that ends at once, in folder/bin; the
// folder to give the application as its editor folder.
inline std::string stubEditorProgram(const std::string& folder)
{
    const std::string bin = folder + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/rixedit") << "#!/bin/sh\nexit 0\n";
    ::chmod((bin + "/rixedit").c_str(), 0700);
    return bin;
}

// Runs open, which shows a modal dialog; handle gets it when it is of the
// given class (any other is closed). True when it was seen.
template <class Dialog>
bool withModalDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& handle)
{
    bool seen = false;
    // Owned here, so that a timer left over from a run that opened no dialog
    // never fires into a later one.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            seen = true;
            handle(*d);
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            other->close();
        }
    });
    timer.start(0);
    open();
    return seen;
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
