/*
 * Upper-cases titles in two walks over the same filter. The first is a trial that stores nothing
 * and marks the sections whose titles would change; the second rewrites only the marked ones
 * between beginning and committing a checkpoint. Auto-saving, messages and the view refresh follow
 * the commit.
 */
#include "projectview/operations/UppercaseTitles.h"

#include "platform/Services.h"
#include "platform/StoreError.h"
#include "platform/StringCatalog.h"
#include "projectview/operations/SectionSets.h"
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"
#include "store/undo/ViewRefresher.h"

namespace tamrin {

namespace {

constexpr int kNothingChanged = -92;

SectAttrFilter plainSections()
{
    SectAttrFilter f;
    f.count = 1;
    f.criteria[0].type = 0;
    return f;
}

// A failed auto-save is only reported: nothing is rolled back and the caller carries on.
void reportAutoSave(StoreError rc, const char* which)
{
    if (rc == err::Ok)
        return;
    notifier().show(Severity::Warning, std::string("CTamrinPView: Error auto-saving Uppercase Titles ") + which +
                                           ", rc=" + std::to_string(rc) + ".");
}

} // namespace

int uppercaseProjectTitles(RixPIO& store, ChkPoint& checkpoints, int slot, int language, TitleWork& work,
                           ViewRefresher* views)
{
    if (!store.isSlotInUse(slot))
        return 0;
    int choice = 0;
    if (!work.askChoice(choice))
        return 0;
    language = languageOrBoth(language);
    const SectAttrFilter filter = plainSections();
    store.clearSectionMarks(slot);
    int marked = 0;
    for (codenum c = store.findFirstSection(slot, true, filter); !isNoSection(c); c = store.findNextSection(c, true, filter)) {
        codenum unused = kNoSection;
        // Language is tested first, so the trial is not run on the other language's sections. Any
        // nonzero result leaves the section unmarked.
        if (store.isSectionInLanguage(c, language) && work.uppercaseTitleInSection(c, choice, true, unused) == 0)
            marked += store.markSection(c, 0, false);
    }
    if (marked == 0) {
        notifier().show(Severity::Info, loadString(253));
        return 0;
    }
    CodenumArray oldCodes(static_cast<std::size_t>(marked));
    CodenumArray newCodes(static_cast<std::size_t>(marked));
    // The trial count is an upper limit; the commit below passes the number really stored, say 2
    // when the third of 12 fails.
    const int position = checkpoints.beginCheckpoint(slot, cmd::UppercaseTitles, marked);
    int changed = 0;
    int failure = 0;
    for (codenum c = store.findFirstSection(slot, true, filter); !isNoSection(c) && failure == 0;
         c = store.findNextSection(c, true, filter)) {
        if (store.isSectionUnmarked(c))
            continue;
        codenum fresh = kNoSection;
        const int rc = work.uppercaseTitleInSection(c, choice, false, fresh);
        if (rc == 0) {
            // The old code and its new version are added together, so the two arrays stay in step
            // for auto-saving.
            oldCodes.add(c);
            newCodes.add(fresh);
            ++changed;
        } else if (rc != kNothingChanged) {
            failure = rc;
        }
    }
    // What was stored before a failure stays undoable and is saved like the rest.
    checkpoints.commitCheckpoint(slot, position, changed);
    if (changed > 0 && store.autoSaves(slot)) {
        reportAutoSave(store.autoSaveSections(joined(newCodes, oldCodes), true, true), "sections");
    }
    // A failure does not hide the earlier successes: both this warning and the count below can
    // appear.
    if (failure != 0)
        notifier().show(Severity::Warning,
                        "CTamrinPView: Error upper-casing a section title, rc=" + std::to_string(failure) + ".");
    if (changed > 0) {
        notifier().show(Severity::Info, formatMessage(loadString(252), {std::to_string(changed)}));
        if (views)
            views->refreshViews(true, 0);
    } else {
        notifier().show(Severity::Info, loadString(253));
    }
    return changed;
}

} // namespace tamrin
