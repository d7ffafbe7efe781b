#pragma once
// Adding sections to a project from the project view: a section file (its
// header read into the new entry), an outside master opened for editing in a
// temporary project, a new section from the template, external sections
// (one, or many from a list file), the edit of an external section, and a
// link to another project. The dialogs and the editor are reached through
// the small interfaces below, so that the operations run without windows.
#include "platform/StoreError.h"
#include "projectview/adding/ExternalSectionSpec.h"
#include "sectiontext/headers/HdrTexts.h"
#include "store/project/Codenum.h"
#include "store/file/SectionEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class CTamrinPrj;
class HDRUtils;
class RixPIO;
class ViewRefresher;

// The dialogs of the commands; each returns false when cancelled and fills
// its record only on OK.
class SectionEntryDialogs {
public:
    virtual ~SectionEntryDialogs() = default;
    virtual bool runNewSection(ExternalSectionSpec& spec) = 0;
    virtual bool runAddExternalSection(ExternalSectionSpec& spec) = 0;
    virtual bool runEditExternalSection(ExternalSectionSpec& spec, const SectionEntry& entry) = 0;
    virtual bool runLinkToProject(ProjectLinkSpec& spec) = 0;
};

// The editing bridge: opens a section of a project in the section editor.
class SectionEditLauncher {
public:
    virtual ~SectionEditLauncher() = default;
    // runMode and language as the editing index file carries them.
    virtual int editSection(codenum code, int runMode, int language) = 0;
};

// What addSectionFile is told about the file it adds.
namespace addhint {
inline constexpr int LineFormat = 0;
inline constexpr int ConvertedDocument = 2; // with a buffer
inline constexpr int NewSectionTemplate = 6;
inline constexpr int Unknown = 9;
} // namespace addhint

class SectionAdding {
public:
    // Above this many sections a project is near its capacity (string 207).
    static constexpr int kSectionWarningCount = 3896;
    static constexpr int kRunModeEditor = 0;
    static constexpr int kBothLanguages = 2;

    SectionAdding(RixPIO& store, int slot, SectionEntryDialogs* dialogs = nullptr, ViewRefresher* views = nullptr,
                  SectionEditLauncher* editor = nullptr, CTamrinPrj* document = nullptr);

    int slot() const { return slot_; }
    RixPIO& store() const { return store_; }

    // Adds the file at path as a new section. buffer, when given, is the
    // section's text (a converted document); texts, when given, replace the
    // header texts read from the file. 0 or a StoreError, each reported.
    StoreError addSectionFile(const std::string& path, int hint, const std::string* buffer, const HdrTexts* texts,
                              int layoutType);
    // Adds an outside master to this (temporary) project, takes its format
    // and header layout into the project and opens it for editing.
    StoreError openMasterSectionFile(const std::string& path, const std::string& saveTemplate);
    // A new structured section from the template file; -91 cancelled, -71
    // nothing to store.
    StoreError newSection(const std::string& templatePath);

    // Add External Sections: one external section, or many from a list file.
    void onProjectAddExternalSections();
    // Adds one external section, or replaces `replaced` with a new version
    // (a new outside file chosen in the edit dialog).
    StoreError addExternalSection(ExternalSectionSpec& spec, const std::string& file, codenum replaced);
    // Adds one entry per line of a list file (blank lines skipped) and
    // returns how many; stopped tells that a line or an error ended it.
    int addExternalSectionsFromList(const std::string& listFile, bool& stopped);
    // 1 when handled (or refused as open), 0 otherwise.
    int editExternalSection(codenum code);
    // Link to Project.
    void onProjectLinkToProject();
    // Adds a link entry for a filled link record; 0 or a StoreError.
    StoreError addProjectLink(const ProjectLinkSpec& link);

    // A structured master of several sections: asks, then adds each as a
    // section of its own; -91 when the writer declines. The capacity note
    // comes once, at the end.
    StoreError addMasterSections(const std::string& path, const std::vector<struct MasterUnit>& units);
    // The number and title (ANSI) a converted document's page header gave,
    // for the next addSectionFile of it; its first lines stand in for what is empty.
    void setHeading(std::string number, std::string title)
    {
        headingNumber_ = std::move(number);
        headingTitle_ = std::move(title);
    }
    // While set, each add leaves the capacity note to its caller, who shows it once.
    void setBatch(bool on) { batch_ = on; }

    // The item counts of all groups added up.
    int sectionCount() const;
    // String 207 when the project holds more than kSectionWarningCount.
    void reportSectionCount() const;
    // Saves the new section at once when the project auto-saves; a failure
    // is shown naming what, and returned.
    StoreError autoSaveSection(codenum code, std::string_view what) const;

    const std::string& saveTemplate() const { return saveTemplate_; }

private:
    void prepareEngine(HDRUtils& engine, int layoutType, int& span, int& width) const;
    void applyEngineLayout(codenum code, const HDRUtils& engine, int layoutType, int span, int width);
    // -34 when another command holds the project.
    StoreError takeFileFormat(const HDRUtils& engine, const struct FormatLine& line);
    // One line of a list file: 1 added, 0 skipped, a StoreError or -1 when it stops the list.
    int addListLine(std::string_view line, int lineNumber);
    void refresh() const;
    void reportAddFailure(StoreError rc, std::string_view name, std::string_view literal) const;
    // A store message ("..., rc=%d.") followed, for a failed write, by its cause ("the disk is full").
    std::string withCause(std::string message, StoreError rc) const;
    void readHeaderIntoSpec(ExternalSectionSpec& spec, SectionEntry& entry, const std::string& file) const;

    RixPIO& store_;
    int slot_;
    SectionEntryDialogs* dialogs_;
    ViewRefresher* views_;
    SectionEditLauncher* editor_;
    CTamrinPrj* document_;
    std::string saveTemplate_;
    bool batch_ = false;
    // The entry name of a section cut from a master (else the file's own name).
    std::string entryName_;
    std::string headingNumber_, headingTitle_;
};

} // namespace tamrin
