#pragma once
// Per-group state of an open project that is never stored: change flags,
// version-chain links, view bookkeeping and the fields of open sections.
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/headers/HdrLayout.h"
#include "store/project/Codenum.h"
#include "store/project/WorkingFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tamrin {

// Attached while a section is handed to an editor; defined with the editing code.
struct EditRequest;

struct OpenSection {
    std::uint32_t characterMode = 0;
    std::unique_ptr<HdrLayout> layout;
    std::unique_ptr<FormatSettings> format;
    // The open text, or the path of the section's working file when
    // textIsWorkingFile is set (kept when the project lets go of it while the
    // edit is open).
    std::optional<std::string> text;
    bool textIsWorkingFile = false;
    FileIdentity workingFile; // the working file as made
    std::uint32_t length = 0;
    std::optional<std::string> name;
    std::uint32_t lastWord = 0;
};

struct GroupRuntimeTable {
    static constexpr std::size_t kItems = 64;
    static constexpr std::uint32_t kNoLinkedSlot = 0xFFFF;
    static constexpr std::uint8_t kUnknownPages = 255;

    template <class T>
    using PerSection = std::array<T, kItems>;

    std::uint32_t groupChanged = 0;
    std::uint32_t linkChanged = 0;
    std::uint32_t countChanged = 0;
    PerSection<std::uint32_t> sectionChanged{};
    PerSection<std::uint16_t> masterCode{};
    PerSection<std::uint16_t> baseCode{};
    PerSection<std::uint16_t> firstSuccessor{};
    PerSection<std::uint16_t> secondSuccessor{};
    PerSection<std::uint16_t> chainMark{};
    std::uint64_t preChangeMask = 0;
    PerSection<std::uint16_t> savedState{};
    PerSection<std::uint32_t> selectionMark{};
    PerSection<std::uint16_t> listPosition{};
    PerSection<std::uint32_t> linkedSlot{};
    PerSection<std::shared_ptr<EditRequest>> editRequest{};
    PerSection<std::uint8_t> pageCount{};
    PerSection<OpenSection> open{};
    // Some stored header layout was off the grid and was clamped when read:
    // the block in memory then differs from the file by that alone.
    bool layoutsClamped = false;

    GroupRuntimeTable();
    ~GroupRuntimeTable();
    GroupRuntimeTable(const GroupRuntimeTable&) = delete;
    GroupRuntimeTable& operator=(const GroupRuntimeTable&) = delete;

    // Puts an item's version-chain fields back to unassigned.
    void resetChain(int item);
    bool anySectionChanged(int itemsInUse) const;
};

} // namespace tamrin
