#pragma once
// One installation of a master issue from an installer package: the package's
// master sections written per division and collection, per language, into
// each checked product's target folders (".sgm" copies, ".rtf" exports,
// ".wpd" conversions by the outside converter, ".mas" exports), withdrawn
// sections' files deleted, product entries copied, and a closing summary.
// Every file is written beside its name and renamed into place, so a failure
// or a cancel never leaves half a file; only files written are counted.
#include "platform/StoreError.h"
#include "projectview/installer/InstallerTables.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "store/project/Codenum.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tamrin {

class InstallProgress;
class RixPIO;
struct HdrLayout;
struct SectionEntry;

struct InstallChoice {
    std::array<bool, installer::kProducts> products{};
    // Target folders per product, ending with '/' (product 0: english only).
    std::array<std::string, installer::kProducts> english, french;
    // Prepared by the dialog: the run sets only the target kind, the number
    // format and the language.
    SectionExportOptions word, wordPerfect, plus;
    int numberFormat = 2;
    // The outside WordPerfect converter's absolute path; empty when it is not installed.
    std::string converter;
    std::string converterExpectedAt;
    int converterLimitMs = 120000;
};

// The files of one run, as counted.
struct InstallCounts {
    int structured = 0, word = 0, wordPerfect = 0, plus = 0, entries = 0, deleted = 0;
    int written() const { return structured + word + wordPerfect + plus + entries; }
};

class MasterInstallRun {
public:
    static constexpr int kCancelled = 165;
    static constexpr int kFolderNotMade = -44;

    // progress may be null (the run goes on without a display).
    MasterInstallRun(RixPIO& store, int packageSlot, InstallChoice choice, InstallProgress* progress);

    // 0 after a complete run, 165 after a cancelled one.
    int installMasters();

    const InstallCounts& counts() const { return counts_; }
    int progressStep() const { return progressStep_; }
    int progressTotal() const { return total_; }

    // The folders of a division (kind 0) or collection (kind 1), ending with '/'.
    std::string structuredFolder(int kind, int number) const;
    std::string wordFolder(int language, int kind, int number) const;
    std::string wordPerfectFolder(int language, int kind, int number) const;
    std::string plusFolder(int language, int kind, int number) const;

private:
    struct Member {
        codenum code = kNoSection;
        std::uint32_t divisions = 0;   // bits 1-29
        std::uint32_t collections = 0; // bits 1-20
        std::size_t index = 0;         // into the done words
    };
    using KeyMap = std::map<std::string, Member>; // ordered: the keys ascend byte by byte

    void collectEntries();
    void installDivision(int kind, int number, int language);
    void deleteDivisionFiles(int kind, int number, int language);
    void installEntry(codenum code, int language, int& counter, bool countOnly);
    StoreError copyEntryFile(codenum code, const std::string& folder);
    bool pumpMessages();
    void advance();

    // One product's file of a section; each reports its own failure and
    // returns true when the file was written.
    bool writeStructured(const Member& m, const std::string& key, const std::string& folder);
    bool writeWord(const Member& m, const std::string& key, const std::string& folder);
    bool writeWordPerfect(const Member& m, const std::string& key, const std::string& folder);
    bool writePlus(const Member& m, const std::string& key, const std::string& folder);
    bool exportInto(const Member& m, const std::string& key, const std::string& folder, SectionExportOptions options,
                    const HdrLayout& layout);
    bool makeFolder(const std::string& folder);
    void stamp(const std::string& path, codenum code);
    std::string productFolder(int product, int language, int kind, int number) const;
    std::string prefixedName(const std::string& key, int language, const char* extension) const;
    bool belongs(const Member& m, int kind, int number) const;
    void showSummary() const;
    bool languageFits(const SectionEntry& e, int language) const;

    RixPIO& store_;
    int slot_;
    InstallChoice choice_;
    InstallProgress* progress_;
    std::vector<codenum> filtered_;
    KeyMap masters_, deletions_;
    std::uint32_t masterDivisions_ = 0, masterCollections_ = 0, deletedDivisions_ = 0, deletedCollections_ = 0;
    std::vector<std::uint32_t> doneDivisions_, doneCollections_;
    int productFiles_ = 0;
    InstallCounts counts_;
    int progressStep_ = 0;
    int total_ = 0;
    int lastPumped_ = 0;
    bool cancelled_ = false;
    bool converterReady_ = false;
};

} // namespace tamrin
