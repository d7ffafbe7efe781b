/*
 * Upper-cases the titles in a section's text and stores the result as a new version when something
 * changed. uppercaseTitleInSection does the work and can also run as a check that stores nothing.
 * The command asks for the choice, runs the check, and only then begins a checkpoint and runs it
 * again to store. Each run opens the section anew, because the check releases it.
 */
#include "projectview/rewrites/TitleUppercase.h"

#include "platform/Services.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/list/SectionListRules.h"
#include "projectview/rewrites/HeaderItemArea.h"
#include "projectview/rewrites/SearchedSection.h"
#include "projectview/rewrites/StoreRewrittenSection.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/undo/ViewRefresher.h"

namespace tamrin {

StoreError uppercaseTitleInSection(RixPIO& store, ChkPoint* checkpoints, ViewRefresher* views, codenum code,
                                   int choice, bool checkOnly, codenum& fresh)
{
    fresh = kNoSection;
    const SectionRecord record = store.getSectionRecord(code);
    if (const StoreError rc = store.ZopenSection(code, 2, false, 0, false, false, nullptr, false))
        return rc;
    const std::string text = openSectionText(store, code);
    std::array<HeaderRewriteArea, 3> areas{};
    // Choice 1 asks for the header's title alone, 2 for the third area alone, and 0 for both.
    if (choice == 0 || choice == 1) {
        HDRUtils engine;
        prepareHeaderEngine(engine, 2, record.layout);
        // A header that does not parse is no error here: the title area stays empty, and with
        // choice 0 the third area can still change.
        if (engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false)) {
            areas[1] = headerItemArea(record.layout, engine, HdrItemKind::SectionTitle);
            areas[1].upperCase = 1;
        }
    }
    if (choice == 0 || choice == 2)
        areas[2].upperCase = 1;
    const bool french = formatIsFrench(record.format);
    std::unique_ptr<MyMetaList> list = buildSectionMetaList(text);
    LineFormatWrite written;
    if (list)
        written = writeSectionText(text, *list, areas, french ? 1 : 0);
    // An area marked as changed is not enough; the whole text must differ too, or a version equal
    // to the old one would be stored.
    const bool changed = written.ok && (written.areas[1].changed || written.areas[2].changed) && written.text != text;
    if (!changed || checkOnly) {
        (void)store.resetSection(code); // nothing is kept of a check
        return changed ? err::Ok : kNoTitleChange;
    }
    const StoreError rc =
        storeRewrittenSection(store, checkpoints, code, fresh, written.text, cmd::UppercaseTitles, 0);
    if (rc == err::Ok && views)
        views->refreshViews(true, 0);
    return rc;
}

StoreError uppercaseSectionTitles(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, codenum code,
                                  const TitleChoiceDialog& ask)
{
    int choice = 0;
    // A missing dialog counts as cancelled, just like one that returns false.
    if (!ask || !ask(choice))
        return err::Cancelled;
    codenum fresh = kNoSection;
    // With nothing to change, the command ends before a checkpoint exists. Other failures of the
    // check, such as a section that does not open, are also given as kNoTitleChange.
    if (uppercaseTitleInSection(store, &checkpoints, views, code, choice, true, fresh) != err::Ok)
        return kNoTitleChange;
    const int slot = codeSlot(code);
    const int position = checkpoints.beginCheckpoint(slot, cmd::UppercaseTitles, 1);
    const StoreError rc = uppercaseTitleInSection(store, &checkpoints, views, code, choice, false, fresh);
    // A failed second run discards the checkpoint, so the history gains no empty step.
    closeRewriteCheckpoint(checkpoints, slot, position, rc == err::Ok ? 1 : 0);
    if (rc == err::LockNotHeld) {
        notifier().show(Severity::Warning, "uppercaseSectionTitles: " + commandRefusedText("upper-case the title"));
        return rc;
    }
    // A failed auto-save is only told; the new version is stored and the result stays Ok.
    if (rc == err::Ok && store.autoSaves(slot))
        if (const StoreError saved = store.autoSaveSection(fresh, code))
            notifier().show(Severity::Warning, "uppercaseSectionTitles: Error auto-saving Section changes, rc=" +
                                                   std::to_string(saved) + ".");
    return rc;
}

} // namespace tamrin
