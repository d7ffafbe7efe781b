#pragma once
// Exporting sections of a project to files from the project view: the
// current section (as RTF for Word, a master file or its outside file) or a
// set of sections through the project export dialog; the target folder is
// asked for, remembered for the run of the program, and an existing file is
// replaced only when the writer says so.
#include "platform/StoreError.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "store/project/Codenum.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tamrin {

class RixPIO;
class SYSIO;

// Targets of one section's export.
inline constexpr int kExportMaster = 0;
inline constexpr int kExportWord = 2;
inline constexpr int kExportExternal = 5;
// Source kinds: line format, structured master, external entry.
inline constexpr int kSourceLineFormat = 0;
inline constexpr int kSourceStructured = 1;
inline constexpr int kSourceExternal = 5;
// Caller kinds of the project export.
inline constexpr int kExportProject = 3;
inline constexpr int kExportDivision = 4;

// What the project export dialog chose beside the options record.
struct ProjectExportChoice {
    int scope = 0;              // 0 the section, 1 also its base version, 2 its whole chain
    int selection = 1;          // 1 edited, 2 all plain, 3 structured masters
    bool externalFiles = false; // the external entries' files too
};

// The record and display values the dialog starts from and fills.
struct ProjectExportRequest {
    SectionExportOptions options;
    bool word = false;
    int callerKind = kExportProject;
    int projectLanguage = 0; // 0 English, 1 French
    int filter = 0;          // 0 both, 1 private, 2 public
    bool autoNumber = false;
    bool externalFiles = false;
};

class SectionExport {
public:
    // The project export dialog: fills the request's check values; none on Cancel.
    using AskChoice = std::function<std::optional<ProjectExportChoice>(ProjectExportRequest&)>;

    SectionExport(RixPIO& store, SYSIO& settings, QWidget* owner) : store_(store), settings_(settings), owner_(owner) {}
    void setAskChoice(AskChoice ask) { askChoice_ = std::move(ask); }

    // Commands 32824 (Word) and 32847 (master) on code; a division row (no
    // code) exports the rows given instead.
    StoreError exportCurrent(codenum code, bool word, int slot, const std::vector<codenum>& rows);
    StoreError exportSectionToFolder(codenum code, int target, int kind);
    // Exports one section, asks before it replaces a file, reports the outcome.
    StoreError exportOneSection(codenum code, SectionExportOptions* options, std::string& name,
                                const std::string& folder);
    // The project (or the given rows for a division export): dialog, folder,
    // export, summary; answers how many sections were written.
    int exportSections(int slot, bool word, int callerKind, const std::vector<codenum>& rows);
    StoreError exportMarkedSections(int slot, int& exported, int& external, bool word, SectionExportOptions& options,
                                    const std::string& folder);

    // The export settings of a written-back file: a master file under the given path.
    static SectionExportOptions writeBackOptions();

private:
    std::string& rememberedFolder(int target) const;
    void remember(int target, const std::string& folder) const;
    int numberFormat() const;
    ProjectExportRequest projectRequest(int slot, bool word, int callerKind) const;

    RixPIO& store_;
    SYSIO& settings_;
    QWidget* owner_;
    AskChoice askChoice_;
};

// A folder as a remembered folder: ends with '/'.
std::string asRememberedFolder(std::string folder);

} // namespace tamrin
