#pragma once
// The pages of the system preference sheet as values: each loads its
// controls from the settings and, after OK, applies them to a copy of the
// whole settings block that it then writes back, so that every page starts
// from what the pages before it stored.
#include <array>
#include <string>

namespace tamrin {

struct SystemSettings;
class SYSIO;

// What the pages ask of the rest of the program when they are applied.
struct SystemApplyEffects {
    int autoSaveMessage = 0;     // 205 (turned on) or 206 (turned off), 0 none
    bool refreshLists = false;   // +210 with 0: list and tree settings changed
    bool closeHeaderWindow = false;
    bool languageChanged = false;
};

struct SystemPPSystem {
    int openLastProject = 0;     // 1016
    int openMaximised = 0;       // 1017
    int language = 0;            // radio 1090: 0 English, 1 French
    int savedProperties = 0;     // radio 1245: 0 built-in, 1 profile, 2 data source
    int autoSave = 0;            // 1018
    void load(const SYSIO& sysio);
    void apply(SYSIO& sysio, SystemApplyEffects& effects) const;
};

struct SystemPPProject {
    int editor = 0;              // radio 1077: 0 the editor program, 1 the editor library
    int headerShowsSection = 0;  // radio 1081
    int autoOpenHeader = 0;      // 1027
    int newProjectLanguage = 0;  // radio 1085: 0 English, 1 French
    int newProjectHeader = 0;    // radio 1088: index, -1 none
    // The language last told to the view page, and whether a click changed it since.
    int announcedLanguage = 0;
    bool languageMarked = false;
    void load(const SYSIO& sysio);
    // Without the editor library beside the program only the editor program can be chosen.
    void forceEditorProgram() { editor = 0; }
    // A click on a language button (0 English, 1 French).
    void clickLanguage(int which);
    // The sibling query: 0 nothing new, else the new language + 1.
    int queryLanguage();
    void apply(SYSIO& sysio, SystemApplyEffects& effects) const;
};

struct SystemPPSectFilter {
    int privatePublic = 0;       // radio 1087
    int numberFormat = 0;        // radio 1332: 0 short, 1 expanded, 2 expanded with width adjustment
    void load(const SYSIO& sysio);
    void apply(SYSIO& sysio) const;
};

struct SystemPPPrinting {
    int alignCscTitles = 0;      // 1345
    int separatorPages = 0;      // 1025
    int floatingFooter = 0;      // 1026
    void load(const SYSIO& sysio);
    void apply(SYSIO& sysio) const;
};

struct SystemPPListTree {
    int retired = 0, trackListToTree = 0, trackTreeToList = 0, byDivision = 0, structured = 0; // 1018-1025
    int imported = 0;            // 1022, shown only
    int changesToImported = 0;   // 1021, shown inverted, never stored
    // Columns Language, History, User, Edited, Pages, Date, Title: switch entries 1, 2, 3, 5, 6, 7, 8.
    std::array<int, 7> columns{};
    static constexpr std::array<int, 7> kColumnEntries{1, 2, 3, 5, 6, 7, 8};
    void load(const SYSIO& sysio);
    void apply(SYSIO& sysio, SystemApplyEffects& effects) const;
};

struct SystemPPSectVwr {
    int viewLanguage = 0;        // radio 1079
    int translation = 0;         // 1023
    int markup = 0;              // 1136
    int hyperlinks = 0;          // 1137
    int projectTree = 1;         // 1135: the tree's root item names the project (for the run only)
    int reserved = 0;            // 1024: always clear, never stored
    void load(const SYSIO& sysio);
    // The page shown: a language the project page announced becomes the view language.
    void onShown(SystemPPProject& project);
    void apply(SYSIO& sysio, SystemApplyEffects& effects) const;
};

struct SystemPPWordExport {
    // The radio values (1 when the second button is checked) and the check boxes.
    int autoNumber = 0, useProjectAttributes = 0, cscPageLayout = 0, cscLayoutFormat = -1, headerFormat = 0;
    int headerBold = 0, headerUppercase = 0, lineAbove = 0, lineBelow = 0;
    int partUnderlined = 0, partBold = 0, articleUnderlined = 0, articleBold = 0, articleUppercase = 0;
    int noteUnderlined = 0, noteBold = 0, noteHidden = 0, endOfSection = 0, endOfSectionBold = 0, doubleSided = 0;
    bool installer = false;
    // Which controls are enabled, as the page's buttons leave them.
    bool layoutFormatEnabled = true;
    bool headerFormatEnabled = true;

    void load(const SYSIO& sysio, bool installerMode);
    // The control states on opening, and the buttons 1342-1345.
    void initControls();
    void clickPageLayout(bool on);     // 1342 off, 1343 on
    void clickLayoutFormat(int format); // 1344 (0), 1345 (1)
    // 1: page layout off; 2: layout format 1.
    void applyPreset(int preset);
    void apply(SYSIO& sysio) const;
};

struct SystemPPSectEdit {
    int fitText = 0, windowsFull = 0, iconBar = 0, noRepaginate = 0, noAutoFormat = 0; // 1014, 1013, 1015, 1027, 1028
    void load(const SYSIO& sysio);
    void apply(SYSIO& sysio) const;
};

struct SystemSheetValues {
    SystemPPSystem system;
    SystemPPProject project;
    SystemPPSectFilter sectFilter;
    SystemPPPrinting printing;
    SystemPPListTree listTree;
    SystemPPSectVwr sectVwr;
    SystemPPWordExport wordExport;
    SystemPPSectEdit sectEdit;

    // editorLibraryPresent: the editor library lies in the program folder.
    void load(const SYSIO& sysio, bool editorLibraryPresent);
    // The pages in the sheet's order; what the rest of the program must do.
    SystemApplyEffects apply(SYSIO& sysio) const;
};

} // namespace tamrin
