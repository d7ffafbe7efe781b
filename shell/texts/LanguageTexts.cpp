/*
 * Holds the bilingual texts of the user interface and hands them out as string packs, menus, a
 * toolbar list and dialog texts. At start-up packForProgram picks a pack from the program's file
 * name, and installLanguagePack passes it to the platform's string lookup. Menus are built once
 * from small popup builders and shared by reference; both languages stay in the tables, and uiText
 * chooses one when a text is asked for. The command searches walk those same menus, so a command
 * added to a popup is found by them without a second list.
 */
#include "shell/texts/LanguageTexts.h"

#include "platform/CommandIds.h"
#include "projectview/installer/InstallerStrings.h"
#include "projectview/ui/StatusPanes.h"

#include <algorithm>
#include <array>

namespace tamrin {
namespace {

// Numbered strings the windows of the program use. Short and plain; %1 and
// %2 are filled by formatMessage.
const StringPackEntry kMainStrings[] = {
    {100, "The program could not be started.", "Le programme n'a pas pu démarrer."},
    {102, "The word-processor document could not be opened.",
     "Le document du traitement de texte n'a pas pu être ouvert."},
    {141, "The section editor does not answer.", "L'éditeur de sections ne répond pas."},
    {148, "The header columns do not add up to the line width of %1 characters.",
     "Les colonnes de l'en-tête ne donnent pas la largeur de ligne de %1 caractères."},
    {149, "The header columns do not add up to the standard width of %1 characters.",
     "Les colonnes de l'en-tête ne donnent pas la largeur normale de %1 caractères."},
    {161, "The section number does not fit in its cell. Widen the cell, then click OK again.",
     "Le numéro de section ne tient pas dans sa cellule. Élargissez la cellule, puis cliquez de nouveau sur OK."},
    {168, "Header layouts are shown section by section. Turn that view off to change the project's layout.",
     "Les dispositions d'en-tête sont affichées par section. Désactivez cet affichage pour modifier celle du projet."},
    {171, "Forget the custom %1 header layout and go back to the standard one?",
     "Oublier la disposition d'en-tête %1 personnalisée et revenir à la disposition normale ?"},
    {172, "Reset the format of every section to the project's format?",
     "Rétablir le format du projet dans toutes les sections ?"},
    {199, "Keep this project's properties as the defaults for new projects?",
     "Garder les propriétés de ce projet comme valeurs par défaut des nouveaux projets ?"},
    {200, "Go back to the built-in defaults for new projects?",
     "Revenir aux valeurs par défaut d'origine pour les nouveaux projets ?"},
    {201, "The header layout is narrower than the page. Widen it to %1 inches?",
     "La disposition de l'en-tête est plus étroite que la page. L'élargir à %1 pouces ?"},
    {205, "Edited sections of %1 are now written to the project file as soon as they are saved.",
     "Les sections modifiées de %1 sont maintenant écrites dans le fichier du projet dès leur enregistrement."},
    {206, "Edited sections are now written to the project file only when the project is saved.",
     "Les sections modifiées ne sont maintenant écrites dans le fichier du projet qu'à l'enregistrement du projet."},
    {213, "The project is full: it cannot take another group of sections.",
     "Le projet est plein : il ne peut pas recevoir un autre groupe de sections."},
    {231, "No header text was changed.", "Aucun texte d'en-tête n'a été modifié."},
    {250, "The technical-standards database %1 was not found: standards are shown without links.",
     "La base de données des normes techniques %1 est introuvable : les normes sont affichées sans liens."},
    // Status-bar panes: their width is that of these texts.
    {StatusPanes::HeaderLayoutWidthText, "Header: type 2, 6 rows, 72 columns", "En-tête : type 2, 6 lignes, 72 colonnes"},
    {StatusPanes::AutoSaveWidthText, "AutoSave inactive", "AutoSave inactive"},
    {61440, "Open", "Ouvrir"},
    {61441, "Save As", "Enregistrer sous"},
    {61442, "All Files (*.*)", "Tous les fichiers (*.*)"},
    {61443, "Ready", "Prêt"},
};

// The installer's pack: the same strings, its own start-up failure.
std::vector<StringPackEntry> installerStrings()
{
    // Works on a copy, because the main pack points straight at kMainStrings and must keep its own
    // texts. The copy keeps the order of the main table, and the entries that are not overridden
    // below stay as they are.
    std::vector<StringPackEntry> v(std::begin(kMainStrings), std::end(kMainStrings));
    // The reference matters: the entry is replaced in place inside v. This runs before the
    // installer's own table is merged, so an entry 100 in that table would win over the text given
    // here.
    for (auto& e : v)
        if (e.id == 100)
            e = {100, "The master installer could not be started.", "L'installateur des maîtres n'a pas pu démarrer."};
    // The installer's own numbered texts take the place of the program's.
    for (const StringPackEntry& own : installerStringTable()) {
        // Searches v as it stands now, including entries appended by earlier rounds. An own text
        // with id 61440 would replace "Open" at its old position, while an id not yet in v goes to
        // the end. If the own table held an id twice, the later text would win, and v would still
        // have one entry for it.
        const auto same = std::find_if(v.begin(), v.end(), [&](const StringPackEntry& e) { return e.id == own.id; });
        if (same != v.end())
            *same = own;
        else
            v.push_back(own);
    }
    return v;
}

// The pack is only a pointer and a count over kMainStrings, so it copies nothing. The count comes
// from the array itself and follows when a string is added or removed.
const StringPack kMainPack{kMainStrings, static_cast<int>(std::size(kMainStrings))};

// Records the last choice made through installLanguagePack. It starts as Main, so
// installedLanguagePack answers Main even before a pack has been installed; that answer does not
// prove that the platform has received its strings.
LanguagePack g_installed = LanguagePack::Main;

// Returned by reference from applicationTitle, so it has to live as long as the program. The first
// text is the English one and the second the French one, as in the other tables here.
const Bilingual kTitle{"Quillon Professional", "Pennart Professionnel"};

using M = MenuItemText;

// The file items every menu starts with.
std::vector<MenuItemText> fileItems(bool projectOpen)
{
    // An entry holds the command id, the two labels and the shortcut text, with nullptr for no
    // shortcut. The ampersand stands before the access key, which is chosen separately in the two
    // languages: "&New Project" uses N, and "&Nouveau projet" happens to use N too, but "&Close"
    // uses C and "Fe&rmer" uses R.
    std::vector<MenuItemText> v = {
        {cmdid::FileNew, {"&New Project", "&Nouveau projet"}, "Ctrl+N"},
        {cmdid::FileOpen, {"&Open Project...", "&Ouvrir un projet..."}, "Ctrl+O"},
        {cmdid::NewEmptyProject, {"New &Empty Project", "Nouveau projet &vide"}, nullptr},
        {cmdid::OpenProjectFile, {"Open a Project &File...", "Ouvrir un &fichier de projet..."}, nullptr},
    };
    // Close, Save and Save As go in here, between the opening commands and the rest, because their
    // place in the menu is the order of the vector. With a project the list has 4 + 3 + 12 = 19
    // entries, separators included; without one it has 16.
    if (projectOpen) {
        v.push_back({cmdid::FileClose, {"&Close", "Fe&rmer"}, nullptr});
        v.push_back({cmdid::FileSave, {"&Save", "&Enregistrer"}, "Ctrl+S"});
        v.push_back({cmdid::FileSaveAs, {"Save &As...", "Enregistrer &sous..."}, nullptr});
    }
    // Id 0 marks a separator, so its label is left empty. The list begins with one, which parts it
    // from whichever item came last above: Save As with a project open, Open a Project File
    // without.
    const std::vector<MenuItemText> rest = {
        {0, {}, nullptr},
        {cmdid::EditOutsideFile, {"Edit a &Master or Word File...", "Modifier un fichier &maître ou Word..."}, nullptr},
        {cmdid::ImportOldProject, {"&Import Old Project...", "&Importer un ancien projet..."}, nullptr},
        {cmdid::ImportDocuments, {"Import &Documents...", "Importer des &documents..."}, nullptr},
        {cmdid::OpenDemoProject, {"Open the Demonstration Pro&ject", "Ouvrir le projet de démons&tration"}, nullptr},
        {0, {}, nullptr},
        {cmdid::FilePrintSetup, {"P&rint Setup...", "&Configuration de l'impression..."}, nullptr},
        {0, {}, nullptr},
        {cmdid::RecentFileFirst, {"Recent Project", "Projet récent"}, nullptr},
        {cmdid::ClearRecentFiles, {"C&lear Recent Projects", "Effacer les pro&jets récents"}, nullptr},
        {0, {}, nullptr},
        {cmdid::AppExit, {"E&xit", "&Quitter"}, nullptr},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The flag is fixed when the popup is built. Since the menus are built once and kept, opening or
// closing a project changes the File popup by switching to another menu, not by rebuilding this
// one.
PopupText filePopup(bool projectOpen) { return {{"&File", "&Fichier"}, fileItems(projectOpen)}; }

PopupText viewPopup()
{
    // The header window command here is HeaderWindow, while the Project popup has its own
    // ProjectHeaderWindow under the same English label. They are separate ids, so a handler or
    // update rule for one does not cover the other.
    return {{"&View", "&Affichage"},
            {
                {cmdid::ViewToolbar, {"&Toolbar", "&Barre d'outils"}, nullptr},
                {cmdid::ViewStatusBar, {"&Status Bar", "Barre d'é&tat"}, nullptr},
                {0, {}, nullptr},
                {cmdid::DivisionTitles, {"&Division Titles", "Titres des &divisions"}, nullptr},
                {cmdid::HeaderWindow, {"&Header Window", "Fenêtre d'&en-tête"}, nullptr},
            }};
}

PopupText toolsPopup()
{
    return {{"&Tools", "&Outils"},
            {
                {cmdid::SystemPreferences, {"&System Preferences...", "Préférences du &système..."}, nullptr},
                {cmdid::ResetSystemPreferences, {"&Reset System Preferences...", "&Rétablir les préférences du système..."}, nullptr},
            }};
}

PopupText windowPopup()
{
    // Goes into the menus of project and other document windows; noDocumentMenu leaves it out, as
    // there is no window to arrange.
    return {{"&Window", "Fe&nêtre"},
            {
                {cmdid::WindowCascade, {"&Cascade", "&Cascade"}, nullptr},
                {cmdid::WindowTile, {"&Tile", "&Mosaïque"}, nullptr},
                {cmdid::WindowArrange, {"&Arrange Icons", "&Réorganiser les icônes"}, nullptr},
            }};
}

PopupText helpPopup()
{
    return {{"&Help", "Ai&de"},
            {
                {cmdid::Help, {"&Help", "&Aide"}, "F1"},
                {cmdid::HelpTopics, {"Help &Topics", "&Rubriques d'aide"}, nullptr},
                {cmdid::HelpEnglishContents, {"&English Contents", "Sommaire an&glais"}, nullptr},
                {cmdid::HelpFrenchContents, {"&French Contents", "Sommaire &français"}, nullptr},
                {0, {}, nullptr},
                {cmdid::AppAbout, {"&About Quillon Professional...", "À &propos de Pennart Professionnel..."}, nullptr},
            }};
}

PopupText editPopup()
{
    // Used by projectMenu alone. Other document windows get no Edit popup, though undo and redo
    // are also on the toolbar.
    return {{"&Edit", "&Édition"},
            {
                {cmdid::EditUndo, {"&Undo", "&Annuler"}, "Ctrl+Z"},
                {cmdid::EditRedo, {"&Redo", "&Rétablir"}, "Ctrl+Y"},
            }};
}

PopupText projectPopup()
{
    // The labels here are the resting texts, and this table says nothing of when a command is
    // enabled. An item is known by its id, so a label can be reworded or an item moved without
    // touching the code that looks it up by command.
    return {{"&Project", "&Projet"},
            {
                {cmdid::ProjectProperties, {"&Properties...", "&Propriétés..."}, nullptr},
                {0, {}, nullptr},
                {cmdid::AddSections, {"&Add Sections...", "&Ajouter des sections..."}, nullptr},
                {cmdid::NewSection, {"&New Section...", "&Nouvelle section..."}, nullptr},
                {cmdid::AddExternalSections, {"Add &External Sections...", "Ajouter des sections &externes..."}, nullptr},
                {cmdid::LinkToProject, {"&Link to Project...", "&Lier à un projet..."}, nullptr},
                {cmdid::CopySectionsToNewProject, {"&Copy Sections to a New Project", "&Copier des sections dans un nouveau projet"}, nullptr},
                {0, {}, nullptr},
                {cmdid::ProjectHeaderWindow, {"&Header Window", "&Fenêtre d'en-tête"}, nullptr},
                {cmdid::NewHeaderWindow, {"New Header &Window", "Nouvelle fenêtre d'en-&tête"}, nullptr},
                {cmdid::ChangeHeaders, {"Chan&ge Headers...", "M&odifier les en-têtes..."}, nullptr},
                {cmdid::ResizeHeaders, {"&Resize Headers...", "&Redimensionner les en-têtes..."}, nullptr},
                {0, {}, nullptr},
                {cmdid::RenumberTo2004, {"Renumber to MasterFormat &2004", "Renuméroter selon MasterFormat &2004"}, nullptr},
                {cmdid::RenumberSections, {"Renumber &Section Numbers...", "Renuméroter les numéros de &section..."}, nullptr},
                {cmdid::ConvertNumbersInFile, {"Convert Numbers in a &File...", "Con&vertir les numéros d'un fichier..."}, nullptr},
                {cmdid::UppercaseSectionTitles, {"&Uppercase Section Titles", "Titres de section en &majuscules"}, nullptr},
                {0, {}, nullptr},
                {cmdid::RefreshList, {"Refresh L&ist", "Act&ualiser la liste"}, "F5"},
                {cmdid::ProjectStatistics, {"Project Statistics", "Statistiques du projet"}, nullptr},
                {cmdid::ProjectNotes, {"Project Notes", "Notes du projet"}, nullptr},
                {cmdid::ProjectArchive, {"Project Archive", "Archive du projet"}, nullptr},
                {cmdid::ProjectBackup, {"Project Backup", "Copie de sécurité du projet"}, nullptr},
            }};
}

PopupText sectionPopup()
{
    // Apart from the editor functions the items lie flat, including the long run of format resets
    // at the end. Commands in the nested popup count as full commands: collectCommands descends
    // into it, so DropSpecNotes is found by findCommandText just like SectionEdit.
    return {{"&Section", "&Section"},
            {
                {cmdid::SectionEdit, {"&Edit", "&Modifier"}, "Ctrl+E"},
                {cmdid::SectionOpen, {"Edit in the &Other Language", "Modifier dans l'&autre langue"}, nullptr},
                {cmdid::NewEditingWindow, {"New Editing Window", "Nouvelle fenêtre d'édition"}, nullptr},
                {0, {}, nullptr},
                {cmdid::SectionRemove, {"&Remove", "&Retirer"}, "Del"},
                {cmdid::SectionRestore, {"Re&store", "Ré&tablir"}, nullptr},
                {cmdid::SectionToggleRemoved, {"&Toggle Removed", "&Inverser l'état retiré"}, nullptr},
                {0, {}, nullptr},
                {cmdid::PrintSections, {"&Print Sections", "Im&primer les sections"}, "Ctrl+P"},
                {cmdid::PrintCurrentSection, {"Print &Current Section", "Imprimer la section &courante"}, nullptr},
                {cmdid::PrintCurrentSectionOptions, {"Print Current Section with Opt&ions...", "Imprimer la section courante avec &options..."}, nullptr},
                {0, {}, nullptr},
                {cmdid::UpdateStandards, {"&Update Standards", "Mettre à jour les &normes"}, nullptr},
                {cmdid::SpellCheck, {"Spell C&heck", "Ort&hographe"}, nullptr},
                {cmdid::GlobalReplace, {"&Global Replace", "Remplacement &global"}, nullptr},
                // The editor functions: a popup headed by cmdid::DropSpecNotes, whose update greys it.
                {MenuItemText::kSubmenu,
                 {"Editor &Functions", "&Fonctions de l'éditeur"},
                 nullptr,
                 {
                     {cmdid::DropSpecNotes, {"Drop Spec &Notes", "Supprimer les &notes au rédacteur"}, nullptr},
                     {cmdid::DropOptions, {"Drop &Options", "Supprimer les &options"}, nullptr},
                     {cmdid::Reformat, {"Re&format", "Re&mettre en forme"}, nullptr},
                     {cmdid::RenumberParagraphs, {"Renum&ber Paragraphs", "Renumérote&r les paragraphes"}, nullptr},
                     {cmdid::SeparateLanguagesYes, {"Separate Languages (Yes)", "Séparer les langues (oui)"}, nullptr},
                     {cmdid::SeparateLanguagesNo, {"Separate Languages (No)", "Séparer les langues (non)"}, nullptr},
                     {cmdid::JoinLanguages, {"Join Languages", "Réunir les langues"}, nullptr},
                     {cmdid::OpenWithProgram, {"Open with its &Program", "Ouvrir avec son &programme"}, nullptr},
                 }},
                {0, {}, nullptr},
                {cmdid::ExportSectionToWord, {"Export Section to &Word...", "Exporter la section vers &Word..."}, nullptr},
                {cmdid::ExportSectionAsMaster, {"Export Section as &Master...", "Exporter la section comme maîtr&e..."}, nullptr},
                {cmdid::ExportSectionsToWord, {"Export Sections to Wor&d...", "Exporter les sections vers Wor&d..."}, nullptr},
                {cmdid::ExportSectionsAsMasters, {"E&xport Sections as Masters...", "E&xporter les sections comme maîtres..."}, nullptr},
                {0, {}, nullptr},
                {cmdid::ResetAllOverrides, {"Reset All Overrides", "Rétablir tous les formats"}, nullptr},
                {cmdid::ResetDocumentWidth, {"Reset Document Width", "Rétablir la largeur du document"}, nullptr},
                {cmdid::ResetFont, {"Reset Font", "Rétablir la police"}, nullptr},
                {cmdid::ResetFontSize, {"Reset Font Size", "Rétablir la taille de police"}, nullptr},
                {cmdid::ResetJustification, {"Reset Justification", "Rétablir la justification"}, nullptr},
                {cmdid::ResetTabs, {"Reset Tabs", "Rétablir les tabulations"}, nullptr},
                {cmdid::ResetHeaderLayout, {"Reset Header Layout", "Rétablir la disposition de l'en-tête"}, nullptr},
                {cmdid::ResetHeaderHeight, {"Reset Header Height", "Rétablir la hauteur de l'en-tête"}, nullptr},
                {cmdid::ResetHeaderStyle, {"Reset Header Style", "Rétablir le style de l'en-tête"}, nullptr},
                {cmdid::ResetHeaderWidth, {"Reset Header Width", "Rétablir la largeur de l'en-tête"}, nullptr},
                {cmdid::ResetHeaderUnderline, {"Reset Header Underline", "Rétablir le soulignement de l'en-tête"}, nullptr},
                {cmdid::ResetProjectField, {"Reset Project Field", "Rétablir le champ du projet"}, nullptr},
                {cmdid::ResetSecondTitleField, {"Reset Second Title Field", "Rétablir le second champ de titre"}, nullptr},
                {cmdid::ResetSectionTitleField, {"Reset Section Title Field", "Rétablir le champ du titre de section"}, nullptr},
                {cmdid::ResetSectionNumberField, {"Reset Section Number Field", "Rétablir le champ du numéro de section"}, nullptr},
                {cmdid::ResetPageField, {"Reset Page Field", "Rétablir le champ de page"}, nullptr},
                {cmdid::ResetDateField, {"Reset Date Field", "Rétablir le champ de date"}, nullptr},
            }};
}

// A language-scope popup: the both-languages command apart, then the current
// and the other language's. The project window's rules re-label the items
// ("Entire Project", "English Sections", ...) and take the other-language
// find or replace item out while a selection counts (four items to three).
MenuItemText scopePopup(Bilingual title, int both, int current, int other)
{
    // The heading's id is kSubmenu, not a command, so it can never be looked up as one; only the
    // three ids passed in can. Both, current and other are plain ints in a row, so swapped
    // arguments would compile and put the wrong command behind a label. For List of Contents the
    // call passes ContentsBoth, ContentsCurrent and ContentsOther in that order.
    return {MenuItemText::kSubmenu,
            title,
            nullptr,
            {
                {both, {"&Both Languages", "&Deux langues"}, nullptr},
                {0, {}, nullptr},
                {current, {"&Current Language", "Langue &courante"}, nullptr},
                {other, {"&Other Language", "&Autre langue"}, nullptr},
            }};
}

PopupText reportsPopup()
{
    // Six scope popups of three commands and four plain print items make 22 commands. The
    // separators and the six headings are not among them, which matters when comparing this table
    // with the result of commandItems.
    return {{"&Reports", "&Rapports"},
            {
                scopePopup({"List of &Contents", "Table des &matières"}, cmdid::ContentsBoth, cmdid::ContentsCurrent,
                           cmdid::ContentsOther),
                scopePopup({"&Related Sections", "Sections &connexes"}, cmdid::RelatedBoth, cmdid::RelatedCurrent,
                           cmdid::RelatedOther),
                scopePopup({"Referenced &Standards", "&Normes citées"}, cmdid::StandardsBoth, cmdid::StandardsCurrent,
                           cmdid::StandardsOther),
                {0, {}, nullptr},
                scopePopup({"&Uppercase Titles", "Titres en ma&juscules"}, cmdid::UppercaseBoth,
                           cmdid::UppercaseCurrent, cmdid::UppercaseOther),
                {0, {}, nullptr},
                scopePopup({"&Find Text in", "&Rechercher dans"}, cmdid::FindSelectedBoth, cmdid::FindSelectedCurrent,
                           cmdid::FindSelectedOther),
                scopePopup({"Find and Re&place in", "Rechercher et rem&placer dans"}, cmdid::ReplaceProjectBoth,
                           cmdid::ReplaceProjectCurrent, cmdid::ReplaceProjectOther),
                {0, {}, nullptr},
                {cmdid::PrintBoth, {"Print Both Languages", "Imprimer les deux langues"}, nullptr},
                {cmdid::PrintCurrent, {"Print Current Language", "Imprimer la langue courante"}, nullptr},
                {cmdid::PrintOther, {"Print Other Language", "Imprimer l'autre langue"}, nullptr},
                {cmdid::PrintInterleaved, {"Print Both Languages, Interleaved", "Imprimer les deux langues, en alternance"}, nullptr},
            }};
}

// The smallest menu, and the one menuResource falls back to for a number it does not know. It
// passes false to filePopup, so Close, Save and Save As are absent.
std::vector<PopupText> noDocumentMenu() { return {filePopup(false), viewPopup(), toolsPopup(), helpPopup()}; }

std::vector<PopupText> projectMenu()
{
    // The order of this list is the order of the popups on the menu bar. Code that reaches a popup
    // by its position would be upset by a new one put in the middle; the searches below go by
    // command id and would not.
    return {filePopup(true), editPopup(), projectPopup(), sectionPopup(), reportsPopup(), viewPopup(),
            toolsPopup(), windowPopup(), helpPopup()};
}

std::vector<PopupText> otherWindowMenu()
{
    // Has the Window popup but not Edit, Project, Section or Reports. Its File popup is the short
    // one, so a window of this kind offers no Close or Save there.
    return {filePopup(false), viewPopup(), toolsPopup(), windowPopup(), helpPopup()};
}

// An entry is a dialog number, a title and the lines of text below it, with English before French
// throughout. The lines may be empty, as for 270, so a reader must not take the first line for
// granted. Lookup is by number and takes the first match, so the entries need no sorting, but a
// repeated number would hide the later entry.
const std::vector<DialogText> kDialogs = {
    {100,
     {"About Quillon Professional", "À propos de Pennart Professionnel"},
     {{"Quillon Professional for Linux", "Pennart Professionnel pour Linux"},
      {"Project specifications built from the sections of a master specification.",
       "Devis de projet construits à partir des sections d'un devis directeur."}}},
    {155,
     {"Quillon Professional", "Pennart Professionnel"},
     {{"Quillon Professional", "Pennart Professionnel"},
      {"Starting...", "Démarrage..."}}},
    {214,
     {"Reset System Preferences", "Rétablir les préférences du système"},
     {{"Every system preference goes back to its built-in value.",
       "Toutes les préférences du système reprennent leur valeur d'origine."},
      {"Click OK to reset them, Cancel to keep them.", "Cliquez sur OK pour les rétablir, sur Annuler pour les garder."}}},
    {270, {"Message Window", "Message Window"}, {}},
    {385,
     {"Section Numbers in Headers", "Numéros de section dans les en-têtes"},
     {{"Short form: 09 91 23 is written 099123.", "Forme courte : 09 91 23 s'écrit 099123."},
      {"Expanded form: the number keeps its blanks, 09 91 23.",
       "Forme développée : le numéro garde ses espaces, 09 91 23."}}},
};

} // namespace

// Decides by the start of the file name, not the whole of it. "/opt/bin/Tamrin2" loses its folder,
// leaving "Tamrin2", whose first six letters match without regard to case, so the answer is Main.
// "setup" has five characters and gives Installer. A path ending in a slash leaves an empty name,
// which gives Installer as well.
LanguagePack packForProgram(std::string_view programFileName)
{
    const std::size_t slash = programFileName.find_last_of('/');
    // The folder has to go first, or the comparison would start at its first character. Without a
    // slash the name is used whole; the guard also keeps npos out of the sum slash + 1.
    if (slash != std::string_view::npos)
        programFileName.remove_prefix(slash + 1);
    constexpr std::string_view kOwn = "tamrin";
    // Needed before the loop, which reads as many characters as kOwn has and would otherwise run
    // past the end of a shorter name.
    if (programFileName.size() < kOwn.size())
        return LanguagePack::Installer;
    // Only the letters A to Z are lowered, by arithmetic, so the result does not depend on the
    // locale. Characters after the sixth are not looked at: a suffix to the program's name does
    // not change the pack.
    for (std::size_t i = 0; i < kOwn.size(); ++i) {
        char c = programFileName[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kOwn[i])
            return LanguagePack::Installer;
    }
    return LanguagePack::Main;
}

const StringPack& stringPack(LanguagePack pack)
{
    // Returning here keeps the main program from building the installer's table at all. That table
    // is made only when the installer pack is first asked for.
    if (pack == LanguagePack::Main)
        return kMainPack;
    // The order of these two statics is essential: the pack stores the address of the vector's
    // data, so the vector must exist first and must not change afterwards. Both are static because
    // installStringPack is handed a pointer to the pack, which would dangle if either were an
    // ordinary local.
    static const std::vector<StringPackEntry> entries = installerStrings();
    static const StringPack installer{entries.data(), static_cast<int>(entries.size())};
    return installer;
}

void installLanguagePack(LanguagePack pack)
{
    // The record and the platform's string source change together here. Calling installStringPack
    // directly elsewhere would leave installedLanguagePack reporting the earlier choice. Calling
    // this again with another pack simply replaces both.
    g_installed = pack;
    installStringPack(&stringPack(pack));
}

LanguagePack installedLanguagePack() { return g_installed; }

// Asks for the interface language on each call and stores nothing. That is why the menus can be
// built once: they hold both texts, and the choice falls when a label is shown. A caller that
// keeps the returned text keeps the language of that moment.
const char* uiText(const Bilingual& text) { return text.in(interfaceLanguage()); }

const std::vector<PopupText>& menuResource(int resource)
{
    // All three menus are built on the first call, whichever one is wanted, and live until the
    // program ends. Callers may therefore keep references and pointers into them, as
    // findCommandText does when it returns an item. They are const, so a window that re-labels or
    // removes items has to do so on its own copy or widgets.
    static const std::vector<PopupText> none = noDocumentMenu();
    static const std::vector<PopupText> project = projectMenu();
    static const std::vector<PopupText> other = otherWindowMenu();
    if (resource == 129 || resource == 132)
        return project;
    // The range includes 132, so the project test above has to come first; otherwise legacy
    // projects would get the menu without Project, Section and Reports. Numbers outside both
    // tests, such as 128, 135 or 136, fall through to the no-document menu.
    if (resource >= 130 && resource <= 134)
        return other;
    return none;
}

const std::vector<int>& toolbarResource()
{
    // Left to right, with 0 for a separator, as in the menus. There is one list whatever window is
    // in front, so it holds commands such as FileSave and EditUndo that the no-document menu does
    // not offer.
    static const std::vector<int> ids = {cmdid::FileNew, cmdid::FileOpen, cmdid::FileSave, 0, cmdid::EditUndo,
                                         cmdid::EditRedo, 0, cmdid::AddSections, cmdid::SectionEdit,
                                         cmdid::PrintSections, 0, cmdid::ProjectProperties, cmdid::SystemPreferences,
                                         0, cmdid::AppAbout};
    return ids;
}

namespace {

// Walks the items depth first and appends to out, so commands come in the order in which a reader
// meets them on screen. The pointers lead to the items themselves, not to copies. For the List of
// Contents popup it adds three entries: its heading is entered but not added, and its separator is
// skipped.
void collectCommands(const std::vector<MenuItemText>& items, std::vector<const MenuItemText*>& out)
{
    for (const MenuItemText& m : items) {
        // The heading is tested first because it also has a non-zero id; in the other order
        // kSubmenu would be listed as a command and the items beneath it lost.
        if (m.id == MenuItemText::kSubmenu)
            collectCommands(m.submenu, out);
        else if (m.id != 0)
            out.push_back(&m);
    }
}

} // namespace

std::vector<const MenuItemText*> commandItems(const PopupText& popup)
{
    // The result points into the popup passed in, so it is valid only while that popup lives and
    // its item lists do not change. Popups from menuResource meet this for the whole run; a
    // temporary PopupText does not.
    std::vector<const MenuItemText*> out;
    collectCommands(popup.items, out);
    return out;
}

const MenuItemText* findCommandText(int id)
{
    // The project menu is searched before the no-document menu, so a command in both gets its
    // project menu text, and the first match within a menu wins. The returned pointer outlives the
    // temporary list from commandItems because it leads into the static menus. An id found in
    // neither gives null, which a caller has to check.
    for (int resource : {129, 128})
        for (const PopupText& p : menuResource(resource))
            for (const MenuItemText* m : commandItems(p))
                if (m->id == id)
                    return m;
    return nullptr;
}

std::vector<int> allCommandIds()
{
    std::vector<int> ids;
    // Runs through the numbers instead of naming the three menus. Several numbers share a menu,
    // 129 and 132 for instance, so the list collects many ids more than once until the duplicates
    // are dropped below.
    for (int resource = 128; resource <= 134; ++resource)
        for (const PopupText& p : menuResource(resource))
            for (const MenuItemText* m : commandItems(p))
                ids.push_back(m->id);
    // Adds the toolbar too, so that a command offered only there would still be listed. The zeros
    // are separators and would otherwise appear as a command with id 0.
    for (int id : toolbarResource())
        if (id != 0)
            ids.push_back(id);
    // Sorting is required for the next step: unique drops only neighbours that are equal. It also
    // means the result is in ascending id order and no longer in menu order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

const DialogText* dialogText(int id)
{
    // The loop variable must be a reference, since the address of the matching entry is returned;
    // it points into kDialogs and stays valid. An unknown number gives null.
    for (const DialogText& d : kDialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

// Hands out the table itself, not a copy, in the order in which it is written above.
const std::vector<DialogText>& allDialogTexts() { return kDialogs; }

const Bilingual& applicationTitle() { return kTitle; }

} // namespace tamrin
