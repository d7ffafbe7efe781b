/*
 * Keeps the program's settings in memory and moves them to and from the user's profile, driven by
 * two tables that pair a stored name with a member of SystemSettings. Unless a row's flags say
 * otherwise, loading leaves a field alone when nothing is stored, so setDefaults has to run first,
 * as the constructor sees to. saveSettings walks the same tables and reverses the encoding that
 * loadSettings undoes. The two file-list column settings are kept as comma-separated text and take
 * their own path through parseColumnList and formatColumnList.
 */
#include "store/settings/SYSIO.h"

#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "store/settings/ProfileValues.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace tamrin {
namespace {

// Switch rows go through readSwitch and writeSwitch, which treat the stored number as on or off;
// Int rows keep the number and may carry the special flags.
enum class Kind { Switch, Int };
// MachineFallback and the flags after it affect Int rows only, because loadSettings finishes a
// Switch row before it tests them.
enum Flags : unsigned {
    Read = 1,
    Write = 2,
    MachineFallback = 4, // absent from the user's profile: the machine-wide value
    HeaderLayout = 8,    // a present value other than 1 or 2 becomes 0
    ReadDefaultZero = 16, // read with default 0: absent sets 0, only -1 keeps
    StoredPlusOne = 32,   // OpenProjectWithSavedProperties
};

// The member pointer lets one loop reach any int of SystemSettings through settings.*(s.field), so
// a new setting needs a row here rather than code in both load and save.
struct IntSetting {
    const char* name;
    int SystemSettings::*field;
    Kind kind;
    unsigned flags;
};

// The stored name is the member's own name turned into text, so renaming a member also changes the
// profile entry it reads and writes.
#define TAMRIN_SW(name) {#name, &SystemSettings::name, Kind::Switch, Read | Write}
// Without Write, saveSettings skips the row, so these entries keep whatever the profile holds.
#define TAMRIN_SW_R(name) {#name, &SystemSettings::name, Kind::Switch, Read}
#define TAMRIN_INT(name, extra) {#name, &SystemSettings::name, Kind::Int, Read | Write | (extra)}

// In the order they are read.
const IntSetting kIntSettings[] = {
    TAMRIN_SW(EditFitTextInWindow),
    TAMRIN_SW(EditOpenWindowsFull),
    TAMRIN_SW(EditShowIconBar),
    TAMRIN_SW(SuppressRepaginateOnSave),
    TAMRIN_SW(SuppressAutoFormatOnOpenAndPrint),
    TAMRIN_SW(ViewRetiredSections),
    TAMRIN_SW(TrackTreeToList),
    TAMRIN_SW(TrackListToTree),
    TAMRIN_SW(ShowUserNameOverUserNumber),
    TAMRIN_SW(ViewImportedSections),
    TAMRIN_SW(AllowChanges2Imported),
    TAMRIN_SW(ViewSectionListByDivision),
    TAMRIN_SW(ViewStructuredSections),
    TAMRIN_SW(ShowSectionMarkup),
    TAMRIN_SW(ShowStandardHyperlinks),
    TAMRIN_INT(DefaultViewLanguage, MachineFallback),
    TAMRIN_SW(ViewSectionsForTranslation),
    TAMRIN_INT(DefaultNewProjectLanguage, MachineFallback),
    TAMRIN_INT(DefaultNewProjectHeaderLayout, HeaderLayout),
    TAMRIN_INT(DefaultFiltertoPrivatePublic, 0),
    TAMRIN_SW(AutoOpenHeaderWindow),
    TAMRIN_INT(ViewHeaderSectionLayout, 0),
    TAMRIN_INT(DefaultProjectEditor, ReadDefaultZero),
    TAMRIN_SW(HeaderSectionNumberFormatExpanded),
    TAMRIN_SW(HeaderSectionNumberWidthAdjust),
    TAMRIN_SW(HeaderSectionNumberMatchLongerFormat),
    TAMRIN_SW(DefaultWordExportAutoNumberParagraphs),
    TAMRIN_SW(DefaultWordExportUseProjectAttributes),
    TAMRIN_SW(DefaultWordExportCSCPageLayout),
    TAMRIN_SW(DefaultWordExportCSCLayoutFormat),
    TAMRIN_SW(DefaultWordExportHeaderFormat),
    TAMRIN_SW(DefaultWordExportHeaderFormatBold),
    TAMRIN_SW(DefaultWordExportHeaderFormatUppercase),
    TAMRIN_SW(DefaultWordExportHeaderFormatLineAbove),
    TAMRIN_SW(DefaultWordExportHeaderFormatLineBelow),
    TAMRIN_SW(DefaultWordExportPartNameUnderlined),
    TAMRIN_SW(DefaultWordExportPartNameBold),
    TAMRIN_SW(DefaultWordExportArticleUnderlined),
    TAMRIN_SW(DefaultWordExportArticleBold),
    TAMRIN_SW(DefaultWordExportArticleUppercase),
    TAMRIN_SW(DefaultWordExportSpecNoteUnderlined),
    TAMRIN_SW(DefaultWordExportSpecNoteBold),
    TAMRIN_SW(DefaultWordExportSpecNoteHidden),
    TAMRIN_SW(DefaultWordExportSendEndOfSection),
    TAMRIN_SW(DefaultWordExportSendEndOfSectionBold),
    TAMRIN_SW(DefaultWordExportDoubleSidedMargins),
    TAMRIN_SW(DefaultPrintAlignCSCArticleTitles),
    TAMRIN_SW(PrintAllSeparatorPages),
    TAMRIN_SW(PrintFloatingFooter),
    TAMRIN_SW(OpenLastProject),
    TAMRIN_INT(OpenProjectWithSavedProperties, StoredPlusOne),
    TAMRIN_SW(OpenProjectMaximised),
    TAMRIN_SW(AutoSaveSectionEdits),
    TAMRIN_SW_R(ViewDebuggingData),
    TAMRIN_SW_R(ViewSaveOverSections),
    TAMRIN_SW_R(ShowDebugHeaderStatusBar),
    TAMRIN_SW_R(ViewRemovedSections),
};

#undef TAMRIN_SW
#undef TAMRIN_SW_R
#undef TAMRIN_INT

// The member type fixes the length at 256, so a path field of another size does not fit this
// table.
struct PathSetting {
    const char* name;
    char (SystemSettings::*field)[256];
};

const PathSetting kPathSettings[] = {
    {"AddFilePath", &SystemSettings::AddFilePath},       {"AddMSWordFilePath", &SystemSettings::AddMSWordFilePath},
    {"SaveFilePath", &SystemSettings::SaveFilePath},     {"OpenProjectPath", &SystemSettings::OpenProjectPath},
    {"OpenSectionPath", &SystemSettings::OpenSectionPath},
    {"ImportRix1ProjectPath", &SystemSettings::ImportRix1ProjectPath},
};

// Column i stands at position i; this list also fills the places a short stored list leaves out.
constexpr int kDefaultOrder[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kDefaultEnabled[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

// "%d" on at most the first two characters: blanks, a sign, digits.
bool scanTwo(std::string_view s, int& value)
{
    // Limiting the scan to two characters stops it at the comma: from "03,01" only "03" is seen.
    s = s.substr(0, 2);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    // When no digits are found value keeps what it held, which is how parseColumnList retains the
    // default for an unreadable entry.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return ec == std::errc();
}

} // namespace

// Sets defaults only; stored values arrive when loadSettings is called.
SYSIO::SYSIO() { setDefaults(); }

void SYSIO::setDefaults()
{
    // Replaces the whole struct, so the path defaults must be copied in after it.
    settings = SystemSettings{};
    copyToField(settings.OpenProjectPath, kDefaultTempFolder);
    copyToField(settings.OpenSectionPath, kDefaultTempFolder);
    copyToField(settings.ImportRix1ProjectPath, kDefaultTempFolder);
    folders = SystemFolders{};
    windowsFamily = 0;
    uiLanguage = 0;
    debugTrace = false;
    findText = FindTextSettings{};
    std::string documents = documentsFolder();
    // The three folders below always end in '/', so a file name can be appended directly.
    if (documents.empty() || documents.back() != '/')
        documents += '/';
    masterExportFolder = wordExportFolder = externalFileFolder = documents;
    projectTree = 1;
}

void SYSIO::loadSettings()
{
    Profile& profile = userProfile();
    for (const auto& s : kIntSettings) {
        int& field = settings.*(s.field);
        if (s.kind == Kind::Switch) {
            readSwitch(profile, kSettingsSection, s.name, field);
            continue;
        }
        if (s.flags & ReadDefaultZero) {
            // The sentinel has no meaning on this path: a stored 65535 is taken as it is, absent
            // gives 0, and -1 leaves the field alone.
            const int stored = profile.readInt(kSettingsSection, s.name).value_or(0);
            if (stored != -1)
                field = stored;
            continue;
        }
        // readInt leaves stored untouched when the entry is absent, so the sentinel set here is
        // what the fallback and the skip below test for.
        int stored = kAbsentInt;
        readInt(profile, kSettingsSection, s.name, stored);
        if (stored == kAbsentInt && (s.flags & MachineFallback))
            stored = machineProfileInt(std::string(kSettingsSection), s.name, kAbsentInt);
        if (stored == kAbsentInt)
            continue;
        if (s.flags & HeaderLayout)
            field = (stored == 1 || stored == 2) ? stored : 0;
        else if (s.flags & StoredPlusOne) {
            // Undoes the plus one of saveSettings: 1 becomes 0 and 2 becomes 1. A stored 3 becomes
            // 2 only when the defaults database can be used, otherwise 0; the database is opened
            // for that value alone, and the check may show a warning. Other numbers, such as 0 or
            // 4, leave the field unchanged.
            if (stored == 1 || stored == 2)
                field = stored - 1;
            else if (stored == 3)
                field = canUseProjectDefaultsDatabase() ? 2 : 0;
        } else
            field = stored;
    }
    for (const auto& p : kPathSettings) {
        std::string value;
        if (readString(profile, kSettingsSection, p.name, value))
            copyToField(settings.*(p.field), value);
    }
    int firstTimeIn = 0; // read and not used: the field keeps its own value
    readSwitch(profile, kSettingsSection, "FirstTimeIn", firstTimeIn);
    readColumnLists();
}

void SYSIO::readColumnLists()
{
    Profile& profile = userProfile();
    std::string stored;
    // The defaults go in first, so an absent entry resets the order instead of keeping the current
    // one.
    std::copy(std::begin(kDefaultOrder), std::end(kDefaultOrder), settings.FileListColumnOrderIndices);
    if (readString(profile, kSettingsSection, "FileListColumnOrderIndices", stored)) {
        // A short list is completed from the defaults before it is checked: "01,00" gives 1, 0, 2
        // to 8 and is kept, while "03" gives 3, 1, 2, 3 and so on, repeats a column and is
        // replaced as a whole.
        parseColumnList(stored, settings.FileListColumnOrderIndices, kDefaultOrder);
        // A list that is not a permutation would index columns twice or not at all.
        if (!isColumnPermutation(settings.FileListColumnOrderIndices))
            std::copy(std::begin(kDefaultOrder), std::end(kDefaultOrder), settings.FileListColumnOrderIndices);
    }
    std::copy(std::begin(kDefaultEnabled), std::end(kDefaultEnabled), settings.FileListColumnEnabledSwitches);
    if (readString(profile, kSettingsSection, "FileListColumnEnabledSwitches", stored))
        parseColumnList(stored, settings.FileListColumnEnabledSwitches, kDefaultEnabled);
}

bool SYSIO::saveSettings()
{
    Profile& profile = userProfile();
    ProfileBatch batch(profile);
    // Each call below stands before "&& ok", so one failed write is remembered but the remaining
    // settings are still written.
    bool ok = true;
    for (const auto& s : kIntSettings) {
        if (!(s.flags & Write))
            continue;
        const int value = settings.*(s.field);
        if (s.kind == Kind::Switch)
            ok = writeSwitch(profile, kSettingsSection, s.name, value) && ok;
        else
            ok = writeInt(profile, kSettingsSection, s.name, (s.flags & StoredPlusOne) ? value + 1 : value) && ok;
    }
    // An empty path deletes its entry, so the next loadSettings finds it absent and the field
    // keeps its default.
    for (const auto& p : kPathSettings)
        ok = writeString(profile, kSettingsSection, p.name, fieldText(settings.*(p.field))) && ok;
    ok = writeString(profile, kSettingsSection, "FileListColumnOrderIndices",
                     formatColumnList(settings.FileListColumnOrderIndices)) && ok;
    ok = writeString(profile, kSettingsSection, "FileListColumnEnabledSwitches",
                     formatColumnList(settings.FileListColumnEnabledSwitches)) && ok;
    ok = writeSwitch(profile, kSettingsSection, "FirstTimeIn", settings.FirstTimeIn) && ok;
    ok = writeString(profile, kSettingsSection, "UILanguage", uiLanguage == 1 ? "French" : "English") && ok;
    // batch.end() comes first so that the batch is ended even when a write has failed.
    return batch.end() && ok;
}

void SYSIO::resetSettings()
{
    // Must come first: it replaces folders as a whole and would erase the drive set on the next
    // line.
    setDefaults();
    copyToField(folders.windowsDrive, "c:");
    detectWindowsVersion();
    setCWD();
}

// Writes the entry directly because its table row is read-only. The field in memory is not
// touched, so the change shows after the next loadSettings.
bool SYSIO::enableDebuggingData()
{
    Profile& profile = userProfile();
    if (profile.readInt(kSettingsSection, "ViewDebuggingData").value_or(0) == 1)
        return true;
    return profile.writeInt(kSettingsSection, "ViewDebuggingData", 1);
}

void parseColumnList(std::string_view stored, int (&values)[9], const int (&defaults)[9])
{
    std::copy(std::begin(defaults), std::end(defaults), values);
    // Trailing blanks would count in the length tests below and make the loop scan an entry that
    // is not there.
    while (!stored.empty() && stored.back() == ' ')
        stored.remove_suffix(1);
    if (stored.size() <= 1)
        return;
    for (int i = 0; i < 9; ++i) {
        scanTwo(stored, values[i]);
        // Another entry needs two characters here, a separator and two more. "00,01" has 5, so the
        // loop goes on to "01", whose 2 characters end it; in "00,1" the lone last digit is
        // ignored and its default stays.
        if (stored.size() < 5)
            break;
        stored.remove_prefix(3);
    }
}

bool isColumnPermutation(const int (&values)[9])
{
    bool seen[9] = {};
    for (int v : values) {
        // Nine values, all from 0 to 8 and none repeated, must cover every column, so no separate
        // test for a missing one is needed. The range test has to precede seen[v], which it keeps
        // inside the array.
        if (v < 0 || v > 8 || seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}

std::string formatColumnList(const int (&values)[9])
{
    std::string out;
    for (int i = 0; i < 9; ++i) {
        char buf[16];
        // Pads to two digits, 3 becoming "03", because parseColumnList moves three characters per
        // entry; a value of three characters would shift all entries after it.
        std::snprintf(buf, sizeof buf, "%2.2d", values[i]);
        if (i)
            out += ',';
        out += buf;
    }
    return out;
}

} // namespace tamrin
