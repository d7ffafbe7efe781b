#include "shell/bridge/AppEditingHost.h"

#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "shell/bridge/CTamrinDoc.h"
#include "shell/bridge/EditingSessions.h"

#include <filesystem>

namespace tamrin {

std::string missingFeatureText(MissingFeature feature)
{
    const bool fr = interfaceLanguage() == French;
    switch (feature) {
    case MissingFeature::SectionFilter:
        return fr ? "Le filtre des sections structurées (privé / public) n'est pas disponible dans cette version : "
                    "la section n'a pas été ouverte."
                  : "The structured-section filter (private / public) is not available in this version: "
                    "the section was not opened.";
    case MissingFeature::PrintDialog:
        return fr ? "La boîte d'impression n'est pas disponible dans cette version : rien n'a été imprimé."
                  : "The print dialog is not available in this version: nothing was printed.";
    case MissingFeature::Export:
        return fr ? "L'exportation d'une section n'est pas disponible dans cette version : aucun fichier n'a été écrit."
                  : "Exporting a section is not available in this version: no file was written.";
    case MissingFeature::WordProcessor:
        return fr ? "Le traitement de texte n'est pas disponible dans cette version : la section n'a pas été ouverte."
                  : "The word processor is not available in this version: the section was not opened.";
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
    : sessions_(sessions), frame_(frame), savePrompt_(std::move(savePrompt))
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


std::optional<int> AppEditingHost::askSectionFilter(const std::string&, int)
{
    reportMissingFeature(MissingFeature::SectionFilter);
    return std::nullopt;
}

bool AppEditingHost::askPrintOptions(codenum, EditRequest&)
{
    reportMissingFeature(MissingFeature::PrintDialog);
    return false;
}

void AppEditingHost::printDivision(int, int) { reportMissingFeature(MissingFeature::PrintDialog); }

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

StoreError AppEditingHost::exportSection(codenum, const std::string&)
{
    reportMissingFeature(MissingFeature::Export);
    return -1;
}

void AppEditingHost::startWordProcessor(CTamrinDoc&) { reportMissingFeature(MissingFeature::WordProcessor); }

} // namespace tamrin
