#pragma once
// Test and benchmark aid: installer packages (projects of kind 6) written by
// the store itself, with master sections in divisions and collections,
// deletion entries and product entries.
#include "platform/FixedField.h"
#include "projectview/installer/InstallerTables.h"
#include "store/project/RixPIO.h"
#include "store/project/SectionEntryText.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace tamrin::testing {

struct PackageEntry {
    std::string number;                  // six characters, stored as they stand
    std::vector<int> divisions = {};     // 1-29
    std::vector<int> collections = {};   // 1-20
    bool deletion = false;
    std::uint8_t products = 0;           // installer::productBit values
    int language = -1;                   // -1 both, 0 English, 1 French
    int sourceType = 1;
    std::string storedName = "SECTION.sgm";
    int day = 4;                         // of 2020/05, 10:20:30
};

inline SectionEntry packageEntry(const PackageEntry& p)
{
    SectionEntry e;
    e.sourceType = p.sourceType;
    e.level = 0;
    e.requiredFlag = 1;
    std::memcpy(e.number.data(), p.number.data(), std::min(p.number.size(), e.number.size()));
    setTitle(e, "Section " + p.number);
    e.languageBits = 0xC0;
    e.date.set(2020, 5, p.day, 10, 20, 30);
    std::uint32_t divisions = 0, collections = 0;
    for (int d : p.divisions)
        divisions |= 1u << d;
    for (int c : p.collections)
        collections |= 1u << c;
    if (divisions || collections)
        e.word52 = static_cast<std::int32_t>(divisions | installer::kDivisionWordPresent);
    e.word36 = static_cast<std::int32_t>(collections);
    e.attributeMask = p.deletion ? installer::kDeletionEntry : 0;
    e.flags47 = p.products;
    if (p.language >= 0) {
        e.attributeSet = 0x01;
        e.attributeValues = static_cast<std::uint8_t>(p.language);
    }
    return e;
}

// Writes a package at path (in place of a file there); false when the store refused a step.
inline bool writeInstallerPackage(const std::string& path, const std::vector<PackageEntry>& entries,
                                  const std::string& sgml, std::uint32_t issueWord = 0)
{
    std::filesystem::remove(path);
    RixPIO store;
    int slot = 0;
    if (store.createProject(ProjectHeader::kInstallerPackage, slot, 0, 1, false, path, true) != err::Ok)
        return false;
    store.slot(slot).header->word484 = issueWord;
    bool ok = true;
    for (const PackageEntry& p : entries) {
        codenum code = kNoSection;
        ok = ok && store.addSectionBuffer(slot, packageEntry(p), p.storedName, code, sgml, false, nullptr, 0) ==
                       err::Ok;
    }
    ok = ok && store.saveProject(slot) == err::Ok;
    return store.closeProject(slot, true) == err::Ok && ok;
}

// Opens and loads a package read-only, as start-up does; the slot, or 0.
inline int openInstallerPackage(RixPIO& store, const std::string& path)
{
    int slot = 0;
    const StoreError rc = store.openProject(path, ProjectSlot::kReadOnly, slot);
    if (rc != err::Ok && rc != err::ReadOnly)
        return 0;
    return store.loadProject(slot) == err::Ok ? slot : 0;
}

} // namespace tamrin::testing
