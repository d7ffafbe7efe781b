#pragma once
// The folder chooser of the export and installer commands. A DirSelectDialog
// asks the installed FolderBrowser: the shell installs one over the desktop's
// folder dialog, tests install a scripted one, and without either every
// question is answered as cancelled. Paths are UTF-8 (what Qt gives).
#include <string>

class QWidget;

namespace tamrin {

class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // Shows prompt as the title and starts at folder; on a choice folder
    // becomes the chosen folder and the answer is true.
    virtual bool browse(QWidget* owner, const std::string& prompt, std::string& folder) = 0;
};

// Process-wide access; nullptr restores the one that always cancels.
FolderBrowser& folderBrowser();
void setFolderBrowser(FolderBrowser* browser);

class DirSelectDialog {
public:
    DirSelectDialog(QWidget* owner, std::string prompt) : owner_(owner), prompt_(std::move(prompt)) {}
    // In/out folder: replaced by the chosen one, trailing blanks trimmed.
    // False (folder untouched) when the writer cancels.
    bool browse(std::string& folder) const;

private:
    QWidget* owner_;
    std::string prompt_;
};

} // namespace tamrin
