/*
 * Reads up to three texts from the store and builds one HTML page from them. The section itself
 * must be readable, or its error is returned; the comparison and the translation are optional and
 * are left out when reading them fails. Each text is copied out and its section released before
 * the next is opened, so no two are held open by this code.
 */
#include "shell/viewer/ViewerPageLoader.h"

#include "sectiontext/export/SectionViewPage.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "store/project/GroupRuntimeTable.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <optional>

namespace tamrin {
namespace {

// A section's text as the viewer reads it, opened and released at once.
StoreError readViewText(RixPIO& store, codenum code, int language, int numberFormat, std::string& text)
{
    if (!store.isValidCode(code) || !store.isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    if (const StoreError e = store.ZopenSection(code, language, true, numberFormat, false, false, nullptr, false))
        return e;
    // The copy has to be made before resetSection, as the pointer leads into the store's own open
    // section. An empty text is reported as NoStoredText, whatever the release returned.
    if (const std::string* open = openTextOf(store, code))
        text = *open;
    const StoreError released = store.resetSection(code);
    return text.empty() ? err::NoStoredText : released;
}

bool isFrench(const FormatSettings& f) { return f.valid() && (f.flags & FormatSettings::kFrench); }

} // namespace

const std::string* openTextOf(RixPIO& store, codenum code)
{
    // Item numbers in a code start at 1, the open array at 0.
    const OpenSection& open = store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)];
    return open.text && !open.textIsWorkingFile ? &*open.text : nullptr;
}

// The width setting counts only when the expanded format is on; without that the result is 1
// either way.
int viewerNumberFormat(const SYSIO& settings)
{
    if (!settings.settings.HeaderSectionNumberFormatExpanded)
        return 1;
    return settings.settings.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

ViewerPage loadSectionPage(RixPIO& store, const SYSIO& settings, codenum code, bool compareWithFirst,
                           const ViewerBoxes& boxes, CDAOTechStandardsSet* standards, const std::string& storeAddress)
{
    const SystemSettings& s = settings.settings;
    const int language = s.DefaultViewLanguage == 1 ? 1 : 0;
    const int numberFormat = viewerNumberFormat(settings);
    ViewerPage page;
    std::string section;
    if ((page.rc = readViewText(store, code, language, numberFormat, section)) != err::Ok)
        return page;

    std::string comparison, translation;
    codenum partner = kNoSection;
    std::uint16_t previous = 0;
    // Even when the comparison is with the first version, a previous version must exist; otherwise
    // there is no partner and the page has no markup.
    if (boxes.markup && store.previousVersion(code, s.ViewSaveOverSections == 0, previous, false)) {
        partner = codeInSlot(codeSlot(code), compareWithFirst ? store.rootCode(code) : previous);
        if (readViewText(store, partner, language, numberFormat, comparison) != err::Ok)
            comparison.clear();
    }
    if (s.ViewSectionsForTranslation && compareWithFirst && !comparison.empty()) {
        const SectionRecord& p = store.getSectionRecord(partner);
        std::uint16_t own = 0;
        // The translation is sought only for a partner of level 2 that is not derived from a
        // master. It is read from the version before the partner, in the language opposite to the
        // partner's format.
        if (!p.entry.isMasterDerived() && p.entry.level == 2 && store.previousVersion(partner, true, own, false)) {
            const codenum other = codeInSlot(codeSlot(code), own);
            if (readViewText(store, other, isFrench(p.format) ? 0 : 1, numberFormat, translation) != err::Ok)
                translation.clear();
        }
    }

    const SectionRecord& r = store.getSectionRecord(code);
    // Versions of one section are read by the section's own rule, so two
    // versions with the same stops never differ only by how they were read.
    SectionViewRequest request;
    request.readKind = viewerReadKind(tabStopKind(r.format.tabStops));
    request.section.text = section;
    // The request keeps pointers to these two views, so they must live until sectionViewPage has
    // returned.
    const SectionViewText compared{comparison}, translated{translation};
    if (!comparison.empty())
        request.comparison = &compared;
    if (!translation.empty())
        request.translation = &translated;
    request.standards = boxes.hyperlinks ? standards : nullptr;
    request.storeAddress = storeAddress;
    request.newWindow = boxes.newWindow;
    SectionHtmlPage html = sectionViewPage(request);
    if (!html.ok) {
        page.rc = err::NoStoredText;
        return page;
    }
    page.lines = html.lines.strings();
    return page;
}

} // namespace tamrin
