/*
 * Decides which controls of the section-entry dialogs are enabled and turns their values into the
 * records the project view works from. The enabling functions start with the controls they manage
 * switched off and switch groups on by kind, path kind and check boxes. The accept functions that
 * can refuse do all their checks before the first write to the record, so a false result leaves it
 * untouched and the dialog can stay open. Texts are cut to their field lengths on the way, and
 * problems with files are told through the notifier.
 */
#include "projectview/adding/SectionEntryDialogRules.h"

#include "platform/Services.h"
#include "projectview/adding/EntryValidators.h"
#include "projectview/adding/LinkedProjectInfo.h"
#include "projectview/adding/SectionEntryIds.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/ProjectFileAccess.h"

#include <charconv>
#include <sys/stat.h>

namespace tamrin {

namespace {

// stat follows symbolic links, so a link to a regular file passes, while a folder or an empty path
// does not.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Text that does not start with a number leaves the value at 0, and anything above 254 becomes
// 255: "" gives 0, "12" gives 12 and "300" gives 255. Callers pass at most three characters, so
// the number cannot overflow the int.
std::uint8_t pagesValue(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<std::uint8_t>(value > 254 ? 255 : value);
}

// Later calls overwrite earlier ones for the same id, which is what lets the rules switch
// everything off first and then enable by group.
void setAll(Enabling& e, std::initializer_list<int> ids, bool on)
{
    for (const int id : ids)
        e[id] = on;
}

constexpr std::initializer_list<int> kEntryFields{entryctl::Number, entryctl::Title, entryctl::HeaderDate,
                                                  entryctl::Pages, entryctl::LanguageNone, entryctl::LanguageEnglish,
                                                  entryctl::LanguageFrench};

} // namespace

// Never refuses: an invalid number is only flagged. The number is cut to 10 characters before the
// check, so the flag describes the text that is stored.
void acceptNewSection(const std::string& number, const std::string& title, const std::string& headerDate,
                      ExternalSectionSpec& spec)
{
    spec.number = number.substr(0, 10);
    spec.numberInvalid = validateSectionNumber(spec.number, true) ? 0 : 1;
    spec.headerDate = headerDate.substr(0, 15);
    spec.title = title;
}

// Kind 1 is an entry without an outside file, kind 2 one with a file; with any other kind every
// control listed here stays off.
Enabling addExternalEnabling(const AddExternalFields& f)
{
    Enabling e;
    setAll(e, {entryctl::UseListFile, entryctl::ChooseListFile, entryctl::ListFile, entryctl::Number,
               entryctl::Title, entryctl::HeaderDate, entryctl::Pages, entryctl::LanguageNone,
               entryctl::LanguageEnglish, entryctl::LanguageFrench, entryctl::CountPages, entryctl::ReadFileHeader,
               entryctl::ChooseOutsideFile, entryctl::OutsideFile, entryctl::RoleExport, entryctl::RolePrint,
               entryctl::RoleReference, entryctl::FullPath, entryctl::RelativePath, entryctl::RelativeFolder},
           false);
    if (f.kind == 1) {
        e[entryctl::UseListFile] = true;
        // With a list file the entries come from its lines, so the single-entry fields stay off.
        if (f.useListFile) {
            setAll(e, {entryctl::ChooseListFile, entryctl::ListFile}, true);
        } else {
            setAll(e, kEntryFields, true);
            e[entryctl::ReadFileHeader] = true;
            // Counting pages and reading the file header exclude each other; ticking the header
            // box disables the count.
            e[entryctl::CountPages] = !f.readFileHeader;
        }
    } else if (f.kind == 2) {
        setAll(e, kEntryFields, true);
        setAll(e, {entryctl::ReadFileHeader, entryctl::ChooseOutsideFile, entryctl::OutsideFile}, true);
        // Reading the header also takes the role and path choices away, leaving only the outside
        // file to be chosen.
        setAll(e, {entryctl::CountPages, entryctl::RoleExport, entryctl::RolePrint, entryctl::RoleReference,
                   entryctl::FullPath, entryctl::RelativePath}, !f.readFileHeader);
        e[entryctl::RelativeFolder] = f.pathKind == 2 && !f.readFileHeader;
    }
    return e;
}

// Number, pages and path are checked only when no list file is used; with a list, the one
// condition is that the list exists. After the checks nothing refuses any more, and a missing
// outside file only changes the kind.
bool acceptAddExternal(AddExternalFields& f, ExternalSectionSpec& spec)
{
    const std::string number = f.number.substr(0, 10);
    const std::string pages = f.pages.substr(0, 3);
    int numberInvalid = 0;
    if (!f.useListFile) {
        numberInvalid = validateSectionNumber(number, true) ? 0 : 1;
        if (!validateByteValue(pages, true))
            return false;
        // The path is completed in f itself, so the dialog can show the result even when this
        // refuses.
        if (f.kind == 2 && f.pathKind == 2 && !f.readFileHeader &&
            !completeRelativePath(f.relativePath, f.externalFile, false))
            return false;
    } else if (!isRegularFile(f.listFile)) {
        // A missing list would otherwise add one entry from the fields the
        // list had disabled.
        notifier().show(Severity::Warning,
                        "Warning: File of section numbers and titles '" + f.listFile + "' does not exist.");
        return false;
    }
    spec.kind = f.kind;
    spec.useListFile = f.useListFile ? 1 : 0;
    spec.number = number;
    spec.numberInvalid = numberInvalid;
    spec.headerDate = f.headerDate.substr(0, 15);
    spec.pages = pagesValue(pages);
    spec.title = f.title;
    spec.language = f.language;
    spec.countPages = f.countPages ? 1 : 0;
    spec.readFileHeader = f.readFileHeader ? 1 : 0;
    const bool exists = isRegularFile(f.externalFile);
    if (exists)
        spec.externalFile = f.externalFile;
    else if (!f.externalFile.empty())
        notifier().show(Severity::Warning, "Warning: External file '" + f.externalFile + "' does not exist.");
    // An entry with a file falls back to a plain one when the file is missing, and OK still
    // succeeds. For example, kind 2 with an empty externalFile is stored as kind 1 without a
    // warning.
    if (!exists && spec.kind == 2)
        spec.kind = 1;
    spec.fileRole = f.fileRole;
    spec.pathKind = f.pathKind;
    // Outside this case relativePath stays as the caller passed it, and the same goes for listFile
    // below.
    if (f.pathKind == 2)
        spec.relativePath = f.relativePath;
    if (f.useListFile)
        spec.listFile = f.listFile;
    return true;
}

// Kinds 1 and 2 share the entry fields, kind 2 adds the outside-file group, and kind 3 gets only
// the path and the roles.
Enabling editExternalEnabling(int kind, const EditExternalFields& f, bool storedReadsHeader)
{
    Enabling e;
    setAll(e, {entryctl::Number, entryctl::Title, entryctl::HeaderDate, entryctl::Pages, entryctl::LanguageNone,
               entryctl::LanguageEnglish, entryctl::LanguageFrench, entryctl::CountPages, entryctl::ReadFileHeader,
               entryctl::RoleExport, entryctl::RolePrint, entryctl::RoleReference, entryctl::FullPath,
               entryctl::RelativePath, entryctl::OutsideFile, entryctl::ChooseNewFile, entryctl::FileOption1,
               entryctl::FileOption2, entryctl::FileOption3, entryctl::FileOption4},
           false);
    if (kind == 1 || kind == 2) {
        setAll(e, kEntryFields, true);
        e[entryctl::ReadFileHeader] = true;
        e[entryctl::CountPages] = !f.readFileHeader;
    }
    // The file options and the choice of a new file apply to roles 1 and 2 only.
    const bool withRole = f.fileRole == 1 || f.fileRole == 2;
    if (kind == 2) {
        e[entryctl::OutsideFile] = true;
        setAll(e, {entryctl::RoleExport, entryctl::RolePrint, entryctl::RoleReference}, !f.readFileHeader);
        setAll(e, {entryctl::FileOption1, entryctl::FileOption2, entryctl::FileOption3, entryctl::FileOption4},
               withRole);
        // storedReadsHeader is passed in apart from the check box in f, so clearing the box does
        // not by itself enable this button.
        e[entryctl::ChooseNewFile] = withRole && !f.pathText.empty() && !storedReadsHeader;
    }
    if (kind == 3)
        setAll(e, {entryctl::OutsideFile, entryctl::RoleExport, entryctl::RolePrint, entryctl::RoleReference}, true);
    return e;
}

// An invalid number is only flagged, while a bad page count or an unacceptable relative path keeps
// the dialog open.
bool acceptEditExternal(EditExternalFields& f, ExternalSectionSpec& spec)
{
    const std::string number = f.number.substr(0, 10);
    const int numberInvalid = validateSectionNumber(number, true) ? 0 : 1;
    if (!validateByteValue(f.pages.substr(0, 3), true))
        return false;
    if (f.pathKind == 2 && !isSafeRelativePath(f.pathText, true))
        return false;
    spec.number = number;
    spec.numberInvalid = numberInvalid;
    spec.headerDate = f.headerDate.substr(0, 15);
    spec.pages = pagesValue(f.pages.substr(0, 3));
    spec.title = f.title;
    spec.language = f.language;
    spec.countPages = f.countPages ? 1 : 0;
    spec.readFileHeader = f.readFileHeader ? 1 : 0;
    spec.fileRole = f.fileRole;
    spec.pathKind = f.pathKind;
    if (f.pathKind == 2)
        spec.relativePath = f.pathText;
    // 2 tells that a replacement file was chosen and newFile is filled; 1 is an edit of the fields
    // alone.
    spec.editResult = f.newFileChosen ? 2 : 1;
    if (f.newFileChosen)
        spec.newFile = f.newFile;
    spec.fileOptions = f.fileOptions;
    return true;
}

bool checkChosenFile(const std::string& path, bool nameFile)
{
    std::uint64_t size = 0;
    // The regular-file test comes first because a folder also exists; fileExists then supplies the
    // size for the empty check.
    if (!isRegularFile(path) || !fileExists(path, &size)) {
        notifier().show(Severity::Error,
                        nameFile ? "Severe: File '" + path + "' is not accessible!" : "Severe: File is not accessible!");
        return false;
    }
    if (size == 0) {
        notifier().show(Severity::Warning,
                        nameFile ? "Warning: File '" + path + "' is empty!" : "Warning: File is empty!");
        return false;
    }
    return true;
}

std::optional<std::string> pathTextForChosenFile(const std::string& chosen, const std::string& currentPathText,
                                                  int pathKind)
{
    if (!checkChosenFile(chosen, false))
        return std::nullopt;
    // A full path takes the chosen file as it is; the folder typed so far plays no part.
    if (pathKind != 2) {
        std::string full = chosen;
        completeFilePath(full, chosen, false, true);
        return full;
    }
    const PathParts file = splitPath(chosen);
    const PathParts current = splitPath(currentPathText);
    // Keeps the folder of the current text and takes only the name from the chosen file: with
    // "parts/old.txt" and a chosen "new.doc" in some other folder, this starts as "parts/new.doc".
    std::string relative = current.drive + current.folder + file.name + file.extension;
    if (!completeFilePath(relative, chosen, false, false) || !isSafeRelativePath(relative, true))
        return std::nullopt;
    return relative;
}

// A project file that exists must open as a project, and one that does not needs the user's Yes.
// The issue read from it goes into the record, whereas f.issue is only cleared.
bool acceptLink(RixPIO& store, const std::string& projectPath, LinkFields& f, ProjectLinkSpec& spec)
{
    f.issue.clear();
    if (f.projectFile.empty()) {
        notifier().show(Severity::Warning, "Project file is empty, please provide a project filename as a minimum.");
        return false;
    }
    std::string issue;
    if (fileExists(f.projectFile)) {
        std::string title;
        if (!readLinkedProjectInfo(store, f.projectFile, title, issue)) {
            notifier().show(Severity::Warning, "Project file '" + f.projectFile + "' is invalid, please retry.");
            return false;
        }
    } else if (notifier().show(Severity::Question,
                               "Warning: Project file '" + f.projectFile +
                                   "' does not exist, do you wish to continue?",
                               Buttons::YesNo) != Answer::Yes) {
        return false;
    }
    // The file picked by the button is the reference for completing the path; without one the
    // typed project file serves.
    if (f.pathKind == 2 &&
        !completeRelativePath(f.relativePath, f.chosenFile.empty() ? f.projectFile : f.chosenFile, true))
        return false;
    spec.issue = issue.substr(0, 15);
    spec.projectFile = f.projectFile;
    spec.kind = f.kind;
    spec.title = f.title;
    spec.linkOption = f.linkOption ? 1 : 0;
    spec.pathKind = f.pathKind;
    spec.relativePath.clear();
    // Only a relative link needs its field; a full-path link is stored by
    // the project file's own path.
    if (f.pathKind == 2) {
        // The path is resolved from the linking project's folder, as it will be when the link is
        // opened, and not from the current directory.
        const std::string local = localProjectPath(f.relativePath, projectPath);
        if (!fileExists(local)) {
            notifier().show(Severity::Warning, "Warning: Project file '" + f.relativePath + "' does not exist.");
            // The dialog still closes with true, but addProjectLink refuses kind 0, so no entry is
            // made.
            spec.kind = 0;
        }
        spec.relativePath = f.relativePath;
    }
    return true;
}

} // namespace tamrin
