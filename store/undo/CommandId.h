#pragma once
// Project-wide commands: the number under which a command holds a project's
// command lock and records its undo checkpoint. The numbers are kept with the
// checkpoints and shown in menu texts, so never renumber.
#include <string_view>

namespace tamrin {

using CommandId = int;

namespace cmd {
inline constexpr CommandId Unknown = 0;
inline constexpr CommandId HeaderChange = 1;
inline constexpr CommandId HeaderResize = 2;
inline constexpr CommandId HeaderPrjSet = 3;
inline constexpr CommandId AddRixMaster = 5;
inline constexpr CommandId AddWordMaster = 6;
inline constexpr CommandId AddExtSection = 7;
inline constexpr CommandId EditExtSection = 8;
inline constexpr CommandId SaveSectEdit = 10;
inline constexpr CommandId CloseSectEdit = 11;
inline constexpr CommandId DiscSectEdit = 12;
inline constexpr CommandId CopyToProject = 13;
inline constexpr CommandId FilterMaster = 14;
inline constexpr CommandId RetireFile = 15;
inline constexpr CommandId RestoreFile = 16;
inline constexpr CommandId AddTmpSection = 17;
inline constexpr CommandId ResetSectLevel = 18;
inline constexpr CommandId ResetOverride = 19;
inline constexpr CommandId LocImbedFile = 20;
inline constexpr CommandId UndoLastSect = 21;
inline constexpr CommandId SetPageCount = 22;
inline constexpr CommandId SetPageWidth = 23;
inline constexpr CommandId ListContents = 24;
inline constexpr CommandId RenumberSections = 25;
inline constexpr CommandId UppercaseTitles = 26;
inline constexpr CommandId ReplaceText = 27;
inline constexpr CommandId SaveAsProject = 28;
inline constexpr CommandId ImportPlusPrj = 29;
inline constexpr CommandId PrjPropGeneral = 31;
inline constexpr CommandId PrjPropLoc = 32;
inline constexpr CommandId PrjPropFont = 33;
inline constexpr CommandId PrjPropPage = 34;
inline constexpr CommandId PrjPropPara = 35;
inline constexpr CommandId PrjPropHeader = 36;
inline constexpr CommandId InstallProject = 37;
inline constexpr CommandId TempProject = 38;
inline constexpr CommandId Last = 39;
// Callers used to release "whatever holds the lock" with this; a lock is now
// released only by the id that took it, so 99 is an ordinary (unused) id.
inline constexpr CommandId Any = 99;
} // namespace cmd

struct CommandInfo {
    std::string_view name;     // as kept with the command
    std::string_view undoText; // empty: the command has no undo text
    bool replacesSections;     // undo has to make the replaced versions current again
    std::string_view undoTextFrench = {}; // UTF-8; the French interface's undo text
};

// The table entry of a command; ids outside 0-39 give entry 0 ("**UNKNOWN**").
const CommandInfo& commandInfo(CommandId id);

} // namespace tamrin
