/*
 * Keeps the commands as one macro list and expands it twice: into integer constants in cmdid, and
 * into kCommandTable, which commandEntry() searches by number. Because both come from the same
 * rows, a constant and its table entry cannot drift apart. A compile-time check then refuses the
 * build if two rows share a number. Everything here is constant, so there is no set-up order at
 * run time, and other files may use the table even while their own globals are being initialised.
 */
#pragma once
// The program's command ids, named once. Menus, the toolbar, accelerators,
// command handlers, enable rules and tests name a command as cmdid::FileNew and
// never by its number; the numbers are those the project files, the help pages
// and the editor protocol already know, so they never change.
//
// One line a command: its name, its number, and the catalogue strings (0 when
// none) its menu item shows in place of its own text in some states.

namespace tamrin {

// Catalogue strings a command's menu item may show in place of its own text,
// and the captions of its window.
namespace cmdtext {
// A string number, not a command id: commandEntry(32788) finds nothing. SectionEdit's row carries
// it as its first string and has no second one, so code that shows it gets the number from
// menuText.
inline constexpr int EditSection = 32788;     // Edit on a section row
// SectionOpen's row puts this one in the third column, so it arrives as menuText. The column order
// carries the meaning: swapping the two strings in the row would compile and show the wrong
// language.
inline constexpr int EditAsFrench = 32789;    // Edit in the Other Language, French project
// Stands in the fourth column of SectionOpen's row and arrives as otherMenuText.
inline constexpr int EditAsEnglish = 32790;   // the same, English project
// Belongs to SectionToggleRemoved alone. SectionRestore is a separate command with its own number,
// 32822, and has 0 in both string columns.
inline constexpr int RestoreSection = 32793;  // Toggle Removed on a removed section
// The captions of the windows two commands open.
inline constexpr int AddSectionsTitle = 57348;
// No row of the list refers to the two caption numbers, so they cannot be reached through
// commandEntry(); code that needs one has to name the constant. The rows of AddSections and
// ImportDocuments hold 0 in both string columns.
inline constexpr int ImportDocumentsTitle = 57349;
} // namespace cmdtext

// clang-format off
#define TAMRIN_COMMANDS(C)                                                                          \
    /* File */                                                                                      \
    C(FileNew,                     57600, 0, 0)                                                     \
    C(FileOpen,                    57601, 0, 0)                                                     \
    C(FileClose,                   57602, 0, 0)                                                     \
    C(FileSave,                    57603, 0, 0)                                                     \
    C(FileSaveAs,                  57604, 0, 0)                                                     \
    C(FilePrintSetup,              57606, 0, 0)                                                     \
    C(RecentFileFirst,             57616, 0, 0) /* the recent projects take the ids from here */   \
    C(NewEmptyProject,             32771, 0, 0)                                                     \
    C(OpenProjectFile,             32772, 0, 0)                                                     \
    C(EditOutsideFile,             32791, 0, 0)                                                     \
    C(ImportOldProject,            32794, 0, 0)                                                     \
    C(ImportDocuments,             32818, 0, 0)                                                     \
    C(OpenDemoProject,             32849, 0, 0)                                                     \
    C(ClearRecentFiles,            32813, 0, 0)                                                     \
    C(AppExit,                     57665, 0, 0)                                                     \
    /* Edit */                                                                                      \
    C(EditUndo,                    57643, 0, 0)                                                     \
    C(EditRedo,                    57644, 0, 0)                                                     \
    /* View */                                                                                      \
    C(ViewToolbar,                 59392, 0, 0)                                                     \
    C(ViewStatusBar,               59393, 0, 0)                                                     \
    C(DivisionTitles,              32826, 0, 0)                                                     \
    C(HeaderWindow,                32828, 0, 0)                                                     \
    /* Tools */                                                                                     \
    C(SystemPreferences,           32810, 0, 0)                                                     \
    C(ResetSystemPreferences,      32827, 0, 0)                                                     \
    /* Window */                                                                                    \
    C(WindowArrange,               57649, 0, 0)                                                     \
    C(WindowCascade,               57650, 0, 0)                                                     \
    C(WindowTile,                  57651, 0, 0)                                                     \
    /* Help */                                                                                      \
    C(HelpTopics,                  57667, 0, 0)                                                     \
    C(Help,                        57670, 0, 0)                                                     \
    C(HelpEnglishContents,         32843, 0, 0)                                                     \
    C(HelpFrenchContents,          32844, 0, 0)                                                     \
    C(AppAbout,                    57664, 0, 0)                                                     \
    /* Project */                                                                                   \
    C(ProjectProperties,           32779, 0, 0)                                                     \
    C(AddSections,                 32819, 0, 0)                                                     \
    C(NewSection,                  32907, 0, 0)                                                     \
    C(AddExternalSections,         32775, 0, 0)                                                     \
    C(LinkToProject,               32877, 0, 0)                                                     \
    C(CopySectionsToNewProject,    32830, 0, 0)                                                     \
    C(ProjectHeaderWindow,         32850, 32832, 32833)                                             \
    C(NewHeaderWindow,             32829, 0, 0)                                                     \
    C(ChangeHeaders,               32777, 239, 241)                                                 \
    C(ResizeHeaders,               32842, 240, 242)                                                 \
    C(RenumberTo2004,              32862, 0, 0)                                                     \
    C(RenumberSections,            32860, 0, 0)                                                     \
    C(ConvertNumbersInFile,        32863, 0, 0)                                                     \
    C(UppercaseSectionTitles,      32859, 0, 0)                                                     \
    C(RefreshList,                 32839, 0, 0)                                                     \
    C(ProjectStatistics,           32782, 0, 0)                                                     \
    C(ProjectNotes,                32783, 0, 0)                                                     \
    C(ProjectArchive,              32784, 0, 0)                                                     \
    C(ProjectBackup,               32786, 0, 0)                                                     \
    /* Section */                                                                                   \
    C(SectionEdit,                 32812, cmdtext::EditSection, 0)                                  \
    C(SectionOpen,                 32821, cmdtext::EditAsFrench, cmdtext::EditAsEnglish)            \
    C(NewEditingWindow,            32792, 0, 0)                                                     \
    C(SectionRemove,               32776, 0, 0)                                                     \
    C(SectionRestore,              32822, 0, 0)                                                     \
    C(SectionToggleRemoved,        32823, cmdtext::RestoreSection, 0)                               \
    C(PrintSections,               32801, 0, 0)                                                     \
    C(PrintCurrentSection,         32835, 0, 0)                                                     \
    C(PrintCurrentSectionOptions,  32836, 0, 0)                                                     \
    C(UpdateStandards,             32797, 0, 0)                                                     \
    C(SpellCheck,                  32798, 0, 0)                                                     \
    C(GlobalReplace,               32800, 0, 0)                                                     \
    C(DropSpecNotes,               32802, 0, 0) /* heads the editor functions' popup */             \
    C(DropOptions,                 32803, 0, 0)                                                     \
    C(Reformat,                    32804, 0, 0)                                                     \
    C(RenumberParagraphs,          32805, 0, 0)                                                     \
    C(SeparateLanguagesYes,        32806, 0, 0)                                                     \
    C(JoinLanguages,               32807, 0, 0)                                                     \
    C(SeparateLanguagesNo,         32808, 0, 0)                                                     \
    C(OpenWithProgram,             32809, 0, 0)                                                     \
    C(ExportSectionToWord,         32824, 0, 0)                                                     \
    C(ExportSectionAsMaster,       32847, 0, 0)                                                     \
    C(ExportSectionsToWord,        32838, 0, 0)                                                     \
    C(ExportSectionsAsMasters,     32837, 0, 0)                                                     \
    C(ResetAllOverrides,           32852, 0, 0)                                                     \
    C(ResetDocumentWidth,          32853, 0, 0)                                                     \
    C(ResetFont,                   32854, 0, 0)                                                     \
    C(ResetFontSize,               32855, 0, 0)                                                     \
    C(ResetJustification,          32856, 0, 0)                                                     \
    C(ResetTabs,                   32857, 0, 0)                                                     \
    C(ResetHeaderLayout,           32875, 0, 0)                                                     \
    C(ResetHeaderHeight,           32865, 0, 0)                                                     \
    C(ResetHeaderStyle,            32866, 0, 0)                                                     \
    C(ResetHeaderWidth,            32867, 0, 0)                                                     \
    C(ResetHeaderUnderline,        32868, 0, 0)                                                     \
    C(ResetProjectField,           32869, 0, 0)                                                     \
    C(ResetSecondTitleField,       32870, 0, 0)                                                     \
    C(ResetSectionTitleField,      32871, 0, 0)                                                     \
    C(ResetSectionNumberField,     32872, 0, 0)                                                     \
    C(ResetPageField,              32873, 0, 0)                                                     \
    C(ResetDateField,              32874, 0, 0)                                                     \
    /* Reports: each in both languages, the view's and the other one */                            \
    C(ContentsBoth,                32780, 0, 0)                                                     \
    C(ContentsCurrent,             32895, 0, 0)                                                     \
    C(ContentsOther,               32896, 0, 0)                                                     \
    C(RelatedBoth,                 32781, 0, 0)                                                     \
    C(RelatedCurrent,              32897, 0, 0)                                                     \
    C(RelatedOther,                32898, 0, 0)                                                     \
    C(StandardsBoth,               32901, 0, 0)                                                     \
    C(StandardsCurrent,            32902, 0, 0)                                                     \
    C(StandardsOther,              32903, 0, 0)                                                     \
    C(UppercaseBoth,               32904, 0, 0)                                                     \
    C(UppercaseCurrent,            32905, 0, 0)                                                     \
    C(UppercaseOther,              32906, 0, 0)                                                     \
    C(FindSelectedBoth,            32909, 0, 0)                                                     \
    C(FindSelectedCurrent,         32910, 0, 0)                                                     \
    C(FindSelectedOther,           32911, 0, 0)                                                     \
    C(ReplaceProjectBoth,          32912, 0, 0)                                                     \
    C(ReplaceProjectCurrent,       32913, 0, 0)                                                     \
    C(ReplaceProjectOther,         32914, 0, 0)                                                     \
    C(PrintBoth,                   32785, 0, 0)                                                     \
    C(PrintCurrent,                32890, 0, 0)                                                     \
    C(PrintOther,                  32891, 0, 0)                                                     \
    C(PrintInterleaved,            32894, 0, 0)
// clang-format on

namespace cmdid {
// Turns C(FileNew, 57600, 0, 0) into a constant FileNew equal to 57600 and drops the two strings.
// Being constexpr, the constants can serve as case labels, where a repeated number would be an
// error too. Two rows with the same name fail right here as a redefinition, so names are kept
// unique by this expansion and numbers by the assertion further down.
#define TAMRIN_COMMAND_ID(name, number, text, otherText) inline constexpr int name = number;
// The list puts no punctuation between rows, because this expansion ends each with a semicolon and
// the table's with a comma. Notes inside the list must be block comments: lines ending in a
// backslash are joined before comments are removed, so a double-slash note would swallow every row
// after it. The last row has no backslash, and needs one when another row is added below it.
TAMRIN_COMMANDS(TAMRIN_COMMAND_ID)
#undef TAMRIN_COMMAND_ID
} // namespace cmdid

// One row of the list as data. The member order must match the braces in TAMRIN_COMMAND_ENTRY,
// which put the number before the name although the row has them the other way round. The two
// string members are both int, so exchanging them here would still compile and silently swap the
// menu texts.
struct CommandEntry {
    // Unique within the table, but the rows follow the menus and not the numbers, so a binary
    // search would not work. There are gaps as well: a number between two known ids need not be a
    // command.
    int id;
    // The row's name as a string literal, without the cmdid prefix, for example "FileNew". It
    // lives as long as the program and must not be freed. Renaming a row changes this text along
    // with the constant.
    const char* name;
    // Test for 0 before looking the string up. Some rows give a constant from cmdtext and others a
    // bare number, such as 239 for ChangeHeaders; both end up here as plain catalogue numbers.
    int menuText;      // catalogue string shown in place of the item's text, 0 none
    // In the present list this is set only where menuText is set too, as with ResizeHeaders, which
    // has 240 and 242. SectionEdit and SectionToggleRemoved have a first string but no second.
    int otherMenuText; // a second such string, 0 none
};

// The row C(ChangeHeaders, 32777, 239, 241) becomes {32777, "ChangeHeaders", 239, 241}. The array
// takes its size from the rows, so no count has to be kept in step. Being inline, it is one array
// for the whole program, and entry pointers obtained in different source files compare equal.
inline constexpr CommandEntry kCommandTable[] = {
#define TAMRIN_COMMAND_ENTRY(name, number, text, otherText) {number, #name, text, otherText},
    TAMRIN_COMMANDS(TAMRIN_COMMAND_ENTRY)
#undef TAMRIN_COMMAND_ENTRY
};

// Compares the number of each entry with that of each other entry, work that grows with the square
// of the rows but is done by the compiler for the assertion below. Names and string numbers are
// not compared, so rows may share a catalogue string. It sees only the numbers written in the
// list: RecentFileFirst counts as 57616 alone, so the ids after it that recent projects take must
// be kept free by hand.
constexpr bool commandIdsDistinct()
{
    // Both loops must bind by reference. The address test is what keeps an entry from being
    // compared with itself; with copies the addresses would differ, and the first entry would
    // already be reported as its own duplicate.
    for (const CommandEntry& a : kCommandTable)
        for (const CommandEntry& b : kCommandTable)
            if (&a != &b && a.id == b.id)
                return false;
    // Reached once no pair has matched. Each pair is met twice, as a with b and as b with a, which
    // costs a little time but cannot change the answer.
    return true;
}
// Giving a new row the number 57600, which FileNew holds, stops every source file that includes
// this header from compiling. The assertion has to follow the function's body, since a constexpr
// function can be evaluated only once it is defined.
static_assert(commandIdsDistinct(), "two commands share a number");

// The entry of a command id; null for an id the table lacks.
constexpr const CommandEntry* commandEntry(int id)
{
    // A plain scan from the top. Stopping at the first match is enough because the assertion rules
    // out a second one. With 32777 it returns the ChangeHeaders entry. The pointer leads into the
    // static table, so it stays valid and the caller does not own it.
    for (const CommandEntry& e : kCommandTable)
        if (e.id == id)
            return &e;
    // Callers must test for this before reading a member. It happens for 0, which no row uses, for
    // string numbers such as 32788, and for 57617, since only the first of the recent-project ids
    // has an entry.
    return nullptr;
}

} // namespace tamrin
