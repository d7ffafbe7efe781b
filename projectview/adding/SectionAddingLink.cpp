// A link to another project: the entry that names its file, which the store
// opens read-only with the project.
#include "projectview/adding/SectionAdding.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/ExternalEntry.h"
#include "projectview/adding/LinkedProjectInfo.h"
#include "projectview/adding/SectionAddingMessages.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/ProjectFileAccess.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

namespace {

constexpr int kProjectFull = 213;
constexpr int kLinkLevel = 13;
constexpr std::string_view kUnableToLink =
    "RixPView::OnProjectLinkToProject - Unable to add section '%s' to the project, rc=%d.";

} // namespace

// Opens the linked project in a slot of its own, copies two header fields and closes the slot
// again. title and issue are written only when the load succeeds, so a caller that gets false
// finds them unchanged.
bool readLinkedProjectInfo(RixPIO& store, const std::string& path, std::string& title, std::string& issue)
{
    int linked = 0;
    const StoreError rc = store.openProject(path, 1, linked);
    // ReadOnly still yields an open slot, and reading the header needs no more than that.
    if (rc != err::Ok && rc != err::ReadOnly)
        return false;
    const StoreError loaded = store.loadProject(linked);
    // Errors in the section data are tolerated because only the header is read here.
    const bool ok = loaded == err::Ok || loaded == err::SectionDataErrors;
    if (ok) {
        const ProjectHeader& header = *store.slot(linked).header;
        title = std::string(fieldText(header.name));
        issue = issueOfWord(header.word484).substr(0, 15);
    }
    // A read-only probe closed with its changes dropped: cannot fail.
    if (store.isSlotInUse(linked))
        (void)store.closeProject(linked, true);
    return ok;
}

// Checks the link, builds its entry, adds it under the command lock and then saves. The early
// refusals leave the project as it was, and Ok comes back only when both the add and the save
// succeeded.
StoreError SectionAdding::addProjectLink(const ProjectLinkSpec& link)
{
    // acceptLink sets kind 0 when a relative path leads to no file, so such a link ends here.
    if (link.kind == 0) {
        notifier().show(Severity::Warning, "Project LinkType is Unknown!");
        return err::NothingToStore;
    }
    if (!store_.isSlotInUse(slot_))
        return err::BadSlot;
    // For pathKind 2 the entry keeps the relative text, while projectFile still supplies the date
    // stamp, the file name and the messages.
    const std::string stored = link.pathKind == 2 ? link.relativePath : link.projectFile;
    if (link.pathKind == 2 && !isSafeRelativePath(stored, true))
        return err::NoName;
    const std::string& own = store_.projectPath(slot_);
    // Both spellings are tested, since the relative text may resolve to this project even when
    // projectFile names another file.
    if (sameFile(link.projectFile, own) || sameFile(localProjectPath(stored, own), own)) {
        notifier().show(Severity::Warning, storeMessage(kUnableToLink, link.projectFile, err::NothingToStore) +
                                               " A project cannot link to itself.");
        return err::NothingToStore;
    }
    SectionEntry entry = makeEntry(SectionEntry::kLink, 8, kLinkLevel);
    applyLinkToEntry(entry, link);
    setDateStampFromFile(entry, link.projectFile);
    setFileNameField(entry, link.projectFile);
    codenum code = kNoSection;
    // A link keeps only the path it is opened by, never the project's bytes.
    StoreError rc = underCommandLock(slot_, cmd::AddExtSection, CommandLockKind::Sections,
                          [&] { return store_.addSection(slot_, entry, {}, code, true, stored); });
    // The save needs the code that addSection filled in, so it runs only after a successful add;
    // its failure is reported by the same warning as a failed add.
    if (rc == err::Ok)
        rc = autoSaveSection(code, "the new external project link");
    if (rc == err::Ok) {
        reportSectionCount();
        refresh();
        return rc;
    }
    if (rc == err::TooManyGroups)
        notifier().show(Severity::Warning, loadString(kProjectFull));
    notifier().show(Severity::Warning, withCause(storeMessage(kUnableToLink, link.projectFile, rc), rc));
    return rc;
}

void SectionAdding::onProjectLinkToProject()
{
    ProjectLinkSpec link;
    link.init();
    if (!dialogs_ || !dialogs_->runLinkToProject(link))
        return;
    (void)addProjectLink(link); // every failure the menu can meet is told there
}

} // namespace tamrin
