#pragma once
// Shared by the tests of adding sections: a project on disk in the store
// fixture, fakes of the dialogs and of the editing bridge, and the section
// files the tests add.
#include "projectview/adding/SectionAdding.h"
#include "store/project/RixPIO.h"
#include "store/testing/RecordingViewRefresher.h"
#include "store/tests/StoreFixture.h"

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <utime.h>
#include <vector>

namespace tamrin::testing {

// Each dialog answers from its queue: a function that fills the record and
// says OK (true) or Cancel (false); an empty queue cancels.
class FakeEntryDialogs final : public SectionEntryDialogs {
public:
    std::deque<std::function<bool(ExternalSectionSpec&)>> newSection, addExternal, editExternal;
    std::deque<std::function<bool(ProjectLinkSpec&)>> link;

    bool runNewSection(ExternalSectionSpec& s) override { return next(newSection, s); }
    bool runAddExternalSection(ExternalSectionSpec& s) override { return next(addExternal, s); }
    bool runEditExternalSection(ExternalSectionSpec& s, const SectionEntry&) override { return next(editExternal, s); }
    bool runLinkToProject(ProjectLinkSpec& s) override { return next(link, s); }

private:
    template <class Q, class S>
    static bool next(Q& q, S& s)
    {
        if (q.empty())
            return false;
        auto f = std::move(q.front());
        q.pop_front();
        return f(s);
    }
};

class FakeEditLauncher final : public SectionEditLauncher {
public:
    struct Call {
        codenum code;
        int runMode, language;
    };
    std::vector<Call> calls;
    int editSection(codenum code, int runMode, int language) override
    {
        calls.push_back({code, runMode, language});
        return 0;
    }
};

inline std::string sourceFile(const std::string& relative)
{
    return std::string(TAMRIN_SOURCE_DIR) + "/" + relative;
}

inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a source file to path and gives it a fixed modification time.
inline std::string copyWithTime(const std::string& from, const std::string& to, std::time_t when)
{
    std::ofstream(to, std::ios::binary) << readAll(from);
    const utimbuf times{when, when};
    ::utime(to.c_str(), &times);
    return to;
}

class AddingFixture : public StoreFixture {
protected:
    // A new project file on disk that auto-saves.
    int newProject(const std::string& name = "job.spp")
    {
        int s = 0;
        EXPECT_EQ(store.createProject(3, s, 0, 1, false, path(name), true), err::Ok);
        store.slot(s).autoSave = 1;
        return s;
    }
    SectionAdding adding(int s) { return SectionAdding(store, s, &dialogs, &views, &editor); }
    codenum lastCode(int s) { return store.lastSectionCode(s); }
    // Writes bytes to name in the fixture's folder and returns its path.
    std::string folder(const std::string& name, const std::string& bytes)
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    const SectionEntry& entryOf(codenum code) { return store.getSectionRecord(code).entry; }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> out;
        for (const auto& m : capture.notifier.shown)
            out.push_back(m.text);
        return out;
    }

    FakeEntryDialogs dialogs;
    FakeEditLauncher editor;
    fakes::RecordingViewRefresher views;
};

} // namespace tamrin::testing
