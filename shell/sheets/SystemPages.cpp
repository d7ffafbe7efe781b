/*
 * Moves the system settings between SYSIO and the pages' values. Each page's apply takes a copy of
 * the whole settings, overwrites the fields it handles and stores the copy back, so the pages must
 * run one after another or a later store would undo an earlier one. The effects passed along
 * gather what the caller has to do afterwards. Two pages are also linked while the sheet is open:
 * a language clicked on the project page reaches the section viewer page when that one is shown.
 */
#include "shell/sheets/SystemPages.h"

#include "store/settings/SYSIO.h"

namespace tamrin {

namespace {

int flag(int v) { return v ? 1 : 0; }

// Header section-number forms: button index to the three settings.
struct NumberForm {
    int expanded, widthAdjust, matchLonger;
};
constexpr NumberForm kNumberForms[3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}};

} // namespace

// ---- System ----

void SystemPPSystem::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    openLastProject = flag(s.OpenLastProject);
    openMaximised = flag(s.OpenProjectMaximised);
    language = sysio.uiLanguage ? 1 : 0;
    // Copied without flag because the value may go above 1; apply folds anything higher into 2, so
    // 7 is stored as 2.
    savedProperties = s.OpenProjectWithSavedProperties;
    autoSave = flag(s.AutoSaveSectionEdits);
}

void SystemPPSystem::apply(SYSIO& sysio, SystemApplyEffects& effects) const
{
    SystemSettings s = sysio.settings;
    // Compared while s still holds the old setting: the message number is set only when auto-save
    // actually flips, on or off.
    if (!s.AutoSaveSectionEdits && autoSave)
        effects.autoSaveMessage = 205;
    else if (s.AutoSaveSectionEdits && !autoSave)
        effects.autoSaveMessage = 206;
    s.OpenLastProject = openLastProject;
    s.OpenProjectMaximised = openMaximised;
    s.OpenProjectWithSavedProperties = savedProperties > 1 ? 2 : savedProperties;
    s.AutoSaveSectionEdits = autoSave;
    sysio.settings = s;
    // Must come before uiLanguage is overwritten. Both sides are reduced to zero or nonzero, so 2
    // against 1 is no change.
    effects.languageChanged = (language != 0) != (sysio.uiLanguage != 0);
    sysio.uiLanguage = language != 0 ? 1 : 0;
}

// ---- Project ----

void SystemPPProject::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    editor = s.DefaultProjectEditor ? 1 : 0;
    headerShowsSection = s.ViewHeaderSectionLayout ? 1 : 0;
    autoOpenHeader = flag(s.AutoOpenHeaderWindow);
    newProjectLanguage = s.DefaultNewProjectLanguage ? 1 : 0;
    // The setting is one higher than the page's index: 0 loads as -1 and 2 as 1. apply adds the
    // one back and stores any negative index as 0.
    newProjectHeader = s.DefaultNewProjectHeaderLayout - 1;
    // Starting level with the loaded language means queryLanguage has nothing to report until a
    // click differs from it.
    announcedLanguage = newProjectLanguage;
    languageMarked = false;
}

void SystemPPProject::clickLanguage(int which)
{
    newProjectLanguage = which;
    if (which != announcedLanguage)
        languageMarked = true;
}

int SystemPPProject::queryLanguage()
{
    if (!languageMarked)
        return 0;
    announcedLanguage = announcedLanguage ? 0 : 1;
    languageMarked = false;
    // One is added because 0 already means nothing to announce, so language 0 is reported as 1 and
    // language 1 as 2. With the mark cleared, a second call returns 0 until another click sets it.
    return announcedLanguage + 1;
}

void SystemPPProject::apply(SYSIO& sysio, SystemApplyEffects& effects) const
{
    SystemSettings s = sysio.settings;
    effects.closeHeaderWindow = s.ViewHeaderSectionLayout != headerShowsSection;
    s.DefaultProjectEditor = editor;
    s.ViewHeaderSectionLayout = headerShowsSection;
    s.AutoOpenHeaderWindow = autoOpenHeader;
    s.DefaultNewProjectLanguage = newProjectLanguage;
    s.DefaultNewProjectHeaderLayout = newProjectHeader < 0 ? 0 : newProjectHeader + 1;
    sysio.settings = s;
}

// ---- Section filter ----

void SystemPPSectFilter::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    privatePublic = s.DefaultFiltertoPrivatePublic;
    // Turns the settings back into a button index: not expanded is 0 whatever the width setting
    // says, expanded alone is 1, expanded with width adjust is 2.
    numberFormat = !s.HeaderSectionNumberFormatExpanded ? 0 : s.HeaderSectionNumberWidthAdjust ? 2 : 1;
}

void SystemPPSectFilter::apply(SYSIO& sysio) const
{
    SystemSettings s = sysio.settings;
    s.DefaultFiltertoPrivatePublic = privatePublic;
    // The index is clamped to the table's three rows, so -1 picks row 0 and 7 picks row 2, which
    // sets all three fields to 1.
    const NumberForm& form = kNumberForms[numberFormat < 0 ? 0 : numberFormat > 2 ? 2 : numberFormat];
    s.HeaderSectionNumberFormatExpanded = form.expanded;
    s.HeaderSectionNumberWidthAdjust = form.widthAdjust;
    s.HeaderSectionNumberMatchLongerFormat = form.matchLonger;
    sysio.settings = s;
}

// ---- Printing ----

void SystemPPPrinting::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    alignCscTitles = flag(s.DefaultPrintAlignCSCArticleTitles);
    separatorPages = flag(s.PrintAllSeparatorPages);
    floatingFooter = flag(s.PrintFloatingFooter);
}

void SystemPPPrinting::apply(SYSIO& sysio) const
{
    SystemSettings s = sysio.settings;
    s.DefaultPrintAlignCSCArticleTitles = alignCscTitles;
    s.PrintAllSeparatorPages = separatorPages;
    s.PrintFloatingFooter = floatingFooter;
    sysio.settings = s;
}

// ---- List and tree ----

void SystemPPListTree::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    retired = flag(s.ViewRetiredSections);
    trackListToTree = flag(s.TrackListToTree);
    trackTreeToList = flag(s.TrackTreeToList);
    byDivision = flag(s.ViewSectionListByDivision);
    structured = flag(s.ViewStructuredSections);
    imported = flag(s.ViewImportedSections);
    changesToImported = s.AllowChanges2Imported ? 0 : 1;
    // kColumnEntries maps each page column to its place in the settings array; load and apply go
    // through the same table, so they agree on which switch is which.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = flag(s.FileListColumnEnabledSwitches[kColumnEntries[i]]);
}

void SystemPPListTree::apply(SYSIO& sysio, SystemApplyEffects& effects) const
{
    SystemSettings s = sysio.settings;
    // Joined with the earlier value so that a refresh already asked for is not lost. The
    // comparison reads s before the new values go in; tracking and column changes alone ask for
    // none.
    effects.refreshLists = effects.refreshLists || s.ViewRetiredSections != retired ||
                           s.ViewSectionListByDivision != byDivision || s.ViewStructuredSections != structured;
    s.ViewRetiredSections = retired;
    s.TrackListToTree = trackListToTree;
    s.TrackTreeToList = trackTreeToList;
    s.ViewSectionListByDivision = byDivision;
    s.ViewStructuredSections = structured;
    for (std::size_t i = 0; i < columns.size(); ++i)
        s.FileListColumnEnabledSwitches[kColumnEntries[i]] = columns[i];
    sysio.settings = s;
}

// ---- Section viewer ----

void SystemPPSectVwr::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    viewLanguage = s.DefaultViewLanguage < 0 ? 0 : s.DefaultViewLanguage;
    translation = flag(s.ViewSectionsForTranslation);
    markup = flag(s.ShowSectionMarkup);
    hyperlinks = flag(s.ShowStandardHyperlinks);
    projectTree = flag(sysio.projectTree);
    reserved = 0;
}

void SystemPPSectVwr::onShown(SystemPPProject& project)
{
    // Asking also uses up the announcement, so coming back to this page keeps a view language
    // picked here until the project page marks a new one. A result of 2 selects language 1.
    const int announced = project.queryLanguage();
    if (announced > 0)
        viewLanguage = announced - 1;
}

void SystemPPSectVwr::apply(SYSIO& sysio, SystemApplyEffects& effects) const
{
    SystemSettings s = sysio.settings;
    s.DefaultViewLanguage = viewLanguage;
    s.ViewSectionsForTranslation = translation;
    s.ShowSectionMarkup = markup;
    s.ShowStandardHyperlinks = hyperlinks;
    sysio.settings = s;
    // The trees are rebuilt when their root comes or goes.
    if (flag(sysio.projectTree) != flag(projectTree))
        effects.refreshLists = true;
    // projectTree sits in SYSIO itself and not in its settings, so storing s does not cover it.
    sysio.projectTree = flag(projectTree);
}

// ---- Word export ----

void SystemPPWordExport::load(const SYSIO& sysio, bool installerMode)
{
    const SystemSettings& s = sysio.settings;
    installer = installerMode;
    autoNumber = flag(s.DefaultWordExportAutoNumberParagraphs);
    // In installer mode the value loads as 0 and apply skips the field, so the stored setting
    // survives.
    useProjectAttributes = installerMode ? 0 : flag(s.DefaultWordExportUseProjectAttributes);
    cscPageLayout = flag(s.DefaultWordExportCSCPageLayout);
    // The layout format counts only with the page layout on; with it off, a stored 1 loads as 0.
    cscLayoutFormat = cscPageLayout && s.DefaultWordExportCSCLayoutFormat ? 1 : 0;
    headerFormat = flag(s.DefaultWordExportHeaderFormat);
    headerBold = flag(s.DefaultWordExportHeaderFormatBold);
    headerUppercase = flag(s.DefaultWordExportHeaderFormatUppercase);
    lineAbove = flag(s.DefaultWordExportHeaderFormatLineAbove);
    lineBelow = flag(s.DefaultWordExportHeaderFormatLineBelow);
    partUnderlined = flag(s.DefaultWordExportPartNameUnderlined);
    partBold = flag(s.DefaultWordExportPartNameBold);
    articleUnderlined = flag(s.DefaultWordExportArticleUnderlined);
    articleBold = flag(s.DefaultWordExportArticleBold);
    articleUppercase = flag(s.DefaultWordExportArticleUppercase);
    noteUnderlined = flag(s.DefaultWordExportSpecNoteUnderlined);
    noteBold = flag(s.DefaultWordExportSpecNoteBold);
    noteHidden = flag(s.DefaultWordExportSpecNoteHidden);
    endOfSection = flag(s.DefaultWordExportSendEndOfSection);
    endOfSectionBold = flag(s.DefaultWordExportSendEndOfSectionBold);
    doubleSided = flag(s.DefaultWordExportDoubleSidedMargins);
    layoutFormatEnabled = true;
    headerFormatEnabled = true;
}

// Brings the controls into line with the loaded values, so it belongs after load, which enables
// both groups. Unlike the click handlers it applies no preset, which would overwrite the
// formatting just loaded. Layout format 0 with the page layout on needs no adjustment.
void SystemPPWordExport::initControls()
{
    if (!cscPageLayout) {
        layoutFormatEnabled = false;
        cscLayoutFormat = -1;
        headerFormatEnabled = true;
    } else if (cscLayoutFormat == 1) {
        headerFormatEnabled = false;
        headerFormat = 1;
    }
}

void SystemPPWordExport::clickPageLayout(bool on)
{
    cscPageLayout = on ? 1 : 0;
    if (!on) {
        layoutFormatEnabled = false;
        cscLayoutFormat = -1;
        headerFormatEnabled = true;
        headerFormat = 0;
        applyPreset(1);
        return;
    }
    layoutFormatEnabled = true;
    // Only the -1 left by switching off is replaced; a format already chosen stays.
    if (cscLayoutFormat < 0)
        cscLayoutFormat = 0;
}

// Format 0 frees the header control and leaves the detailed formatting alone; any other format
// locks it at 1 and writes preset 2 over that formatting.
void SystemPPWordExport::clickLayoutFormat(int format)
{
    cscLayoutFormat = format;
    if (format == 0) {
        headerFormatEnabled = true;
        headerFormat = 1;
    } else {
        headerFormatEnabled = false;
        headerFormat = 1;
        applyPreset(2);
    }
}

void SystemPPWordExport::applyPreset(int preset)
{
    // The two values are complements: preset 2 gives second 1 and first 0, and any other number
    // gives the reverse.
    const int second = preset == 2 ? 1 : 0;
    const int first = 1 - second;
    lineAbove = lineBelow = first; // both lines, or none
    headerUppercase = headerBold = partBold = articleBold = articleUppercase = second;
    partUnderlined = articleUnderlined = noteUnderlined = first;
    noteBold = noteHidden = endOfSection = endOfSectionBold = second;
}

void SystemPPWordExport::apply(SYSIO& sysio) const
{
    SystemSettings s = sysio.settings;
    s.DefaultWordExportAutoNumberParagraphs = autoNumber == 1 ? 1 : 0;
    if (!installer)
        s.DefaultWordExportUseProjectAttributes = useProjectAttributes == 1 ? 1 : 0;
    s.DefaultWordExportCSCPageLayout = cscPageLayout > 0 ? 1 : 0;
    // The test against 0 stores the -1 of a disabled layout format as 0; after a reload
    // initControls turns it back to -1 while the page layout is off.
    s.DefaultWordExportCSCLayoutFormat = cscLayoutFormat > 0 ? 1 : 0;
    s.DefaultWordExportHeaderFormat = headerFormat > 0 ? 1 : 0;
    s.DefaultWordExportHeaderFormatBold = headerBold;
    s.DefaultWordExportHeaderFormatUppercase = headerUppercase;
    s.DefaultWordExportHeaderFormatLineAbove = lineAbove;
    s.DefaultWordExportHeaderFormatLineBelow = lineBelow;
    s.DefaultWordExportPartNameUnderlined = partUnderlined;
    s.DefaultWordExportPartNameBold = partBold;
    s.DefaultWordExportArticleUnderlined = articleUnderlined;
    s.DefaultWordExportArticleBold = articleBold;
    s.DefaultWordExportArticleUppercase = articleUppercase;
    s.DefaultWordExportSpecNoteUnderlined = noteUnderlined;
    s.DefaultWordExportSpecNoteBold = noteBold;
    s.DefaultWordExportSpecNoteHidden = noteHidden;
    s.DefaultWordExportSendEndOfSection = endOfSection;
    s.DefaultWordExportSendEndOfSectionBold = endOfSectionBold;
    s.DefaultWordExportDoubleSidedMargins = doubleSided;
    sysio.settings = s;
}

// ---- Section editor ----

void SystemPPSectEdit::load(const SYSIO& sysio)
{
    const SystemSettings& s = sysio.settings;
    fitText = flag(s.EditFitTextInWindow);
    windowsFull = flag(s.EditOpenWindowsFull);
    iconBar = flag(s.EditShowIconBar);
    noRepaginate = flag(s.SuppressRepaginateOnSave);
    noAutoFormat = flag(s.SuppressAutoFormatOnOpenAndPrint);
}

void SystemPPSectEdit::apply(SYSIO& sysio) const
{
    SystemSettings s = sysio.settings;
    s.EditFitTextInWindow = fitText;
    s.EditOpenWindowsFull = windowsFull;
    s.EditShowIconBar = iconBar;
    s.SuppressRepaginateOnSave = noRepaginate;
    s.SuppressAutoFormatOnOpenAndPrint = noAutoFormat;
    sysio.settings = s;
}

// ---- the sheet ----

void SystemSheetValues::load(const SYSIO& sysio, bool editorLibraryPresent)
{
    system.load(sysio);
    project.load(sysio);
    // Must follow project.load, which would otherwise set the editor from the settings again.
    if (!editorLibraryPresent)
        project.forceEditorProgram();
    sectFilter.load(sysio);
    printing.load(sysio);
    listTree.load(sysio);
    wordExport.load(sysio, false);
    sectVwr.load(sysio);
    sectEdit.load(sysio);
}

SystemApplyEffects SystemSheetValues::apply(SYSIO& sysio) const
{
    // One effects object collects from the pages that take it, so refreshLists can be raised by
    // either the list page or the viewer page.
    SystemApplyEffects effects;
    system.apply(sysio, effects);
    project.apply(sysio, effects);
    sectFilter.apply(sysio);
    printing.apply(sysio);
    listTree.apply(sysio, effects);
    sectVwr.apply(sysio, effects);
    wordExport.apply(sysio);
    sectEdit.apply(sysio);
    return effects;
}

} // namespace tamrin
