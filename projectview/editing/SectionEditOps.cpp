/*
 * Takes the project view's edit, open and print commands from the selected row to a running
 * editor. A handler picks the run mode and language, and for printing leaves an EditRequest with
 * the store under the section's code. editSection then turns away sections that cannot be edited
 * and may swap a master section for a filtered copy. startSectionEdit writes the data and index
 * files, has the host open a session and frees the request. Sections marked open, external
 * sections and divisions branch off earlier.
 */
#include "projectview/editing/SectionEditOps.h"

#include "platform/AppSingletons.h"
#include "platform/CommandIds.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/editing/EditIndexFile.h"
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditStrings.h"
#include "projectview/editing/EditingHost.h"
#include "projectview/list/PFileViewers.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/EntryAttributes.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/project/EditRequest.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <unistd.h>

#include <filesystem>

namespace tamrin {

namespace {

constexpr int kOpenIcon = 2;
constexpr int kSavedIcon = 3;

// Either icon makes editSection refuse a second start and sends onSectionEdit down its closing
// branch.
bool openIcon(int icon) { return icon == kOpenIcon || icon == kSavedIcon; }

// Creates the request on first use, since a plain edit arrives without one. The reference is good
// until the store frees or replaces the request.
EditRequest& requestOf(RixPIO& store, codenum code)
{
    if (!store.editRequest(code))
        store.setEditRequest(code, std::make_shared<EditRequest>());
    return *store.editRequest(code);
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }
std::string baseNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

SectionEditOps::SectionEditOps(RixPIO& store, SYSIO& settings, ChkPoint& checkpoints, PFileViewers& model,
                               EditSessions& sessions, EditingHost& host)
    : store_(store), settings_(settings), checkpoints_(checkpoints), model_(model), sessions_(sessions), host_(host)
{
}

// One flag for the whole process, shared by all objects of this class; it is returned by reference
// so that the print handlers can clear it.
bool& SectionEditOps::firstPrint()
{
    static bool first = true;
    return first;
}

void SectionEditOps::reportWarning(const std::string& text) const { notifier().show(Severity::Warning, text); }

void SectionEditOps::refreshList() { model_.refreshViews(false, 0); }

// Compares the low 12 bits, leaving out the slot bits of both codes. A section without a row gives
// 0, which openIcon takes as not open.
int SectionEditOps::rowIcon(codenum code) const
{
    for (int row = 0; row < model_.rowCount(); ++row) {
        const codenum at = model_.codenumAt(row);
        if (!isNoSection(at) && (at & 0x0FFF) == (code & 0x0FFF))
            return model_.data(model_.index(row, 0), PFileViewers::IconRole).toInt();
    }
    return 0;
}

bool SectionEditOps::projectFrench(codenum code) const { return store_.slot(codeSlot(code)).header->language != 0; }

// The width setting counts only when expanded numbers are on: off gives 1, on gives 2, and on with
// width adjustment gives 3.
int SectionEditOps::numberFormat() const
{
    const auto& s = settings_.settings;
    if (!s.HeaderSectionNumberFormatExpanded)
        return 1;
    return s.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

EditorKind SectionEditOps::settingsEditorKind() const
{
    const int kind = settings_.settings.DefaultProjectEditor;
    // The range is checked before the cast, so a stray setting becomes None and an ordinary
    // section then fails with UnknownEditorKind.
    return kind >= 0 && kind <= 3 ? static_cast<EditorKind>(kind) : EditorKind::None;
}

// Writes the section into the temporary folder under a fresh name. dataPath is set on success
// only, and the temporary file is removed on failure.
StoreError SectionEditOps::exportForItsApplication(codenum code, std::string& dataPath)
{
    const TempFile temp = createTempFile("PXR", "");
    if (temp.path.empty())
        return err::NoTempName;
    ::close(temp.fd);
    const std::string folder = folderOf(temp.path);
    std::string name = baseNameOf(temp.path);
    StoreError rc = store_.exportSection(code, name, folder, nullptr, false, 0, false, nullptr);
    if (rc == err::FileMissing) {
        // The empty file that reserved the name can itself stand in the way of the export, so it
        // is removed and the export tried once more.
        removeFile(temp.path);
        name = baseNameOf(temp.path);
        rc = store_.exportSection(code, name, folder, nullptr, false, 0, false, nullptr);
    }
    if (rc != err::Ok) {
        const std::string what = rc == err::FileMissing ? std::string("File already exists") : std::to_string(rc);
        reportWarning(formatMessage(editString(editstr::ExportFailed), {what, folder}));
        removeFile(temp.path);
        return rc;
    }
    dataPath = name;
    return err::Ok;
}

// language is 0 for English, 1 for French and 2 for the project's own. The result is 1 not just
// for a started editor but also when the section is already open or the filtered copy did not come
// about; 0 means refused or failed.
int SectionEditOps::editSection(codenum code, RunMode runMode, int language)
{
    // Asks the list alone, so it can run before the code is known to be valid; the store is
    // touched after the check below.
    if (openIcon(rowIcon(code))) {
        statusSink().showText(editString(editstr::AlreadyOpen));
        if (store_.isValidCode(code))
            store_.freeEditRequest(code);
        return 1;
    }
    if (!store_.isValidCode(code))
        return 0;
    const SectionEntry entry = store_.getSectionRecord(code).entry;
    // Temporary contents are let through even when retired.
    if (store_.isRetired(code) && entry.level != sectionattr::kLevelTempContents) {
        statusSink().showText(editString(editstr::Retired));
        store_.freeEditRequest(code);
        return 0;
    }
    if (entry.level == sectionattr::kLevelExternal && !externalSectionEditable(entry)) {
        statusSink().showText(editString(editstr::ExternalNotEditable));
        store_.freeEditRequest(code);
        return 0;
    }
    const bool french = language == 1 || (language == 2 && projectFrench(code));
    if (entry.isMasterDerived()) {
        if (store_.slot(codeSlot(code)).header->kind == ProjectHeader::kInstallerPackage) {
            reportWarning(editString(editstr::InstallerStructured));
            store_.freeEditRequest(code);
            return 0;
        }
        // The single-section print handlers set noFilter on master sections, so those are printed
        // whole and without the filter prompt.
        const EditRequest* request = store_.editRequest(code);
        if (!request || !request->noFilter) {
            // spawnFilteredSection replaces code by that of the copy, so the code the request was
            // filed under is kept apart.
            const codenum asked = code;
            if (!spawnFilteredSection(code, french)) {
                store_.freeEditRequest(asked);
                return 1;
            }
            refreshList();
        }
    }
    // Raised before the index file is named, because the counter goes into the making of that
    // name.
    if (runMode == RunMode::ExecFile)
        ++execFileCounter_;
    // Without a document the project counts as tracking changes, so repagination is not
    // suppressed.
    const bool tracksChanges = !document_ || document_->trackChanges != 0;
    if (startSectionEdit(code, runMode, french, tracksChanges, execFileCounter_) != err::Ok)
        return 0;
    // The store now holds the section open: the refreshed row shows the open icon.
    if (runMode == RunMode::Editor || runMode == RunMode::ExecFile)
        refreshList();
    return 1;
}

// Works in stages: data file, index file, options, session. A failure is carried along in rc
// instead of returning at once, so the clean-up of the print series and of the request at the end
// runs in either case.
StoreError SectionEditOps::startSectionEdit(codenum code, RunMode runMode, bool french, bool projectTracksChanges,
                                            int execFileCounter)
{
    // A copy, not a reference: the kind is asked for again at the end, after the store has opened
    // or discarded the section.
    const SectionEntry entry = store_.getSectionRecord(code).entry;
    const bool frenchInterface = interfaceLanguage() == French;
    EditorKind kind = settingsEditorKind();
    std::string dataPath;
    std::int64_t bufferLength = 0;
    StoreError rc = err::Ok;

    if (entry.kind == kSeriesEntryKind || runMode == RunMode::ExportWp) {
        // The print series hands over the file it wrote.
        const EditRequest* request = store_.editRequest(code);
        // An absent request and an empty path end alike, as a missing file.
        dataPath = request ? request->seriesPath : std::string();
        if (dataPath.empty())
            rc = err::FileMissingForRead;
    } else if (entry.sourceType == kOutsideDocumentSource) {
        // Such a section goes to its own application, whatever editor the settings name.
        kind = EditorKind::PrintApp;
        rc = exportForItsApplication(code, dataPath);
    } else if (kind == EditorKind::Program || kind == EditorKind::Library) {
        rc = store_.createSectionEditFile(code, dataPath, french ? 1 : 0, numberFormat());
    } else if (kind == EditorKind::WordProcessor) {
        rc = store_.ZopenSection(code, french ? 1 : 0, false, 0, false, true, nullptr, false);
        // The session finds the open text by the section's code; no address is written.
        dataPath = "0";
        // Items count from 1 and the array from 0, hence the subtraction.
        if (rc == err::Ok && !isNoSection(code))
            bufferLength = store_.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)].length;
    } else {
        rc = editerr::UnknownEditorKind;
    }

    EditSession* session = nullptr;
    std::string indexPath;
    if (rc != err::Ok) {
        reportWarning("RixPView: Unable to create temporary data file for editing, rc=" + std::to_string(rc) + ".");
        // A section already open belongs to the edit under way: giving it up
        // here would throw that edit away.
        // Cleanup after the failure told above; a damaged working file is told there.
        if (rc != editerr::UnknownEditorKind && rc != err::SectionOpen && entry.sourceType != kOutsideDocumentSource)
            (void)store_.discardSection(code);
    } else {
        const std::string line = formatEditIndexLine(code, kind, runMode, french, bufferLength, dataPath);
        const EditIndexFileResult written =
            writeEditIndexFile(editIndexFileName(kind, runMode, frenchInterface, execFileCounter), line);
        if (written.path.empty()) {
            // The system's message is cut to 1024 bytes to keep the warning box within bounds.
            reportWarning("RixPView: Unable to create temporary index file for editing, msg='" +
                          written.message.substr(0, 1024) + "', rc=" + std::to_string(written.error) + ".");
            rc = editerr::IndexFileFailed;
            // Nothing will take this edit back: give the working data up now
            // (the failure is told above; a damaged working file is told there).
            if (entry.sourceType != kOutsideDocumentSource)
                (void)store_.discardSection(code);
        } else {
            indexPath = written.path;
        }
    }

    if (rc == err::Ok) {
        const auto& s = settings_.settings;
        // The options must be on the request before openEditSession, which starts the editor
        // before it returns. requestOf adds to the request a print handler made, so its page range
        // survives.
        if (!projectTracksChanges)
            requestOf(store_, code).suppressRepaginate = 1;
        if (s.SuppressAutoFormatOnOpenAndPrint)
            requestOf(store_, code).suppressReformat = 1;
        // Aligning part names has no setting of its own and is off.
        if (s.DefaultPrintAlignCSCArticleTitles) {
            EditRequest& r = requestOf(store_, code);
            r.alignPartNames = 0;
            r.alignArticleTitles = 1;
        }
        session = host_.openEditSession(indexPath);
        if (session) {
            // From here onSectionEdit can find the session by its section and close it.
            if (!isNoSection(code))
                sessions_.add(code, session);
            session->setTitle(store_.getSectionNumberText(code) + std::string(kSessionTitleJoin) +
                              store_.projectPath(codeSlot(code)));
        } else {
            // No session will ever read or delete the index file, nor take the edit back.
            removeEditIndexFile(indexPath);
            // Cleanup of an edit that never started; a damaged working file is told there.
            if (entry.sourceType != kOutsideDocumentSource && store_.isSectionOpen(code))
                (void)store_.discardSection(code);
            // A session that could not be made is reported with the same code as an index file
            // that could not be written.
            rc = editerr::IndexFileFailed;
        }
    }

    if (entry.kind == kSeriesEntryKind) {
        if (EditRequest* request = store_.editRequest(code))
            request->seriesPath.clear();
        // The temporary section the series added goes again.
        checkpoints_.doUndoLast(codeSlot(code), &model_);
    }
    // Tested again because the undo above may have taken the section away, and its request with
    // it.
    if (store_.isValidCode(code))
        store_.freeEditRequest(code);
    // A session of one command is not ended here: its editor works after the
    // open has returned, and ends the session when it has reported.
    return rc;
}

// Asks which part of a master section to edit and makes a filtered copy of it. A result of 1 means
// go on with code, which is changed only once the copy exists; 0 means stop.
int SectionEditOps::spawnFilteredSection(codenum& code, bool french)
{
    if (store_.verifySectionText(code, french ? 1 : 0) != err::Ok)
        return 0;
    const std::optional<int> choice =
        host_.askSectionFilter(store_.getSectionNumberText(code), settings_.settings.DefaultFiltertoPrivatePublic);
    if (!choice)
        return 0;
    // The prompt's answers are turned into the store's filter flags: 1 (private) gives 4, 2
    // (public) gives 2, and 0 (both) gives 0, for which a copy is still made.
    const int filter = *choice == 1 ? 4 : *choice == 2 ? 2 : 0;
    const EditorKind kind = settingsEditorKind();
    // The word processor goes on with the section itself, so code stays as it is.
    if (kind == EditorKind::WordProcessor)
        return 1;
    if (kind != EditorKind::Program && kind != EditorKind::Library)
        return 0;

    const int slot = codeSlot(code);
    DuplicateRequest request;
    request.source = code;
    request.numberFormat = numberFormat();
    request.filterFlags = filter;
    request.language = french ? 1 : 0;
    // The copy is a checkpointed command of its own, so undo takes it away again.
    const int position = checkpoints_.beginCheckpoint(slot, cmd::FilterMaster, 1);
    const StoreError rc = underCommandLock(slot, cmd::FilterMaster, CommandLockKind::Sections,
                                           [&] { return store_.duplicateSection(request); });
    // The checkpoint is closed after a failure too, with 0 as its outcome; a negative position
    // means that none was begun.
    if (position >= 0)
        checkpoints_.commitCheckpoint(slot, position, rc == err::Ok ? 1 : 0);
    if (rc == err::TooManyGroups)
        reportWarning(editString(editstr::ProjectFull));
    else if (rc == err::LockNotHeld)
        reportWarning(commandRefusedText("copy the section for filtering"));
    if (rc != err::Ok)
        return 0;
    // A failed auto-save is told but does not stop the edit, because the copy is already in the
    // project.
    if (store_.autoSaves(slot)) {
        if (const StoreError e = store_.autoSaveSection(request.newCode, kNoSection))
            reportWarning("RixPView: Error auto-saving 'the spawned section', rc=" + std::to_string(e) + ".");
    }
    code = request.newCode;
    return 1;
}

EditTarget SectionEditOps::currentTarget(bool multipleSelected) const
{
    return editTargetOf(store_, model_.current(), multipleSelected);
}

// Returns whether the command belongs here, not whether it succeeded. Numbers not listed are
// offered to editorFunctionMode, which supplies the run mode.
bool SectionEditOps::runCommand(int commandId)
{
    RunMode mode{};
    switch (commandId) {
    case cmdid::SectionEdit: onSectionEdit(); return true;
    case cmdid::SectionOpen: onSectionOpen(); return true;
    case cmdid::PrintSections: onPrintSections(); return true;
    case cmdid::PrintCurrentSection: onPrintCurrentSection(); return true;
    case cmdid::PrintCurrentSectionOptions: onPrintCurrentSectionOptions(); return true;
    default:
        if (!editorFunctionMode(commandId, mode))
            return false;
        onEditorFunction(mode);
        return true;
    }
}

// Works as a switch: a section with a running session is closed through the main frame, and one
// that is not open is edited in the project's language.
void SectionEditOps::onSectionEdit()
{
    const codenum code = model_.current().code;
    if (isNoSection(code) || !store_.isValidCode(code))
        return;
    if (openIcon(rowIcon(code))) {
        if (sessions_.find(code)) {
            host_.endEditSession(code);
            return;
        }
        // Marked open with no session behind it: clear the mark.
        statusSink().showText(editString(editstr::OpenMarkReset));
        const StoreError rc = store_.changeSectionProperties(code, cmd::ResetSectLevel, [&] {
            SectionRecord& record = store_.getSectionRecord(code);
            // The level is written only when it differs, so clearing a stale mark does not flag an
            // unchanged section as changed.
            if (record.entry.level != sectionattr::kLevelEdited) {
                store_.trace(codeSlot(code), RixPIO::kTraceSection, "setSectionLevel");
                record.entry.level = sectionattr::kLevelEdited;
                store_.markSectionChanged(code);
            }
        });
        if (rc == err::LockNotHeld)
            reportWarning(commandRefusedText("clear the section's open mark"));
        // The mark may have no open text behind it; either way none is left.
        (void)store_.resetSection(code);
        refreshList();
        return;
    }
    // Caught before editSection, which would otherwise apply its own test for external sections.
    if (store_.getSectionRecord(code).entry.level == sectionattr::kLevelExternal) {
        host_.editExternalSection(code);
        return;
    }
    editSection(code, RunMode::Editor, projectFrench(code) ? 1 : 0);
}

void SectionEditOps::onSectionOpen()
{
    const codenum code = model_.current().code;
    if (isNoSection(code) || !store_.isValidCode(code))
        return;
    // Opens the section in the other language than the project's: a French project passes 0 and an
    // English one passes 1.
    editSection(code, RunMode::Editor, projectFrench(code) ? 0 : 1);
}

void SectionEditOps::onEditorFunction(RunMode mode)
{
    const codenum code = model_.current().code;
    if (!isNoSection(code) && store_.isValidCode(code))
        editSection(code, mode, 2);
}

// Prints from page 1 up to toPage. The request must be with the store before editSection runs,
// because startSectionEdit looks it up by code, adds the settings to it and frees it when done.
void SectionEditOps::printWith(codenum code, int toPage, RunMode mode)
{
    auto request = std::make_shared<EditRequest>();
    const auto& s = settings_.settings;
    request->fromPage = 1;
    request->toPage = toPage;
    // The first print of the process pauses 3 seconds, later ones 1. The flag is cleared below
    // whether or not the print started.
    request->pauseSeconds = firstPrint() ? 3 : 1;
    request->floatingFooter = s.PrintFloatingFooter;
    request->alignArticleTitles = s.DefaultPrintAlignCSCArticleTitles;
    request->noFilter = store_.getSectionRecord(code).entry.isMasterDerived() ? 1 : 0;
    store_.setEditRequest(code, request);
    editSection(code, mode, 2);
    firstPrint() = false;
}

void SectionEditOps::onPrintCurrentSection()
{
    const codenum code = model_.current().code;
    if (!isNoSection(code) && store_.isValidCode(code))
        printWith(code, 1, RunMode::Print);
}

void SectionEditOps::onPrintCurrentSectionOptions()
{
    const codenum code = model_.current().code;
    if (isNoSection(code) || !store_.isValidCode(code))
        return;
    auto request = std::make_shared<EditRequest>();
    // On cancel the request has not yet reached the store, so there is nothing to undo.
    if (!host_.askPrintOptions(code, *request))
        return;
    request->alignPartNames = 0;
    request->alignArticleTitles = settings_.settings.DefaultPrintAlignCSCArticleTitles;
    // This is just the starting value: startSectionEdit sets it to 1 when the project does not
    // track changes.
    request->suppressRepaginate = 0;
    // The user's pause can lengthen the wait but not shorten it: 2 becomes 3 on the first print,
    // while 5 stays 5.
    request->pauseSeconds = std::max(request->pauseSeconds, firstPrint() ? 3 : 1);
    request->noFilter = store_.getSectionRecord(code).entry.isMasterDerived() ? 1 : 0;
    store_.setEditRequest(code, request);
    editSection(code, RunMode::Print, 2);
    firstPrint() = false;
}

void SectionEditOps::onPrintSections()
{
    const CurrentRow& row = model_.current();
    // A division row goes to the host's range dialog even if it carries a code; a row with neither
    // does nothing.
    if (row.division >= 0 || isNoSection(row.code)) {
        if (row.division >= 0)
            host_.printDivision(model_.slot(), row.division);
        return;
    }
    if (!store_.isValidCode(row.code))
        return;
    const bool outside = store_.getSectionRecord(row.code).entry.sourceType == kOutsideDocumentSource;
    // 999 serves as an upper bound to take in the section's pages, where printing the current
    // section stops at page 1.
    printWith(row.code, 999, outside ? RunMode::PrintOle : RunMode::Print);
}

} // namespace tamrin
