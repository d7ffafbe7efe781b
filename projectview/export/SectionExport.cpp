/*
 * Writes one section, or a chosen set, to files in a folder the user picks. exportCurrent sends a
 * valid section through exportSectionToFolder to exportOneSection, and anything else to
 * exportSections, which asks for the choice and ends in exportMarkedSections. Both paths first
 * write without replacing and repeat the call with replacement only after a Yes. The folder is
 * remembered in the shared settings object only once an export has succeeded.
 */
#include "projectview/export/SectionExport.h"

#include "platform/DirSelectDialog.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/export/ExportStrings.h"
#include "projectview/operations/SectionSets.h"
#include "sectiontext/headers/HdrLayout.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

namespace tamrin {

// "out" becomes "out/", "out/" stays as it is, and an empty folder becomes "/".
std::string asRememberedFolder(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

StoreError SectionExport::exportCurrent(codenum code, bool word, int slot, const std::vector<codenum>& rows)
{
    // The caller gets Ok here whatever exportSections did, because that function shows its own
    // messages and its count is dropped.
    if (isNoSection(code) || !store_.isValidCode(code)) {
        exportSections(slot, word, kExportDivision, rows);
        return err::Ok;
    }
    const int source = store_.getSectionRecord(code).entry.sourceType;
    if (source == 0)
        return exportSectionToFolder(code, word ? kExportWord : kExportMaster, kSourceLineFormat);
    if (source == 1 || source == 6)
        return exportSectionToFolder(code, word ? kExportWord : kExportMaster, kSourceStructured);
    // Any source type other than 0, 1 and 6 ends here, and word no longer matters.
    return exportSectionToFolder(code, kExportExternal, kSourceExternal);
}

StoreError SectionExport::exportSectionToFolder(codenum code, int target, int kind)
{
    SectionExportOptions options;
    options.setDefaults();
    HdrLayout layout = HdrLayout::makeDefault();
    layout.setLayoutType(1, false);
    std::string label;
    if (target == kExportMaster) {
        label = "Master";
        options.numberFormat = numberFormat();
        options.targetKind = 1;
    } else if (target == kExportWord) {
        label = "Word";
        options.numberFormat = numberFormat();
        options.targetKind = 2;
        // Word output starts from the section's own layout instead of the default one. The width
        // adjustment is handed this local copy, not the record's layout.
        layout = store_.getSectionRecord(code).layout;
        if (kind == kSourceStructured)
            store_.adjustNumberItemWidth(code, layout, options.numberFormat);
        options.rtfValue1 = settings_.settings.DefaultWordExportAutoNumberParagraphs ? 1 : 0;
        options.fromSettings(settings_.settings);
    } else {
        label = "External";
    }
    // This points at a local variable, so options must not be used after this function returns.
    options.headerLayout = &layout;

    // A copy, so browsing alone does not change the remembered folder; remember() does that after
    // the export. Cancelling returns Ok with nothing written.
    std::string folder = rememberedFolder(target);
    if (!DirSelectDialog(owner_, "Select target folder for " + label + " sections").browse(folder))
        return err::Ok;

    // Stays null for an external entry and for a line-format section exported as a master, so the
    // options prepared above are not passed on for those.
    SectionExportOptions* passed = nullptr;
    if (kind == kSourceStructured) {
        options.language = store_.slot(codeSlot(code)).header->language == 1 ? 1 : 0;
        options.filter = settings_.settings.DefaultFiltertoPrivatePublic;
        passed = &options;
    } else if (kind != kSourceExternal && target == kExportWord) {
        passed = &options;
    }
    std::string name;
    const StoreError rc = exportOneSection(code, passed, name, folder);
    if (rc != err::Ok)
        return rc;
    remember(target, folder);
    // Only an external entry's file gets the date kept in its record, and only when there is one.
    // name is by then what exportOneSection left in it.
    if (kind == kSourceExternal) {
        const DateStamp& date = store_.getSectionRecord(code).entry.date;
        if (!date.empty())
            store_.stampExportedFile(name, date);
    }
    return err::Ok;
}

StoreError SectionExport::exportOneSection(codenum code, SectionExportOptions* options, std::string& name,
                                           const std::string& folder)
{
    // name is passed by reference and the first attempt may change it, so the requested name is
    // kept for the second.
    const std::string asked = name;
    StoreError rc = store_.exportSection(code, name, folder, options, true, 0, false, nullptr);
    // This result leads to the replace question. On any answer but Yes it goes back to the caller
    // without a warning, and the folder is then not remembered.
    if (rc == err::FileMissing) {
        if (notifier().show(Severity::Question, formatMessage(loadString(exportstr::Replace), {folder}),
                            Buttons::YesNo) != Answer::Yes)
            return rc;
        // The old file stays until the new one is complete beside it.
        name = asked;
        rc = store_.exportSection(code, name, folder, options, true, 0, false, nullptr, true);
    }
    // Covers a failure of the first attempt and of the replacing one.
    if (rc != err::Ok) {
        notifier().show(Severity::Warning, formatMessage(loadString(exportstr::Failed), {std::to_string(rc), folder}));
        return rc;
    }
    notifier().show(Severity::Info, formatMessage(loadString(exportstr::Exported), {name}));
    return err::Ok;
}

ProjectExportRequest SectionExport::projectRequest(int slot, bool word, int callerKind) const
{
    ProjectExportRequest request;
    SectionExportOptions& o = request.options;
    o.setDefaults();
    o.targetKind = word ? 2 : 1;
    request.word = word;
    request.callerKind = callerKind;
    // The slot is checked before its header is read; an unused slot counts as English, as does any
    // language value other than 1.
    request.projectLanguage = store_.isSlotInUse(slot) && store_.slot(slot).header->language == 1 ? 1 : 0;
    o.language = request.projectLanguage;
    request.filter = settings_.settings.DefaultFiltertoPrivatePublic;
    o.filter = request.filter;
    o.numberFormat = numberFormat();
    request.autoNumber = settings_.settings.DefaultWordExportAutoNumberParagraphs != 0;
    o.fromSettings(settings_.settings);
    return request;
}

int SectionExport::exportSections(int slot, bool word, int callerKind, const std::vector<codenum>& rows)
{
    ProjectExportRequest request = projectRequest(slot, word, callerKind);
    // Without a dialog callback the export ends as if cancelled. The callback may change request,
    // so the options are copied from it only afterwards.
    const std::optional<ProjectExportChoice> choice = askChoice_ ? askChoice_(request) : std::nullopt;
    if (!choice)
        return 0;
    SectionExportOptions options = request.options;
    options.rtfValue1 = request.autoNumber ? 1 : 0;

    std::vector<codenum> listed;
    if (callerKind == kExportDivision) {
        // Selection 1 keeps only rows at the edited level; for the other selections every valid
        // row is passed on. Invalid codes are dropped before their record is read.
        for (codenum code : rows)
            if (store_.isValidCode(code) &&
                (choice->selection != 1 || store_.getSectionRecord(code).entry.level == sectionattr::kLevelEdited))
                listed.push_back(code);
    }
    const int count = collectSections(store_, slot, choice->scope, choice->selection, 0,
                                      choice->externalFiles ? 32 : 0,
                                      callerKind == kExportDivision ? &listed : nullptr, 0);
    // Negative results are caught as well as zero, and the number is put into the message.
    if (count < 1) {
        notifier().show(Severity::Warning, formatMessage(loadString(exportstr::NothingChosen), {std::to_string(count)}));
        return 0;
    }
    std::string folder = rememberedFolder(word ? kExportWord : kExportMaster);
    int exported = 0, external = 0;
    const std::string prompt = word ? "Select target folder for Word sections" : "Select target folder for Master sections";
    if (DirSelectDialog(owner_, prompt).browse(folder))
        (void)exportMarkedSections(slot, exported, external, word, options, folder); // it reports its own failure
    // exported includes the external files: 7 exported with 2 external are reported as 5 sections
    // and 2 files, while the function returns 7.
    const int sections = exported - external;
    if (external == 0)
        notifier().show(Severity::Info, formatMessage(loadString(exportstr::Summary), {std::to_string(sections)}));
    else
        notifier().show(Severity::Info, formatMessage(loadString(exportstr::SummaryWithFiles),
                                                      {std::to_string(sections), std::to_string(external)}));
    return exported;
}

StoreError SectionExport::exportMarkedSections(int slot, int& exported, int& external, bool word,
                                               SectionExportOptions& options, const std::string& folder)
{
    // Anything outside 1 to 3 is passed as 0.
    const int filter = options.filter >= 1 && options.filter <= 3 ? options.filter : 0;
    int removed = 0;
    StoreError rc = store_.exportAllSections(slot, folder, exported, removed, external, options, filter, false);
    if (rc == err::FileMissing) {
        if (notifier().show(Severity::Question, formatMessage(loadString(exportstr::Replace), {folder}),
                            Buttons::YesNo) != Answer::Yes)
            return rc;
        // The last argument is what permits replacement; the counters are passed again and hold
        // the second run's results.
        rc = store_.exportAllSections(slot, folder, exported, removed, external, options, filter, true);
    }
    if (rc != err::Ok) {
        notifier().show(Severity::Warning, formatMessage(loadString(exportstr::Failed), {std::to_string(rc), folder}));
        return rc;
    }
    remember(word ? kExportWord : kExportMaster, folder);
    return err::Ok;
}

// Uses no settings, so a written-back file does not depend on the user's export preferences.
SectionExportOptions SectionExport::writeBackOptions()
{
    SectionExportOptions options;
    options.setDefaults();
    options.targetKind = 1;
    options.nameIsNotPath = 0;
    return options;
}

// Returns a reference into the settings so that remember() can assign through it. Every target
// other than Word and external shares the master folder.
std::string& SectionExport::rememberedFolder(int target) const
{
    if (target == kExportWord)
        return settings_.wordExportFolder;
    if (target == kExportExternal)
        return settings_.externalFileFolder;
    return settings_.masterExportFolder;
}

void SectionExport::remember(int target, const std::string& folder) const
{
    rememberedFolder(target) = asRememberedFolder(folder);
}

// The width setting counts only when the expanded format is on: 1 when it is off, 2 when it is on
// alone, 3 with both.
int SectionExport::numberFormat() const
{
    if (!settings_.settings.HeaderSectionNumberFormatExpanded)
        return 1;
    return settings_.settings.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

} // namespace tamrin
