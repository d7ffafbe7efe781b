// Taking an edit back: what the project view does with an editor's report,
// and the write-back of a one-file project to the file it was made from.
#include "platform/PathParts.h"
#include "platform/Services.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditStrings.h"
#include "projectview/editing/EditingHost.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/editing/SectionEditOps.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/ProjectFileAccess.h"
#include "store/project/RixPIO.h"
#include "store/undo/CommandLock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tamrin {

namespace {

void warn(const std::string& text) { notifier().show(Severity::Warning, text); }

// The section's width setting from before the store takes the edit back. applyEditorPageWidth
// needs it to tell a width the editor changed from one that was there already.
struct WidthBefore {
    bool overrides = false;
    int width = 0;
};

WidthBefore widthOf(RixPIO& store, codenum code)
{
    const FormatSettings& f = store.getSectionRecord(code).format;
    return {(f.flags & FormatSettings::kOverrideWidth) != 0, f.width & FormatSettings::kWidthMask};
}

// Expects a count already clamped to 0 to 254, because the cast to one byte would wrap a larger
// one: 300 would be stored as 44.
void storePageCount(RixPIO& store, codenum code, int count)
{
    const StoreError rc = underCommandLock(codeSlot(code), cmd::SetPageCount, CommandLockKind::Sections, [&] {
        // An equal count is left alone, so closing an edit that changed no page count adds no
        // change mark of its own.
        if (store.getPageCount(code) != count) {
            store.trace(codeSlot(code), RixPIO::kTraceSection, "setAttrUse");
            store.setPageCount(code, static_cast<std::uint8_t>(count));
            store.markSectionChanged(code);
        }
        return err::Ok;
    });
    // A refused lock is told here and goes no further: the caller's own result stays as it was.
    if (rc != err::Ok)
        warn(commandRefusedText("record the section's page count"));
}

void storePageWidth(RixPIO& store, codenum code, int width, const WidthBefore& before)
{
    const StoreError rc = underCommandLock(codeSlot(code), cmd::SetPageWidth, CommandLockKind::Sections, [&] {
        applyEditorPageWidth(store, code, width, before.overrides, before.width);
        return err::Ok;
    });
    if (rc != err::Ok)
        warn(commandRefusedText("record the section's page width"));
}

// The editor lets go of its working file once it reports an end; only then
// may the store delete it.
void releaseWorkingFile(EditSession* session)
{
    if (session)
        session->holdsWorkingFile = false;
}

// Hands the edit to the store, then records the editor's values on the code the store gave back,
// and last auto-saves, so that the auto-save includes those values. With keepOpen the editor works
// on and keeps its hold on the working file.
StoreError saveEdit(RixPIO& store, bool keepOpen, codenum section, EditSession* session,
                    const EditorValues& values)
{
    // Read before closeSection, because the values are later applied to fresh, which may be
    // another code than section.
    const WidthBefore before = widthOf(store, section);
    const std::string number = store.getSectionNumberText(section);
    if (!keepOpen)
        releaseWorkingFile(session);
    // The editor's character size is not handed to the store: any value there
    // makes the store re-code the text as if it were ANSI, and the working
    // file holds the OEM line text the store wrote.
    codenum fresh = kNoSection;
    // The command number tells an intermediate save from a close, while the same store call does
    // both; fresh receives the code to use from here on.
    StoreError rc = underCommandLock(codeSlot(section), keepOpen ? cmd::SaveSectEdit : cmd::CloseSectEdit,
                                     CommandLockKind::Sections,
                                     [&] { return store.closeSection(section, fresh, keepOpen, false); });
    if (rc == err::TooManyGroups) {
        warn(editString(editstr::ProjectFull));
    } else if (rc != err::Ok) {
        // On this path no values are stored and the session keeps its codes, so it still points at
        // the last version that was saved.
        warn(std::string(keepOpen ? "RixPView: Unable to save new section-changes '"
                                  : "RixPView: Unable to save new section changes '") +
             number + "', rc=" + std::to_string(rc) + "." + store.writeFailureSentence(rc));
    } else {
        // Only the end of an edit knows the pages it ended with.
        if (!keepOpen && values.pageCount > 0)
            storePageCount(store, fresh, clampPageCount(values.pageCount));
        // Unlike the page count, the width is recorded on intermediate saves as well; 0 means the
        // editor reported none.
        if (values.pageWidth > 0)
            storePageWidth(store, fresh, values.pageWidth, before);
        // latestCodenum moves with each intermediate save, while firstCodenum is filled once and
        // then keeps the section the first of them started from.
        if (keepOpen && session) {
            session->latestCodenum = fresh;
            if (isNoSection(session->firstCodenum))
                session->firstCodenum = section;
        }
        if (store.autoSaves(codeSlot(section))) {
            if (const StoreError e = store.autoSaveSection(fresh, section)) {
                warn("RixPView: Error auto-saving the section, rc=" + std::to_string(e) + "." +
                     store.writeFailureSentence(e));
                // The failed auto-save becomes the result although the edit itself is stored, so
                // editTerminate returns before it refreshes the list.
                rc = e;
            }
        }
    }
    return rc;
}

// Gives up an edit in one of two ways. With ifOpen the section may turn out not to be open, and
// the page count is ignored; without it the count is still recorded on the section itself, as no
// new version comes into being.
StoreError discardEdit(RixPIO& store, bool ifOpen, codenum section, EditSession* session, const EditorValues& values)
{
    releaseWorkingFile(session);
    const std::string number = store.getSectionNumberText(section);
    // Without ifOpen a section that is not open skips the discard and goes straight on to the page
    // count.
    if (ifOpen || store.isSectionOpen(section)) {
        const StoreError rc =
            underCommandLock(codeSlot(section), cmd::DiscSectEdit, CommandLockKind::Sections,
                             [&] { return store.discardSection(section); });
        // The section was open a moment ago by the test above, so this result is passed back
        // without a message.
        if (rc == err::SectionNotOpen && !ifOpen)
            return rc;
        if (rc != err::Ok && rc != err::SectionNotOpen) {
            warn(std::string(ifOpen ? "RixPView: Unable to discard-if-open section changes for '"
                                    : "RixPView: Unable to discard section changes for '") +
                 number + "', rc=" + std::to_string(rc) + "." + store.writeFailureSentence(rc));
            return rc;
        }
    }
    if (!ifOpen && values.pageCount > 0)
        storePageCount(store, section, clampPageCount(values.pageCount));
    // Comes after the page count, whose change mark would otherwise wait for a later save.
    if (store.autoSaves(codeSlot(section))) {
        if (const StoreError e = store.saveSectionIfChanged(section)) {
            warn(std::string("RixPView: Error auto-saving '") + (ifOpen ? "the discarded section" : "the closed section") +
                 "', rc=" + std::to_string(e) + ".");
            return e;
        }
    }
    return err::Ok;
}

} // namespace

// Stores the width and decides whether the section now overrides the project's width. With a
// previous and project width of 80, an editor width of 96 differs from both and sets the override;
// with a previous width of 96 and a project width of 80, an editor width of 80 clears it.
void applyEditorPageWidth(RixPIO& store, codenum code, int width, bool overridesWidth, int previousWidth)
{
    SectionRecord& record = store.getSectionRecord(code);
    const int slot = codeSlot(code);
    // The flags are left alone too when the width is already the stored one.
    if (width == (record.format.width & FormatSettings::kWidthMask))
        return;
    store.trace(slot, RixPIO::kTraceSection, "setDocWidth");
    // The width shares its field with kWidthFixed, which is carried over so that a new width does
    // not drop it.
    record.format.width = static_cast<std::uint16_t>((record.format.width & FormatSettings::kWidthFixed) |
                                                     (width & FormatSettings::kWidthMask));
    store.markSectionChanged(code);
    // A section that overrode the width before the edit goes on doing so, even if its new width
    // equals the project's.
    if (overridesWidth)
        return;
    const int projectWidth = store.slot(slot).header->format.width & FormatSettings::kWidthMask;
    if (width != previousWidth && width != projectWidth) {
        store.setFlagVal(code, FormatSettings::kOverrideWidth, true);
        return;
    }
    // Flags already valid and without the override need no write, which spares a second trace and
    // change mark.
    std::uint8_t& flags = store.getSectionRecord(code).format.flags;
    if ((flags & FormatSettings::kValid) && !(flags & FormatSettings::kOverrideWidth))
        return;
    store.trace(slot, RixPIO::kTraceSection, "setFlagVal");
    flags = static_cast<std::uint8_t>((flags & ~FormatSettings::kOverrideWidth) | FormatSettings::kValid);
    store.markSectionChanged(code);
}

// Routes an editor's report to saving or discarding. It needs just the store and the sessions, so
// it leaves the list and the project's unsaved mark to editTerminate.
StoreError applyEditTerminate(RixPIO& store, EditSessions& sessions, int code, codenum section, EditSession* session,
                              std::uint32_t editorValues)
{
    // Tested on the plain number before the cast below: 4, 6 and 7 are members of AdviseCode but
    // are refused here, which leaves 5 as the one value that reaches the default branch.
    if (code != 1 && code != 2 && code != 3 && code != 5)
        return editerr::UnknownAdviseCode;
    if (!store.isValidCode(section))
        return err::BadSlot;
    // An edit may have gone through several codes by intermediate saves, hence the search by any
    // of them. The result may still be null, which the steps below allow for.
    if (!session)
        session = sessions.findByAnyCode(section);
    const EditorValues values = unpackEditorValues(editorValues);
    switch (static_cast<AdviseCode>(code)) {
    case AdviseCode::SaveAndContinue:
        return saveEdit(store, true, section, session, values);
    case AdviseCode::SaveAndClose:
        // A print series' temporary section is never stored back.
        if (store.getSectionRecord(section).entry.kind == kSeriesEntryKind)
            return err::Ok;
        return saveEdit(store, false, section, session, values);
    case AdviseCode::DiscardAndClose:
        return discardEdit(store, false, section, session, values);
    default:
        return discardEdit(store, true, section, session, values);
    }
}

StoreError SectionEditOps::editTerminate(int code, codenum section, EditSession* session, std::uint32_t editorValues)
{
    if (const StoreError rc = applyEditTerminate(store_, sessions_, code, section, session, editorValues))
        return rc;
    const int slot = codeSlot(section);
    // Sets the mark but does not clear it, so an unsaved change from earlier survives an edit that
    // changed nothing.
    if ((store_.projectChangeState(slot) & 0xFFFF) != 0)
        store_.slot(slot).changedSinceSave = 1;
    (void)store_.reassignParentCodes(slot); // the slot is in use: cannot fail
    // Comes last, so that the list is redrawn from the reassigned parent codes.
    refreshList();
    return err::Ok;
}

// Exports the project's first section to a path the user confirms, and clears the change marks
// once the file is written. A cancelled prompt returns err::Ok with the marks still set, so the
// result alone does not tell that a file was written.
StoreError SectionEditOps::writeBackSourceFile()
{
    const int slot = model_.slot();
    if (!store_.isSlotInUse(slot))
        return err::BadSlot;
    StoreError rc = err::Ok;
    bool written = true; // nothing to write counts as written
    const codenum code = store_.findFirstSection(slot, true, SectAttrFilter::all());
    // Without a first section, or with one at item 1, there is nothing to export and the marks are
    // cleared straight away.
    if (!isNoSection(code) && codeItem(code) != 1) {
        std::string stored;
        rc = store_.readSectionSourceName(code, stored);
        if (rc == err::Ok) {
            std::string source = localProjectPath(stored, store_.projectPath(slot));
            if (source.empty()) {
                // A stored path that leaves the project's folder: offer its name inside it.
                std::string name = stored;
                // Backslashes become slashes before the name is cut off: "C:\jobs\spec.txt" is
                // proposed as spec.txt in the project's folder.
                std::replace(name.begin(), name.end(), '\\', '/');
                source = folderPart(store_.projectPath(slot)) + namePart(name);
            }
            written = false;
            if (const std::optional<std::string> chosen = host_.askWriteBackPath(source)) {
                // Writing over the file the project was made from keeps the old one
                // beside it under a name of its own, so no other file is touched.
                const std::string backup = *chosen + ".bak";
                // The order of the tests matters, since the rename is the last operand and runs
                // just when the chosen path is the proposed one and a file is there. backedUp is
                // true only if that rename succeeded.
                const bool backedUp = *chosen == source && fileExists(*chosen) && renameFile(*chosen, backup);
                rc = host_.exportSection(code, *chosen);
                if (rc == err::Ok) {
                    written = true;
                    // The file takes the section's own date and time instead of the moment of
                    // export.
                    const DateStamp& stamp = store_.getSectionRecord(code).entry.date;
                    if (!stamp.empty()) {
                        std::tm t{};
                        const std::string date(stamp.dateText()), time(stamp.timeText());
                        // Both texts must give three numbers, the date as year/month/day;
                        // otherwise the file keeps the time the export left.
                        if (std::sscanf(date.c_str(), "%d/%d/%d", &t.tm_year, &t.tm_mon, &t.tm_mday) == 3 &&
                            std::sscanf(time.c_str(), "%d:%d:%d", &t.tm_hour, &t.tm_min, &t.tm_sec) == 3) {
                            // std::tm counts years from 1900 and months from 0, so 2024/03/15
                            // becomes 124, 2 and 15.
                            t.tm_year -= 1900;
                            t.tm_mon -= 1;
                            // A negative value makes mktime work out for itself whether daylight
                            // saving time applied on that date.
                            t.tm_isdst = -1;
                            setFileTime(*chosen, std::mktime(&t));
                        }
                    }
                } else if (backedUp && !fileExists(*chosen)) {
                    // The export wrote nothing: the file goes back under its name.
                    renameFile(backup, *chosen);
                }
            }
        }
    }
    // Only a project whose edit reached its file counts as saved; otherwise
    // the marks stay and closing asks to save it.
    if (!written)
        return rc;
    if (document_)
        document_->setModified(false);
    store_.slot(slot).changedSinceSave = 0;
    // Besides the project's own mark, the first group's change marks are cleared, or they would
    // still report the section just written.
    GroupRuntimeTable& first = store_.slot(slot).sections->table(1);
    if (first.anySectionChanged(static_cast<int>(GroupRuntimeTable::kItems))) {
        first.groupChanged = 0;
        first.sectionChanged.fill(0);
    }
    first.linkChanged = 0;
    first.countChanged = 0;
    return rc;
}

void SectionEditOps::updateOpenSectionViews()
{
    const int slot = model_.slot();
    for (int row = 0; row < model_.rowCount(); ++row) {
        const codenum at = model_.codenumAt(row);
        if (isNoSection(at))
            continue;
        // Sessions are looked up by a code with the slot in it, so the slot bits are built from
        // this view's slot and the low 12 bits come from the row: slot 3 with item bits 0x005
        // gives 0x2005.
        const codenum code = static_cast<codenum>(((slot - 1) & 7) << 12 | (at & 0x0FFF));
        if (EditSession* session = sessions_.find(code))
            session->updateViews();
    }
}

} // namespace tamrin
