#include "shell/bridge/AppEditingHost.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/export/SectionExport.h"
#include "projectview/ui/PrintRangeDialog.h"
#include "shell/bridge/CTamrinDoc.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/viewer/SectionFilterDialogs.h"
#include "shell/viewer/ViewerPageLoader.h"
#include "shell/viewer/WordProcessorSession.h"
#include "platform/Process.h"
#include "store/import/DocumentConverter.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "platform/AppSingletons.h"

#include <QApplication>

#include <filesystem>

namespace tamrin {

std::string missingFeatureText(MissingFeature feature)
{
    const bool fr = interfaceLanguage() == French;
    switch (feature) {
    case MissingFeature::ExternalSections:
        return fr ? "Les sections externes ne sont pas disponibles dans cette version : la section n'a pas été ouverte."
                  : "External sections are not available in this version: the section was not opened.";
    }
    return {};
}

void reportMissingFeature(MissingFeature feature)
{
    // Message boxes take the interface's ANSI text.
    notifier().show(Severity::Warning, utf8ToAnsi(missingFeatureText(feature)));
}

AppEditingHost::AppEditingHost(EditingSessions& sessions, MainFrameLink& frame, SavePrompt savePrompt)
    : wordOffice(DocumentConverter::findOffice()), sessions_(sessions), frame_(frame),
      savePrompt_(std::move(savePrompt))
{
}

EditSession* AppEditingHost::openEditSession(const std::string& indexPath) { return sessions_.open(indexPath); }

// Edit on a section whose session is open ends that edit: its editor is
// asked first, as when the project closes.
void AppEditingHost::endEditSession(codenum code) { sessions_.endAsking({code}); }

void AppEditingHost::editExternalSection(codenum code)
{
    if (externalSections)
        externalSections(code);
    else
        reportMissingFeature(MissingFeature::ExternalSections);
}


// The store's check of the section's text has just run the parser over it:
// its counts and summaries are the section's.
std::optional<int> AppEditingHost::askSectionFilter(const std::string& number, int preset)
{
    const bool fr = interfaceLanguage() == French;
    const SectionFilterData data = lastReadFilterData(fr);
    int filter = 0;
    SectFilter dialog(filter, number, data, preset, fr, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return filter;
}

bool AppEditingHost::askPrintOptions(codenum, EditRequest& request)
{
    // The single-section form: the page range, the pause and the two page options.
    PrintRangeData data;
    data.form.withOptions = false;
    data.form.language = 0;
    if (const SYSIO* settings = appSingleton<SYSIO>()) {
        data.separatorPages = settings->settings.PrintAllSeparatorPages != 0;
        data.floatingFooter = settings->settings.PrintFloatingFooter != 0;
    }
    PrintRange dialog(data, request, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void AppEditingHost::printDivision(int slot, int division)
{
    if (divisionPrint)
        divisionPrint(slot, division);
}

std::optional<std::string> AppEditingHost::askWriteBackPath(const std::string& proposed)
{
    std::string name = proposed;
    for (;;) {
        const std::optional<std::string> chosen = savePrompt_ ? savePrompt_(name) : std::nullopt;
        if (!chosen)
            return std::nullopt;
        // A typed name may point into a folder that is not there: ask again.
        const std::filesystem::path folder = std::filesystem::path(*chosen).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            const bool fr = interfaceLanguage() == French;
            const std::string text = (fr ? "Le dossier n'existe pas : " : "The folder does not exist: ") + folder.string();
            notifier().show(Severity::Warning, utf8ToAnsi(text));
            name = *chosen;
            continue;
        }
        return chosen;
    }
}

StoreError AppEditingHost::exportSection(codenum code, const std::string& path)
{
    RixPIO* store = appSingleton<RixPIO>();
    SYSIO* settings = appSingleton<SYSIO>();
    if (!store || !settings)
        return err::BadSlot;
    SectionExportOptions options = SectionExport::writeBackOptions();
    std::string name = path;
    return SectionExport(*store, *settings, QApplication::activeWindow())
        .exportOneSection(code, &options, name, std::filesystem::path(path).parent_path().string());
}

WordProcessorWindow* AppEditingHost::wordWindow() const { return wordWindow_; }

void AppEditingHost::startWordProcessor(CTamrinDoc& document)
{
    const codenum code = document.code;
    RixPIO* store = appSingleton<RixPIO>();
    // The section's text is the one the store holds open for this session.
    const std::string* text = store && store->isValidCode(code) ? openTextOf(*store, code) : nullptr;
    if (text)
        showWordTrace(*text, document.french);
    auto* window = new WordProcessorWindow(ansiToQString(document.title()), QApplication::activeWindow());
    window->setWindowFlag(Qt::Window);
    window->onClosed = [this, code] {
        sessions_.close(code);
        // Nothing comes back from the word processor: the text held open for
        // the session is let go, or the section could not be edited again
        // until the project closed.
        RixPIO* held = appSingleton<RixPIO>();
        if (held && held->isValidCode(code) && held->isSectionOpen(code))
            if (const StoreError rc = held->resetSection(code); rc != err::Ok)
                notifier().show(Severity::Warning, "AppEditingHost: the section's text stays open after the word "
                                                   "processor's session, rc=" + std::to_string(rc) + ".");
    };
    wordWindow_ = window;
    window->show();
    const std::string office = wordOffice;
    auto open = openWordTemplate ? openWordTemplate : [office](const std::string& path) {
        if (!office.empty())
            runProcess(office, {"-n", path}, false);
    };
    window->start(office, wordTimeLimitMs, open);
}

} // namespace tamrin
