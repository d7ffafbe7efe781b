#pragma once
// A folder chooser that answers from a queue (a folder, or nothing for
// Cancel; an empty queue cancels) and records what it was asked.
#include "platform/DirSelectDialog.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tamrin::fakes {

class ScriptedFolderBrowser final : public FolderBrowser {
public:
    struct Asked { std::string prompt, start; };
    std::deque<std::optional<std::string>> answers;
    std::vector<Asked> asked;

    bool browse(QWidget*, const std::string& prompt, std::string& folder) override
    {
        asked.push_back({prompt, folder});
        if (answers.empty())
            return false;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        folder = *answer;
        return true;
    }
};

// Installs a scripted chooser for one test's lifetime.
struct ScopedFolderBrowser {
    ScriptedFolderBrowser browser;
    ScopedFolderBrowser() { setFolderBrowser(&browser); }
    ~ScopedFolderBrowser() { setFolderBrowser(nullptr); }
    ScopedFolderBrowser(const ScopedFolderBrowser&) = delete;
    ScopedFolderBrowser& operator=(const ScopedFolderBrowser&) = delete;
};

} // namespace tamrin::fakes
