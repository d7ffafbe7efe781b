/*
 * Runs one find or replace over a project: it marks the selection, shows the dialog, stores the
 * choice, settles which sections to search and hands them over sorted. The result is the number of
 * sections searched, not of hits, and 0 when the slot is unused, the dialog returns false or no
 * section qualifies.
 */
#include "projectview/operations/FindTextRun.h"

#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/operations/SectionSets.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

namespace tamrin {

int runFindText(RixPIO& store, SYSIO& settings, const FindTextRequest& request, const std::vector<codenum>& selected,
                FindTextWork& work)
{
    const int slot = request.slot;
    if (!store.isSlotInUse(slot))
        return 0;
    const bool so = request.structuredOnly;
    const int fromSelection = markSelectedSections(store, slot, selected, 0, true, false);
    const std::uint8_t projectLanguage = store.slot(slot).header->language;
    const int filter = settings.settings.DefaultFiltertoPrivatePublic;

    FindTextSettings prepared;
    prepared.languageSelector = request.languageSelector;
    prepared.spare[1] = projectLanguage;
    prepared.spare[2] = filter;
    if (so)
        prepared.scope = kStructuredScope;
    FindTextSettings chosen;
    // The dialog fills a separate object, so leaving here keeps the stored settings as they were.
    if (!work.runDialog(prepared, request.replace, !so && !request.useSelection, chosen))
        return 0;

    // The dialog's choice stays in the settings for its next run.
    FindTextSettings& s = settings.findText;
    // This copy overwrites every field, so the values fixed by the request must be set after it.
    s = chosen;
    s.replace = request.replace ? 1 : 0;
    if (so)
        s.scope = kStructuredScope;
    // For both languages (3) the project's own language decides, with 1 meaning French; otherwise
    // only a request for 2 reads as French.
    s.readAsFrench = (request.language == 3 ? projectLanguage == 1 : request.language == 2) ? 1 : 0;
    s.privatePublicFilter = filter;

    std::vector<codenum> list;
    if (request.useSelection)
        collectSelectedSections(store, selected, false, s.scope == kEditedScope, &list);
    int marked = fromSelection;
    // Sections already marked from the selection are used as they are. Otherwise they are
    // collected by scope, limited to the list when the selection was asked for.
    if (fromSelection == 0 || !request.useSelection)
        marked = collectSections(store, slot, 0, s.scope, 0, 0, request.useSelection ? &list : nullptr,
                                 request.language);
    if (marked == 0) {
        notifier().show(Severity::Warning, loadString(257));
        return 0;
    }
    CodenumArray sections(static_cast<std::size_t>(marked));
    const int count = store.collectMarkedSections(slot, sections, nullptr);
    // Entries carry their division in the top byte: one sort orders by division, then codenum.
    sections.sort();
    const int hits = work.findTextInProject(slot, sections, count, s, request.language,
                                            so || s.scope == kStructuredScope);
    statusSink().showText(formatMessage(loadString(259), {std::to_string(count), std::to_string(hits)}));
    return count;
}

} // namespace tamrin
