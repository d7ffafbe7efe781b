#pragma once
// The project-wide rewrites of one project window: the find dialog and run
// (report in the window's viewer, log in the message window) and the title
// dialog and rewrite, handed to its section list. It lives as a child of the
// window and goes with it.
#include "projectview/operations/FindTextRun.h"
#include "projectview/operations/UppercaseTitles.h"
#include "projectview/rewrites/TitleUppercase.h"
#include "projectview/ui/SectionRewriting.h"

#include <QObject>

namespace tamrin {

class ChkPoint;
class EntryFilePrompts;
class MessageWindow;
class ProjectChildWindow;
class RixPIO;
class SYSIO;

class ProjectRewrites : public QObject, public FindTextWork, public SectionRewriting {
    Q_OBJECT
public:
    // prompts: the program's file prompts (the text-file conversion asks for its file).
    ProjectRewrites(ProjectChildWindow& window, RixPIO& store, SYSIO& settings, ChkPoint& checkpoints,
                    MessageWindow* messages, EntryFilePrompts* prompts);
    ~ProjectRewrites() override;

    bool runDialog(const FindTextSettings& prepared, bool replace, bool chooseScope, FindTextSettings& chosen) override;
    int findTextInProject(int slot, const CodenumArray& sections, int count, const FindTextSettings& settings,
                          int language, bool structured) override;

    void uppercaseSectionTitles(codenum code) override;
    void renumberSection(codenum code) override;
    void renumberProject(int slot) override;
    void convertNumbersInFile() override;

    // The cross-reference database; empty: the program's own.
    std::string databasePath;

private:
    ProjectChildWindow& window_;
    RixPIO& store_;
    SYSIO& settings_;
    ChkPoint& checkpoints_;
    MessageWindow* messages_;
    EntryFilePrompts* prompts_;
    StoreTitleWork titles_;
};

} // namespace tamrin
