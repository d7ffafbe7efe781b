/*
 * Puts a folder question to one process-wide browser, cancelled by default, and returns the answer
 * with trailing spaces removed.
 */
#include "platform/DirSelectDialog.h"

namespace tamrin {
namespace {

class NullFolderBrowser final : public FolderBrowser {
public:
    bool browse(QWidget*, const std::string&, std::string&) override { return false; }
};

NullFolderBrowser nullFolderBrowser;
FolderBrowser* currentFolderBrowser = &nullFolderBrowser;

} // namespace

FolderBrowser& folderBrowser() { return *currentFolderBrowser; }
// The browser is not owned and must outlive its use.
void setFolderBrowser(FolderBrowser* browser) { currentFolderBrowser = browser ? browser : &nullFolderBrowser; }

bool DirSelectDialog::browse(std::string& folder) const
{
    // Working on a copy leaves folder untouched when the answer is cancelled or only spaces.
    std::string chosen = folder;
    if (!folderBrowser().browse(owner_, prompt_, chosen) || chosen.empty())
        return false;
    while (!chosen.empty() && chosen.back() == ' ')
        chosen.pop_back();
    if (chosen.empty())
        return false;
    folder = std::move(chosen);
    return true;
}

} // namespace tamrin
