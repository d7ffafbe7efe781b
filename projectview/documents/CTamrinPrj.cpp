/*
 * Carries a project through its life in a store slot, where slot 0 means that the document holds
 * none. Saving in place writes the slot; saving to another file writes a new one, closes it, sets
 * slot to 0 and then reopens and loads the file, so the document continues on what was written.
 * Closing runs saveModified first and discards the slot only if that allows it. The flags savedAs
 * and saveUnderWay are reset by saveModified and set deeper in the save calls, to tell it
 * afterwards what the user's answer led to.
 */
#include "projectview/documents/CTamrinPrj.h"

#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "store/project/ProjectDefaults.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace tamrin {

namespace {

constexpr const char* kTooMany = "ERROR: Too many projects open (maximum is 8).";
constexpr const char* kNewer = "ERROR:\tUnable to open this project file as it was created in a newer version of "
                               "Quillon.\n\tPlease upgrade your version of Quillon and try again.";

// The same file, also when spelt otherwise (a link, "./", a second slash).
bool sameFile(const std::string& a, const std::string& b)
{
    // Equal spellings match without touching the disk, so this holds for a missing file too.
    // Otherwise a file system error counts as a different file.
    if (a == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

CTamrinPrj::CTamrinPrj(RixPIO& store, SYSIO& settings, Profile* profile, ProjectDocumentHost& host)
    : store_(store), settings_(settings), profile_(profile), host_(host)
{
}

void CTamrinPrj::setResult(StoreError rc)
{
    lastError = rc;
    // Both fields are overwritten by each call, so failed describes just the latest store result
    // recorded here.
    failed = rc != err::Ok ? 1 : 0;
}

void CTamrinPrj::warn(const std::string& literal, StoreError rc, const std::string& file)
{
    const std::string problem = file.empty() ? std::string() : store_.problemText(rc);
    constexpr std::string_view kCodeTail = "; error=";
    // With a file and a known problem text, "...old project; error=" becomes "...old project:
    // 'a.spp' <problem> (error=-34)."; otherwise the code is simply appended, giving "...old
    // project; error=-34.". A literal without that tail also takes the simple form.
    if (problem.empty() || literal.size() < kCodeTail.size() ||
        literal.compare(literal.size() - kCodeTail.size(), kCodeTail.size(), kCodeTail) != 0) {
        notifier().show(Severity::Warning, literal + std::to_string(rc) + ".");
        return;
    }
    const std::string head = literal.substr(0, literal.size() - kCodeTail.size());
    notifier().show(Severity::Warning,
                    head + ": '" + file + "' " + problem + " (error=" + std::to_string(rc) + ").");
}

bool CTamrinPrj::onNewDocument()
{
    const SystemSettings& s = settings_.settings;
    int fresh = 0;
    setResult(store_.createProject(kind, fresh, s.DefaultNewProjectLanguage == 1 ? 1 : 0,
                                   s.DefaultNewProjectHeaderLayout, s.HeaderSectionNumberWidthAdjust != 0, {}, true));
    if (failed) {
        if (lastError == err::NoFreeSlot)
            notifier().show(Severity::Warning, kTooMany);
        else
            warn("Rix-3 Project: Unable to open a new project; error=", lastError);
        return false;
    }
    slot = fresh;
    // A defaults database that cannot be opened is told there; the project keeps the built-in ones.
    if (profile_)
        (void)applyNewProjectDefaults(store_, slot, settings_, *profile_);
    // A title set before this call is kept.
    if (title_.empty())
        title_ = settings_.uiLanguage == 1 ? "Sans titre" : "Untitled";
    return true;
}

bool CTamrinPrj::onOpenDocument(const std::string& path)
{
    int opened = 0;
    setResult(store_.openProject(path, 3, opened));
    switch (lastError) {
    case err::Ok:
        break;
    // A read-only open still delivers a slot, so it goes on to load like a normal one. The failed
    // flag it leaves is replaced by the result of loadProject.
    case err::ReadOnly:
        notifier().show(Severity::Warning, "Rix-3 Project: '" + path + "' " + store_.problemText(lastError) +
                                               "; it is opened read-only and edits will be discarded.");
        break;
    case err::NewerVersion:
        notifier().show(Severity::Error, kNewer);
        return false;
    case err::NoFreeSlot:
        notifier().show(Severity::Warning, kTooMany);
        return false;
    default:
        warn("Rix-3 Project: Unable to initialise an old project; error=", lastError, path);
        return false;
    }
    slot = opened;
    path_ = path;
    title_ = fileNameOf(path);
    setResult(store_.loadProject(slot));
    // Both results keep the project open, so damaged texts are reported for either; after any
    // other result the slot is discarded below.
    if (lastError == err::Ok || lastError == err::SectionDataErrors)
        warnOfUnreadableTexts(path);
    if (lastError == err::Ok) {
        host_.openLinkedProjects(slot);
        return true;
    }
    // The document stays open with what could be read, but its linked projects are not opened and
    // lastError keeps the code.
    if (lastError == err::SectionDataErrors) {
        notifier().show(Severity::Warning, "Rix-3 Project: Errors were detected while reading section data; the "
                                           "latest edits may be unavailable. '" +
                                               path + "' " + store_.problemText(lastError) + ".");
        return true;
    }
    warn("Rix-3 Project: Unable to load old project data; error=", lastError, path);
    // The document is dropped: its slot goes with it.
    if (store_.isSlotInUse(slot))
        (void)store_.discardProject(slot); // in use: cannot fail
    slot = 0;
    return false;
}

void CTamrinPrj::warnOfUnreadableTexts(const std::string& path)
{
    const int unreadable = store_.slot(slot).unreadableTexts;
    if (unreadable == 0)
        return;
    notifier().show(Severity::Warning,
                    "Warning: The stored text of " + std::to_string(unreadable) +
                        (unreadable == 1 ? " section" : " sections") + " of '" + path +
                        "' cannot be read: the file is damaged there. The other sections are as last saved.");
}

bool CTamrinPrj::storeAndCloseNewSlot(const std::string& path, const char* failureLiteral)
{
    int fresh = 0;
    // The kind comes from the slot's header and not from the member of the same name, which is 5
    // in a legacy document although its slot was created with 3.
    const std::int32_t kind = store_.slot(slot).header->kind;
    // Only a read-only target leads to a question. Yes repeats the call with the replace argument
    // set; any other answer leaves the ReadOnly code in rc, which is then reported as a failed
    // save.
    StoreError rc = store_.saveProjectAs(slot, path, fresh, kind);
    // A file the user made read-only is replaced only when they say so.
    if (rc == err::ReadOnly &&
        notifier().show(Severity::Question, "'" + path + "' is read-only. Replace it?", Buttons::YesNo) == Answer::Yes)
        rc = store_.saveProjectAs(slot, path, fresh, kind, true);
    setResult(rc);
    if (rc != err::Ok) {
        warn(failureLiteral, rc, path);
        return false;
    }
    // Links are opened read-only and the slot is in use: closing them cannot fail.
    (void)store_.closeLinkedProjects(fresh);
    // Set directly and not through setResult, so failed stays 0: the new file is already written
    // and the save counts as done.
    lastError = store_.closeProject(fresh);
    // Slot 0 is the sign by which onSaveDocument knows that it must reopen the file.
    slot = 0;
    return true;
}

bool CTamrinPrj::storeToNewFile(const std::string& path)
{
    if (!storeAndCloseNewSlot(path, "Rix-3 Project: Unable to save the new project; error="))
        return false;
    // Lets saveModified know that a new file was written, so that it remembers the folder.
    savedAs = 1;
    return true;
}

bool CTamrinPrj::onSaveDocument(const std::string& path)
{
    if (slot == 0)
        return false;
    // A failed save to another file leaves the project as it was, unsaved.
    if (!sameFile(path, store_.projectPath(slot)) && !storeToNewFile(path))
        return false;
    bool result = true;
    // A slot still set here means the path names the project's own file; storeToNewFile would have
    // set it to 0.
    if (slot != 0) {
        if (writable()) {
            setResult(store_.saveProject(slot));
            if (failed) {
                warn("Rix-3 Project: Unable to save an old project; error=", lastError, path);
                result = false;
            }
            // A failed save keeps the project open with its changes.
            store_.slot(slot).forcedWrite = 0;
        } else {
            // The result stays true here, so a close that asked for the save can go on.
            notifier().show(Severity::Info,
                            "Project is read-only; all changes are discarded.\nSaveAs to a new project to make changes.");
        }
        return result;
    }
    int reopened = 0;
    setResult(store_.openProject(path, 3, reopened));
    if (failed && lastError != err::ReadOnly) {
        warn("Rix-3 Project: Unable to re-open an old project after save; error=", lastError, path);
        // The file was saved before the reopening failed, so true is returned although the
        // document now has no slot.
        return result;
    }
    slot = reopened;
    setResult(store_.loadProject(slot));
    if (failed) {
        warn("Rix-3 Project: Unable to re-load an old project after save; error=", lastError, path);
        if (store_.isSlotInUse(slot))
            (void)store_.discardProject(slot); // in use: cannot fail
        slot = 0;
        return result;
    }
    host_.openLinkedProjects(slot);
    if (model_) {
        // The project may come back in another slot than the one the list model was showing, so
        // the model is moved before its views are refreshed.
        if (model_->slot() != slot)
            model_->setSlot(slot);
        model_->refreshViews(false, 0);
    }
    return result;
}

bool CTamrinPrj::doSave(const std::string& name)
{
    std::string target = name;
    if (target.empty()) {
        // An empty name means the user must choose one; the dialog starts from the current path
        // or, without one, from the title. Cancelling returns before anything in the document has
        // changed.
        const std::optional<std::string> chosen = host_.askSavePath(path_.empty() ? title_ : path_);
        if (!chosen)
            return false;
        target = *chosen;
    }
    if (!onSaveDocument(target))
        return false;
    // Path, title and the modified flag change only after a successful save, so a failed one
    // leaves the document under its old name and still modified.
    path_ = target;
    title_ = fileNameOf(target);
    modified_ = false;
    return true;
}

bool CTamrinPrj::doFileSave()
{
    // Set before any dialog, so saveModified sees that a save was chosen even if it is then
    // cancelled or fails.
    saveUnderWay = 1;
    // A file that is missing or cannot be written asks for a name first.
    if (path_.empty() || ::access(path_.c_str(), W_OK) != 0)
        return doSave({});
    return doSave(path_);
}

void CTamrinPrj::proposeSavePath()
{
    if (path_.empty())
        path_ = std::string(settings_.settings.SaveFilePath) + title_;
    // The comparison is case-sensitive: "/work/A.PRJ" becomes "/work/A", while "/work/A.prj" stays
    // whole.
    if (path_.size() >= 4 && path_.compare(path_.size() - 4, 4, ".PRJ") == 0)
        path_.resize(path_.size() - 4);
}

void CTamrinPrj::rememberSaveFolder()
{
    if (path_.empty())
        return;
    const std::string folder = std::filesystem::path(path_).parent_path().string() + "/";
    char* field = settings_.settings.SaveFilePath;
    // The strict comparison leaves room for the terminator. A folder too long for the field leaves
    // the earlier one in place instead of being cut short.
    if (folder.size() < sizeof(settings_.settings.SaveFilePath)) {
        std::memcpy(field, folder.data(), folder.size());
        field[folder.size()] = '\0';
    }
}

void CTamrinPrj::onFileSave()
{
    if (slot == 0)
        return;
    ProjectSlot& s = store_.slot(slot);
    // A project without a file of its own must be named first, so it goes through the save dialog
    // path and not straight to the store.
    if (s.neverSaved) {
        proposeSavePath();
        doFileSave();
        rememberSaveFolder();
        return;
    }
    if (writable()) {
        setResult(store_.saveProject(slot));
        if (failed)
            warn("Rix-3 Project: Unable to save an old project; error=", lastError, store_.projectPath(slot));
        else
            modified_ = false;
        // A failed save keeps the project open with its changes.
        store_.slot(slot).forcedWrite = 0;
        return;
    }
    notifier().show(Severity::Info, "Project is read-only; no changes were saved.\nSaveAs to a new project to make changes.");
}

void CTamrinPrj::onFileSaveAs()
{
    if (slot == 0)
        return;
    proposeSavePath();
    doSave({});
    rememberSaveFolder();
}

bool CTamrinPrj::writable() const
{
    // A file opened read-only (another writer has it) is never written, forced or not.
    const ProjectSlot& s = store_.slot(slot);
    // forcedWrite overrides only the header's read-only mark. The in-place saves set it back to 0,
    // whether they succeed or not, so it serves for one save.
    return s.openMode != ProjectSlot::kReadOnly && (s.header->readOnly == 0 || s.forcedWrite);
}

bool CTamrinPrj::saveEnabled() const
{
    // Only the low 16 bits of the change state count, here and in saveModified.
    return slot != 0 && (store_.projectChangeState(slot) & 0xFFFF) != 0;
}

void CTamrinPrj::closeOpenEditors()
{
    if (!model_)
        return;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const codenum code = model_->codenumAt(row);
        // Rows that stand for no section have no editor to close.
        if (!isNoSection(code))
            host_.closeEditingDocument(code);
    }
}

bool CTamrinPrj::frameworkSaveModified()
{
    // The result tells whether the caller may go on, not whether a save took place: No gives true
    // without saving, while Cancel or a failed save gives false.
    if (!modified_)
        return true;
    const bool french = settings_.uiLanguage == 1;
    const std::string prompt =
        french ? "Enregistrer les modifications de " + title_ + " ?" : "Save changes to " + title_ + "?";
    switch (notifier().show(Severity::Question, prompt, Buttons::YesNoCancel)) {
    case Answer::Yes:
        return doFileSave();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool CTamrinPrj::saveModified()
{
    // Editors are closed before the change state is read.
    closeOpenEditors();
    const int state = slot != 0 ? store_.projectChangeState(slot) & 0xFFFF : 0;
    const bool marked = state != 0 && trackChanges == 1;
    // An Untitled project has no saved file whose sections could be kept:
    // its No already said to drop them, so it is not asked a second time.
    const bool neverSaved = slot != 0 && store_.slot(slot).neverSaved;
    // The store's changes are carried over to modified_, since the prompt looks at that flag
    // alone. A document already flagged is asked about even when the store reports no change.
    if (marked)
        modified_ = true;
    // This can fill path_ for a project without a file. If no such file exists, doFileSave finds
    // it not writable and still asks for a name.
    proposeSavePath();
    savedAs = 0;
    saveUnderWay = 0;
    bool result = frameworkSaveModified();
    if (marked) {
        if (!result)
            return false;
        // Reached with saveUnderWay at 0 only when the first prompt was answered No. With state 2
        // and an existing file a second question follows: Retry shows the save prompt again, Abort
        // stops the close, and any other answer goes on without saving. With state 1 the first No
        // is final.
        if ((state == 2 || state == 3) && !saveUnderWay && !neverSaved) {
            const std::string text = loadString(114);
            switch (notifier().show(Severity::Question, text, Buttons::AbortRetryIgnore)) {
            case Answer::Retry:
                result = frameworkSaveModified();
                break;
            case Answer::Abort:
                return false;
            default:
                break;
            }
        }
    }
    if (result && savedAs)
        rememberSaveFolder();
    return result;
}

bool CTamrinPrj::onCloseDocument()
{
    if (slot != 0) {
        // Read before the discard, since the slot may be gone when the message below needs it.
        const bool old = !store_.slot(slot).neverSaved;
        // Links are opened read-only and the slot is in use: closing them cannot fail.
        (void)store_.closeLinkedProjects(slot);
        setResult(store_.discardProject(slot));
        if (failed) {
            // The pieces join as "a" + "n old" + " project", or "a project" for one never saved.
            const std::string literal = std::string("Rix-3 Project: Unable to discard and close a") +
                                        (old ? "n old" : "") + " project; error=" + std::to_string(lastError) + ".";
            if (notifier().show(Severity::Warning, literal, Buttons::OkCancel) == Answer::Cancel)
                return false;
        }
        // After a failed discard that the user accepted, the slot number is kept while the store
        // still has it in use.
        if (!store_.isSlotInUse(slot))
            slot = 0;
    }
    modified_ = false;
    return true;
}

// The order matters, because onCloseDocument discards the slot. saveModified is virtual, so a
// legacy document runs its own version here.
bool CTamrinPrj::closeDocument() { return saveModified() && onCloseDocument(); }

} // namespace tamrin
