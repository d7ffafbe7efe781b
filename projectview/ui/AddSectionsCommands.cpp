/*
 * Runs the commands that add section files and import documents to a project. Each has an on...
 * function that shows the dialog and a finish... function that does the work on the chosen files,
 * so the work can be run without a modal dialog. The finish step remembers the folder in the
 * settings, adds the files through SectionAdding and reports the outcome.
 */
#include "projectview/ui/AddSectionsCommands.h"

#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "projectview/adding/AddSectionsCommand.h"
#include "projectview/adding/SectionAdding.h"
#include "projectview/ui/AddSectionsDialog.h"
#include "projectview/ui/DialogText.h"
#include "store/settings/SYSIO.h"

namespace tamrin {

namespace {


// toStdString gives UTF-8, so the paths handed on are in that encoding.
std::vector<std::string> localPaths(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& f : files)
        paths.push_back(f.toStdString());
    return paths;
}

// Takes the folder of the first file only. An empty choice leaves the remembered folder as it was.
void rememberFolder(char (&setting)[256], const QStringList& files)
{
    if (!files.isEmpty())
        copyToField(setting, folderOfPath(files.front().toStdString()));
}

} // namespace

// Off only when a child window is active and it is not the project list; with no child at all the
// command stays on.
bool addSectionsEnabled(bool childActive, bool projectListViewActive) { return !childActive || projectListViewActive; }

bool importDocumentsEnabled(bool projectListViewActive) { return projectListViewActive; }

AddSectionsResult finishAddSections(const AddSectionsDialog& dialog, SectionAdding& adding, SYSIO& settings,
                                    int& filterIndex, ViewRefresher* views)
{
    const QStringList files = dialog.selectedFiles();
    // Done before the files are added, so the folder is remembered even if none of them can be
    // added.
    rememberFolder(settings.settings.AddFilePath, files);
    filterIndex = dialog.filterIndex();
    AddSectionsResult result;
    // A default result stands for a cancelled dialog, as onAddSections returns one, so a finished
    // run has to clear the flag itself.
    result.cancelled = false;
    result.added = addSectionFiles(adding, localPaths(files), views);
    result.structuredSeen = dialog.structuredSeen();
    return result;
}

// filterIndex goes in as the dialog's starting filter and comes back as the last one used. On
// cancel neither it nor the settings change.
AddSectionsResult onAddSections(QWidget* parent, SectionAdding& adding, SYSIO& settings, int& filterIndex,
                                ViewRefresher* views)
{
    AddSectionsDialog dialog(adding.store(), adding.slot(), settings, filterIndex, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return finishAddSections(dialog, adding, settings, filterIndex, views);
}

// Imports have a remembered folder of their own, so they do not move the one used for adding
// sections.
AddSectionsResult finishImportDocuments(const QStringList& files, SectionAdding& adding, SYSIO& settings,
                                        const DocumentConverter& converter, ViewRefresher* views)
{
    rememberFolder(settings.settings.AddMSWordFilePath, files);
    AddSectionsResult result;
    result.cancelled = false;
    result.added = importDocuments(adding, localPaths(files), converter, views);
    return result;
}

AddSectionsResult onImportDocuments(QWidget* parent, SectionAdding& adding, SYSIO& settings,
                                    const DocumentConverter& converter, ViewRefresher* views)
{
    QFileDialog dialog(parent, fromAnsi(loadString(cmdtext::ImportDocumentsTitle)));
    // Shows Qt's own file dialog in place of the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(importDocumentsFilters());
    dialog.setDirectory(addFilesStartFolder(settings.settings.AddMSWordFilePath, settings));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return finishImportDocuments(dialog.selectedFiles(), adding, settings, converter, views);
}

} // namespace tamrin
