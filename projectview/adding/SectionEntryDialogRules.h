#pragma once
// The rules of the section-entry dialogs as plain functions over their
// controls' values: which controls are enabled, what OK checks (false keeps
// the dialog open) and how the values become the dialog's record. The
// dialogs in projectview/ui apply them; tests call them without a window.
#include "projectview/adding/ExternalSectionSpec.h"
#include "projectview/adding/SectionEntryIds.h"

#include <map>
#include <optional>
#include <string>

namespace tamrin {

class RixPIO;

// Control id -> enabled.
using Enabling = std::map<int, bool>;

// The New Section dialog (template 389): a refused number shows its warning
// and OK goes on with numberInvalid set.
void acceptNewSection(const std::string& number, const std::string& title, const std::string& headerDate,
                      ExternalSectionSpec& spec);

// The add-external-sections dialog (template 261).
struct AddExternalFields {
    int kind = 1; // entryctl::KindNumberTitle / entryctl::KindWithFile
    bool useListFile = false;
    std::string listFile;
    std::string number;
    std::string title;
    std::string headerDate;
    std::string pages;
    char language = 0;
    bool countPages = true;
    bool readFileHeader = false;
    std::string externalFile;
    int fileRole = 1;
    int pathKind = 1; // entryctl::FullPath / entryctl::RelativePath
    std::string relativePath;
};
Enabling addExternalEnabling(const AddExternalFields& f);
// OK; relativePath may come back completed (or as the user left it).
bool acceptAddExternal(AddExternalFields& f, ExternalSectionSpec& spec);

// The edit dialog (template 268): kind fixed by the entry.
struct EditExternalFields {
    std::string number, title, headerDate, pages;
    char language = 0;
    bool countPages = true;
    bool readFileHeader = false;
    int fileRole = 1;
    int pathKind = 1;
    std::string pathText; // entryctl::OutsideFile
    std::uint8_t fileOptions = 0;
    bool newFileChosen = false;
    std::string newFile;
};
Enabling editExternalEnabling(int kind, const EditExternalFields& f, bool storedReadsHeader);
bool acceptEditExternal(EditExternalFields& f, ExternalSectionSpec& spec);
// Button ChooseNewFile: the path text for a chosen outside file (none, after a
// message, when it is missing or empty).
std::optional<std::string> pathTextForChosenFile(const std::string& chosen, const std::string& currentPathText,
                                                  int pathKind);

// The link dialog (template 335).
struct LinkFields {
    std::string projectFile; // entryctl::LinkProjectFile
    std::string chosenFile;  // what LinkChooseFile chose, the reference of a relative path
    std::string title;       // entryctl::LinkTitle
    std::string issue;       // found by LinkChooseFile
    int kind = 1;            // entryctl::LinkWithTitle / entryctl::LinkOnly
    bool linkOption = true;
    int pathKind = 1; // entryctl::LinkFullPath / entryctl::LinkRelativePath
    std::string relativePath;
};
// projectPath: the linking project's file (a relative path is opened from its folder).
bool acceptLink(RixPIO& store, const std::string& projectPath, LinkFields& f, ProjectLinkSpec& spec);

// A file chosen by one of the Choose buttons: it must exist and hold
// something; false after "Severe: File ... is not accessible!" or
// "Warning: File ... is empty!" (naming the file when nameFile is set).
bool checkChosenFile(const std::string& path, bool nameFile);

} // namespace tamrin
