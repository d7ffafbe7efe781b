#pragma once
// The application's Add Sections and Import Documents commands over the
// active project window: the shell connects its actions to these functions,
// with the enabling rules below for their update handlers.
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace tamrin {

class AddSectionsDialog;
class DocumentConverter;
class SectionAdding;
class SYSIO;
class ViewRefresher;

struct AddSectionsResult {
    bool cancelled = true;
    int added = 0;
    // A structured file was previewed: the project window should list
    // structured sections (its kStructuredBox).
    bool structuredSeen = false;
};

// Enabled with no child window active, or with a project list view active.
bool addSectionsEnabled(bool childActive, bool projectListViewActive);
// Enabled only with a project list view active.
bool importDocumentsEnabled(bool projectListViewActive);

// Runs the dialog and adds what was chosen; filterIndex is the application's
// remembered filter (in and out); AddFilePath is remembered in settings.
AddSectionsResult onAddSections(QWidget* parent, SectionAdding& adding, SYSIO& settings, int& filterIndex,
                                ViewRefresher* views);
// The part after OK, which the tests drive with a dialog they filled.
AddSectionsResult finishAddSections(const AddSectionsDialog& dialog, SectionAdding& adding, SYSIO& settings,
                                    int& filterIndex, ViewRefresher* views);

AddSectionsResult onImportDocuments(QWidget* parent, SectionAdding& adding, SYSIO& settings,
                                    const DocumentConverter& converter, ViewRefresher* views);
AddSectionsResult finishImportDocuments(const QStringList& files, SectionAdding& adding, SYSIO& settings,
                                        const DocumentConverter& converter, ViewRefresher* views);

} // namespace tamrin
