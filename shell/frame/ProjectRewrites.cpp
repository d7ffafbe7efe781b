/*
 * Connects one project window's section list to the rewrites that work on its store. The
 * constructor registers this object with the list view, which calls back through the find and
 * section-rewriting interfaces. Most methods gather the store, the checkpoints and the list model,
 * pass them to a free function that does the work, and show what came back. The text-file
 * conversion stands apart: it works on a file the user picks and is given a section-title table in
 * place of the store.
 */
#include "shell/frame/ProjectRewrites.h"

#include "platform/KnownFolders.h"
#include "platform/Services.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/rewrites/FindInProject.h"
#include "projectview/rewrites/SectionRenumber.h"
#include "projectview/ui/EntryFilePrompts.h"
#include "projectview/ui/Titles2UppercaseDialog.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/FindSectionTextDialog.h"
#include "shell/frame/MessageWindow.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/viewer/RixTreeView.h"
#include "shell/viewer/SectionViewer.h"
#include "store/settings/SYSIO.h"

#include <QApplication>
#include <QTextEdit>

#include <optional>

namespace tamrin {

namespace {

// The find run's log in the message window.
class MessageWindowLog final : public FindRunLog {
public:
    explicit MessageWindowLog(MessageWindow& w) : w_(w) {}
    bool open() override { return w_.openMessageWindow(); }
    int lineCount() override { return w_.messageLineCount(); }
    void newLine() override { w_.appendMessageNewLine(); }
    void write(std::string_view text, bool bold, bool centred) override
    {
        // The font weight below applies at the caret, so the caret goes to the end first;
        // otherwise a place or selection left by the user would take the formatting.
        w_.messageCaretToEnd();
        if (centred)
            w_.messageAlignCenter();
        else
            w_.messageAlignLeft();
        if (QTextEdit* edit = w_.messageEdit())
            edit->setFontWeight(bold ? QFont::Bold : QFont::Normal);
        // An empty text appends nothing, but the alignment and weight set above still hold for
        // what follows.
        if (!text.empty())
            w_.appendMessageText(std::string(text));
    }
    void repaint() override { w_.repaintMessageWindow(); }
    void bringToFront() override { w_.activateMessageWindow(); }

private:
    MessageWindow& w_;
};

} // namespace

// The window is the QObject parent, so Qt deletes this object along with it. The title callback
// captures this object and reaches the window only when a choice is asked for.
ProjectRewrites::ProjectRewrites(ProjectChildWindow& window, RixPIO& store, SYSIO& settings, ChkPoint& checkpoints,
                                 MessageWindow* messages, EntryFilePrompts* prompts)
    : QObject(&window), window_(window), store_(store), settings_(settings), checkpoints_(checkpoints),
      messages_(messages), prompts_(prompts),
      titles_(store, &checkpoints, &window.frame().listModel(),
              [this](int& choice) { return askTitleChoice(&window_, choice); })
{
    CTamrinPView& view = window.frame().listView();
    view.setFindTextWork(this);
    view.setTitleWork(&titles_, &checkpoints);
    view.setSectionRewriting(this);
}

// The window's list goes with the window, never reaching these while it goes.
ProjectRewrites::~ProjectRewrites() = default;

bool ProjectRewrites::runDialog(const FindTextSettings& prepared, bool replace, bool chooseScope,
                                FindTextSettings& chosen)
{
    // chosen is overwritten with the stored settings even if the dialog is then cancelled, so a
    // caller must look at the return value before using it.
    chosen = settings_.findText;
    FindSectionTextDialog dialog(chosen, prepared, replace, chooseScope, &window_);
    return dialog.exec() == QDialog::Accepted;
}

int ProjectRewrites::findTextInProject(int slot, const CodenumArray& sections, int count,
                                       const FindTextSettings& settings, int language, bool structured)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The optional keeps the log alive for the whole run, because the context below holds only a
    // pointer to it. Without a message window that pointer is null.
    std::optional<MessageWindowLog> log;
    if (messages_)
        log.emplace(*messages_);
    const FindRunContext context{store_, &checkpoints_, &window_.frame().listModel(), log ? &*log : nullptr};
    // The namespace prefix is needed: the plain name would find this member function instead of
    // the free one.
    const FindRunResult r = tamrin::findTextInProject(context, slot, sections, count, settings, language, structured);
    // Override cursors form a stack, so each set needs its own restore. This one comes before the
    // report is shown.
    QApplication::restoreOverrideCursor();
    // The report needs both a result that asks for it and a viewer tree in the window; the count
    // of sections with hits is returned either way.
    if (r.showReport())
        if (RixTreeView* tree = viewerTree(window_.frame()))
            tree->showHtmlLines(r.report);
    return r.sectionsWithHits;
}

void ProjectRewrites::uppercaseSectionTitles(codenum code)
{
    (void)tamrin::uppercaseSectionTitles(store_, checkpoints_, &window_.frame().listModel(), code,
                                         [this](int& choice) { return askTitleChoice(&window_, choice); });
}

void ProjectRewrites::renumberSection(codenum code)
{
    (void)renumberSectionNumbers(store_, checkpoints_, &window_.frame().listModel(), code, databasePath);
}

void ProjectRewrites::renumberProject(int slot)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    renumberProjectToMF2004(store_, checkpoints_, &window_.frame().listModel(), slot, databasePath);
    QApplication::restoreOverrideCursor();
}

void ProjectRewrites::convertNumbersInFile()
{
    // Without prompts there is no way to name a file, so the command does nothing.
    if (!prompts_)
        return;
    const std::optional<std::string> chosen = prompts_->promptAnyFileName(documentsFolder() + "/");
    if (!chosen)
        return;
    std::string path = *chosen;
    // Trailing blanks are dropped, so "notes.txt  " becomes "notes.txt". Leading blanks stay, and
    // a name of blanks alone ends up empty.
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    // This answer only picks the format: anything but Yes means no spaces, and the conversion goes
    // ahead in both cases.
    const bool spaces = notifier().show(Severity::Question, "Want spaces in new section numbers?",
                                        Buttons::YesNo) == Answer::Yes;
    std::unique_ptr<CDAOSectionTitlesSet> table = openSectionTitlesTable(databasePath);
    // The table is only lent to the conversion; the unique_ptr holds it until this method returns.
    const FileConversion done = tamrin::convertNumbersInFile(path, spaces, table.get());
    // A non-empty problem text marks failure, and the counts are then not shown.
    if (!done.problem.empty()) {
        notifier().show(Severity::Warning, done.problem);
        return;
    }
    notifier().show(Severity::Info, "Converted " + std::to_string(done.converted) + " section numbers on " +
                                        std::to_string(done.lines) + " lines.");
}

} // namespace tamrin
