#pragma once
// The system settings: the user's preferences (kept in the profile section
// "Settings"), the folders the program works with, and a few values held for
// the run of the program. The application makes one at start-up and installs
// it as an application singleton.
#include "sectiontext/meta/FindTextSettings.h"

#include <functional>
#include <string>

namespace tamrin {

// Every stored setting, named as in the profile. Switches hold 0/1. The block
// is copied whole by the preference pages.
struct SystemSettings {
    int EditFitTextInWindow = 0;
    int EditOpenWindowsFull = 1;
    int EditShowIconBar = 1;
    int SuppressRepaginateOnSave = 0;
    int SuppressAutoFormatOnOpenAndPrint = 0;
    int ViewRetiredSections = 0;
    int TrackTreeToList = 0;
    int TrackListToTree = 1;
    int ShowUserNameOverUserNumber = 0;
    int ViewImportedSections = 1;
    int AllowChanges2Imported = 1;
    int ViewSectionListByDivision = 0;
    int ViewStructuredSections = 1;
    int ShowSectionMarkup = 1;
    int ShowStandardHyperlinks = 1;
    int DefaultViewLanguage = 0;
    int ViewSectionsForTranslation = 0;
    int DefaultNewProjectLanguage = 0;
    int DefaultNewProjectHeaderLayout = 1;
    int DefaultFiltertoPrivatePublic = 0;
    int AutoOpenHeaderWindow = 0;
    int ViewHeaderSectionLayout = 0;
    int DefaultProjectEditor = 0;
    int HeaderSectionNumberFormatExpanded = 1;
    int HeaderSectionNumberWidthAdjust = 0;
    int HeaderSectionNumberMatchLongerFormat = 0;
    int DefaultWordExportAutoNumberParagraphs = 0;
    int DefaultWordExportUseProjectAttributes = 0;
    int DefaultWordExportCSCPageLayout = 0;
    int DefaultWordExportCSCLayoutFormat = 0;
    int DefaultWordExportHeaderFormat = 0;
    int DefaultWordExportHeaderFormatBold = 0;
    int DefaultWordExportHeaderFormatUppercase = 0;
    int DefaultWordExportHeaderFormatLineAbove = 1;
    int DefaultWordExportHeaderFormatLineBelow = 1;
    int DefaultWordExportPartNameUnderlined = 1;
    int DefaultWordExportPartNameBold = 0;
    int DefaultWordExportArticleUnderlined = 1;
    int DefaultWordExportArticleBold = 0;
    int DefaultWordExportArticleUppercase = 0;
    int DefaultWordExportSpecNoteUnderlined = 1;
    int DefaultWordExportSpecNoteBold = 0;
    int DefaultWordExportSpecNoteHidden = 0;
    int DefaultWordExportSendEndOfSection = 0;
    int DefaultWordExportSendEndOfSectionBold = 0;
    int DefaultWordExportDoubleSidedMargins = 1;
    int DefaultPrintAlignCSCArticleTitles = 0;
    int PrintAllSeparatorPages = 0;
    int PrintFloatingFooter = 0;
    int OpenLastProject = 0;
    int OpenProjectWithSavedProperties = 0; // 0 built-in, 1 profile, 2 data source
    int OpenProjectMaximised = 0;
    int AutoSaveSectionEdits = 1;
    int ViewDebuggingData = 0;
    int ViewSaveOverSections = 0;
    int ShowDebugHeaderStatusBar = 1;
    int ViewRemovedSections = 0;
    char AddFilePath[256] = "";
    char AddMSWordFilePath[256] = "";
    char SaveFilePath[256] = "";
    char OpenProjectPath[256] = "";
    char OpenSectionPath[256] = "";
    char ImportRix1ProjectPath[256] = "";
    int FileListColumnOrderIndices[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    int FileListColumnEnabledSwitches[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    int FirstTimeIn = 1;
};

// The folders found at start-up. Folders of files end with '/'; the known
// folders come as the system gives them, without.
struct SystemFolders {
    char workingFolder[256] = "";
    char programFileName[256] = "";
    char programFolder[256] = "";
    char moduleFolder[256] = "";
    char documentsFolder[256] = "";
    char commonDataFolder[256] = "";
    char programFilesFolder[256] = "";
    char windowsFolder[256] = "";
    char windowsDrive[4] = "";
};

// The stand-in for the folder dialogs' starting point of a fresh profile.
inline constexpr const char* kDefaultTempFolder = "/tmp/";

class SYSIO {
public:
    SYSIO(); // the built-in defaults; no folders yet

    SystemSettings settings;
    SystemFolders folders;
    int windowsFamily = 0; // 0: not a Windows system
    int uiLanguage = 0;    // 0 English, 1 French
    bool debugTrace = false;
    FindTextSettings findText;
    // Target folders of the exports, remembered for the run of the program;
    // each ends with '/' (the documents folder until an export chooses one).
    std::string masterExportFolder;
    std::string wordExportFolder;
    std::string externalFileFolder;
    // For the run only (never in the profile): the section tree of a project
    // window hangs its sections under one root item named after the project.
    int projectTree = 1;

    // Reads every setting from the user's profile; absent values keep theirs.
    void loadSettings();
    // Writes every changed setting; true only when every write succeeded.
    bool saveSettings();
    // Back to the built-in defaults, then the folders are found again.
    void resetSettings();
    // Sets ViewDebuggingData to 1 in the profile unless it already reads 1.
    bool enableDebuggingData();

    // Folders and environment.
    void setCWD();
    void detectWindowsVersion();
    // language := 1 when "UILanguage" (user's, else machine-wide) is "FRENCH"
    // in any case, else 0; false (language untouched) when both are empty.
    bool readUILanguage(int& language);
    std::string userOnComputer() const;
    // Copies a file (into destination when that is a folder) or a folder tree,
    // making folders as needed and replacing what is there.
    bool copyFiles(const std::string& destination, const std::string& source);

    // True when the project-defaults data source opens and has a row.
    bool canUseProjectDefaultsDatabase();
    // Where that data source is looked for (tests point it elsewhere).
    std::string projectDefaultsDatabasePath() const;
    std::string projectDefaultsDatabaseOverride;

    // Values of the machine-wide profile; the given fallback when absent.
    // Only a machine-wide profile that exists and cannot be read is reported.
    int machineProfileInt(const std::string& section, const std::string& name, int fallback);
    std::string machineProfileString(const std::string& section, const std::string& name);

private:
    void setDefaults();
    void readColumnLists();
};

// The program folder for a program at modulePath: its folder, except that a
// development build ("VS6Proj" or "VS8Proj" in the path) is cut at its first
// "Debug", "debug", "Release" or "release" folder. Ends with '/'.
std::string programFolderFor(const std::string& modulePath);
// Reads a column list as stored ("00,01,...,08") over defaults (see the profile
// format); order lists that are not a permutation of 0-8 give the defaults.
void parseColumnList(std::string_view stored, int (&values)[9], const int (&defaults)[9]);
bool isColumnPermutation(const int (&values)[9]);
std::string formatColumnList(const int (&values)[9]);

} // namespace tamrin
