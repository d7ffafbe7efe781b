/*
 * Walks the recovery folder at start-up, turns each file into an edit with its project and
 * section, asks the user, and acts on the answer. A restore finds or opens the project's window,
 * checks that its slot can be written, stores the edit and refreshes the project's list. The kept
 * file is the only copy this code relies on, so a restore that fails at any step returns false and
 * leaves the file for the next start. Files whose project or section is unknown get a different
 * question, since they cannot be restored.
 */
#include "shell/application/RecoveryOffer.h"

#include "platform/CodePage1252.h"
#include "platform/RecoveryFolder.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/editing/RecoveredEdit.h"
#include "projectview/ui/CChildPFrm.h"
#include "shell/frame/CMainFrame.h"
#include "shell/application/CTamrinApp.h"
#include "shell/frame/ProjectChildWindow.h"
#include "store/file/ProjectHeader.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <ctime>
#include <filesystem>

namespace tamrin {
namespace {

// Only these literals are converted from UTF-8 to the ANSI text of the message boxes; section
// names and paths are joined to the result as they are.
std::string text(const char* english, const char* french)
{
    return utf8ToAnsi(interfaceLanguage() == French ? french : english);
}

std::string dateText(long long seconds)
{
    // Shown in the user's local time. With a four-digit year the result is 16 characters, well
    // within the buffer.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

// Finds the window that has the project open, or null. The names are compared first; equivalent
// then also matches another spelling of the path or a link to the same file. Its error_code form
// gives false instead of throwing when a file does not exist, so such a window is just passed
// over.
ProjectChildWindow* windowOf(CMainFrame& frame, const std::string& project)
{
    for (ProjectChildWindow* w : frame.projectWindows()) {
        std::error_code ec;
        if (w->document().pathName() == project || std::filesystem::equivalent(w->document().pathName(), project, ec))
            return w;
    }
    return nullptr;
}

// Folds two settings into one number: 1 when the expanded format is off, whatever the width
// setting says, otherwise 2, or 3 with width adjustment.
int numberFormatOf(const SYSIO& settings)
{
    const auto& s = settings.settings;
    if (!s.HeaderSectionNumberFormatExpanded)
        return 1;
    return s.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

// Restores one edit; true when it is in its project now.
bool restore(CTamrinApp& app, const RecoveredEdit& edit)
{
    CMainFrame& frame = *app.frame();
    RixPIO& store = *app.store();
    // A project that is already open keeps its window. After opening, the window is looked up
    // again, and that second look is the test of success: the result of openDocumentFile is not
    // used.
    if (!windowOf(frame, edit.project))
        app.openDocumentFile(edit.project);
    ProjectChildWindow* w = windowOf(frame, edit.project);
    if (!w) {
        notifier().show(Severity::Warning, text("The project could not be opened: the kept edit stays for the next start.\n",
                                                "Le projet n'a pas pu être ouvert : la modification gardée reste pour le prochain démarrage.\n") +
                                               edit.project);
        return false;
    }
    const int slot = w->document().slot;
    const ProjectSlot& s = store.slot(slot);
    // Checked before anything is stored. A slot opened read-only is refused outright, while the
    // read-only mark in the project's header gives way when the slot has forcedWrite set.
    if (s.openMode == ProjectSlot::kReadOnly || (s.header->readOnly != 0 && !s.forcedWrite)) {
        notifier().show(Severity::Warning, text("The project is read-only: the kept edit stays for the next start.\n",
                                                "Le projet est en lecture seule : la modification gardée reste pour le prochain démarrage.\n") +
                                               edit.project);
        return false;
    }
    codenum code = kNoSection;
    const StoreError rc = restoreRecoveredEdit(store, slot, edit, numberFormatOf(*app.settings()), code);
    // Comes before the result is examined, so the list is refreshed after a failed restore too.
    w->frame().listModel().refreshViews(false, 0);
    // Separated from the other errors because the user can understand it: the section is gone. The
    // rest are reported by number.
    if (rc == err::NothingToStore) {
        notifier().show(Severity::Warning, text("The section ", "La section ") + edit.section +
                                               text(" is no longer in the project: the kept edit stays for the next start.",
                                                    " n'est plus dans le projet : la modification gardée reste pour le prochain démarrage."));
        return false;
    }
    if (rc != err::Ok) {
        notifier().show(Severity::Warning, text("The kept edit of section ", "La modification gardée de la section ") +
                                               edit.section +
                                               text(" could not be restored (error ", " n'a pas pu être rétablie (erreur ") +
                                               std::to_string(rc) + text("); it stays for the next start.",
                                                                         ") ; elle reste pour le prochain démarrage."));
        return false;
    }
    return true;
}

} // namespace

int offerRecoveredEdits(CTamrinApp& app)
{
    // restore dereferences both pointers without a check of its own, so without a frame or a store
    // no question is asked and the files stay.
    if (!app.frame() || !app.store())
        return 0;
    int restored = 0;
    for (const RecoveredFile& file : listRecoveryFolder()) {
        const RecoveredEdit edit = recoveredEditOf(file.path, file.note, file.modified);
        // Both names are needed to find where the edit belongs; one of them alone counts as
        // unknown.
        const bool known = !edit.project.empty() && !edit.section.empty();
        std::string question;
        if (known) {
            question = text("An edit the program could not take back was kept: section ",
                            "Une modification que le programme n'a pas pu reprendre a été gardée : section ") +
                       edit.section + text(" of project ", " du projet ") + edit.project +
                       text(", last saved ", ", enregistrée le ") + dateText(edit.saved) +
                       text(".\n\nYes restores it as a new version of the section, No discards it, Cancel keeps it "
                            "for the next start.",
                            ".\n\nOui la rétablit comme nouvelle version de la section, Non l'abandonne, Annuler la "
                            "garde pour le prochain démarrage.");
        } else {
            question = text("An edit was kept whose project is not known: ",
                            "Une modification a été gardée dont le projet est inconnu : ") +
                       file.path + text(", last saved ", ", enregistrée le ") + dateText(edit.saved) +
                       text(".\n\nYes discards it, No keeps it for the next start.",
                            ".\n\nOui l'abandonne, Non la garde pour le prochain démarrage.");
        }
        // Yes has opposite meanings in the two questions: it restores a known edit but discards an
        // unknown one. The branches below must therefore test known before the answer. Cancel on a
        // known edit and No on an unknown one match no branch, which is how the file is kept.
        const Answer answer = notifier().show(Severity::Question, question, known ? Buttons::YesNoCancel : Buttons::YesNo);
        if (!known) {
            if (answer == Answer::Yes)
                removeRecoveredFile(file.path);
        } else if (answer == Answer::Yes) {
            // The file goes only after restore has returned true. Removing it earlier would lose
            // the edit when the project cannot be opened or written.
            if (restore(app, edit)) {
                removeRecoveredFile(file.path);
                ++restored;
            }
        } else if (answer == Answer::No) {
            removeRecoveredFile(file.path);
        }
    }
    return restored;
}

} // namespace tamrin
