#pragma once
// What the master installer's dialog knows and decides, without widgets: the
// issue being installed and the issue files beside the package, the products
// checked, the target folders per product and language (from the profile or
// their defaults), which controls are live, and OK: the checks, the issue
// switch, the run and the folders remembered afterwards.
#include "projectview/installer/InstallerTables.h"
#include "projectview/installer/MasterInstallRun.h"
#include "sectiontext/export/SectionExportOptions.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamrin {

class InstallProgress;
class RixPIO;
class SYSIO;
struct FormatSettings;

// The controls of the product on the tab that are live.
struct InstallerEnabling {
    bool productBox = true;  // the product's own check box (WordPerfect needs its converter)
    bool wordSheets = false; // 1331, 1332
    bool numberForm = false; // 1327-1330
    bool english = false;    // 1262, 1263
    bool french = false;     // 1264, 1270
};
InstallerEnabling installerEnabling(int product, const std::array<bool, installer::kProducts>& checked,
                                    bool converterInstalled);

struct IssueFile {
    std::string year;
    int index = 0;
    std::string path;
};

// The issue files beside a package ("RixLum_<year>_1" or "RixLum_<year>"
// with the package's extension), newest year first, at most ten.
std::vector<IssueFile> findIssueFiles(const std::string& packagePath);

class InstallerLogic {
public:
    // programFiles: the default base of every target; programFolder: where
    // the WordPerfect converter is looked for.
    InstallerLogic(RixPIO& store, SYSIO& settings, int packageSlot, const std::string& programFiles,
                   const std::string& programFolder);

    int packageSlot() const { return slot_; }
    const SYSIO& settings() const { return settings_; }
    // The package's format settings (its text font).
    const FormatSettings& packageFormat() const;
    int issueIndex() const { return issueIndex_; }
    const std::string& issueYear() const { return issueYear_; }

    // ---- issues ----
    const std::vector<IssueFile>& issueFiles() const { return issueFiles_; }
    // The combo row of the package's own issue, or -1 (then the first row shows).
    int issueRow() const { return issueRow_; }
    int selectedRow() const { return selectedRow_; }
    bool issueChoosable() const { return issueFiles_.size() > 1 && issueRow_ >= 0; }
    // A row chosen: the targets follow that issue's profile values or defaults.
    void selectIssue(int row);

    // ---- products and folders ----
    bool converterInstalled() const { return !converter_.empty(); }
    const std::string& converterExpectedAt() const { return converterExpectedAt_; }
    bool checked(int product) const { return checked_[static_cast<std::size_t>(product)]; }
    const std::array<bool, installer::kProducts>& checkedProducts() const { return checked_; }
    // True when the product's tab should come to the front (it was switched on).
    bool setChecked(int product, bool on);
    int currentProduct() const { return current_; }
    void showProduct(int product);
    InstallerEnabling enabling() const { return installerEnabling(current_, checked_, converterInstalled()); }
    const std::string& target(int product, bool french) const;
    // The text of a folder edit of the product on the tab.
    void editFolder(bool french, const std::string& text);
    // Leaving an edit (or the tab): a pending text gets its final '/'.
    void completePending();
    // A folder the chooser gave: the new base and the target under it.
    void browseChosen(bool french, const std::string& folder);
    const std::string& base(int product, bool french) const;
    void defaultTargetFolders();
    std::string defaultTarget(int product, bool french) const;

    // ---- the Word export choices ----
    int headerNumberFormat = 1; // radio index 0-2: number format 1-3
    // The package's text font was chosen for the Word files (button 1332).
    void chooseSectionFont() { sectionFont_ = true; }
    // The options the run takes, prepared as at its start.
    InstallChoice runChoice() const;
    const SectionExportOptions& wordSettings() const { return word_; }

    // ---- OK ----
    // Why OK cannot go on (a message to show), or empty.
    std::string refusal() const;
    // Puts the chosen issue's package in place of the current one when they
    // differ; the old one closes only once the new one is open and checked.
    // Empty on success, else the message to show.
    std::string switchIssue();
    // The run; 0 or 165.
    int install(InstallProgress* progress);
    // After a complete run: targets that differ from their defaults go into
    // the profile, those equal to them leave it.
    void rememberFolders() const;
    // OK as a whole: a refusal or a failed switch is shown and keeps the dialog
    // open (false); otherwise the run, and after a complete one the folders.
    // makeProgress makes the run's display once the run is sure to start.
    bool accept(const std::function<std::unique_ptr<InstallProgress>()>& makeProgress);

private:
    std::string& targetRef(int product, bool french);

    RixPIO& store_;
    SYSIO& settings_;
    int slot_;
    int issueIndex_;
    std::string issueYear_;
    std::string packageYear_;
    std::vector<IssueFile> issueFiles_;
    int issueRow_ = -1;
    int selectedRow_ = -1;
    std::array<bool, installer::kProducts> checked_{true, true, false, false};
    std::string defaultBase_;
    std::array<std::string, installer::kProducts> targetsEnglish_, targetsFrench_, basesEnglish_, basesFrench_;
    int current_ = 0;
    int pendingEnglish_ = -1, pendingFrench_ = -1;
    std::string converter_, converterExpectedAt_;
    SectionExportOptions word_, wordPerfect_, plus_;
    bool sectionFont_ = false;
};

} // namespace tamrin
