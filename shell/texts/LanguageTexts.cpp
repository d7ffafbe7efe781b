#include "shell/texts/LanguageTexts.h"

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
    {59142, "Header: type 2, 6 rows, 72 columns", "En-tête : type 2, 6 lignes, 72 colonnes"},
    {59145, "AutoSave inactive", "AutoSave inactive"},
    {61440, "Open", "Ouvrir"},
    {61441, "Save As", "Enregistrer sous"},
    {61442, "All Files (*.*)", "Tous les fichiers (*.*)"},
    {61443, "Ready", "Prêt"},
};

// The installer's pack: the same strings, its own start-up failure.
std::vector<StringPackEntry> installerStrings()
{
    std::vector<StringPackEntry> v(std::begin(kMainStrings), std::end(kMainStrings));
    for (auto& e : v)
        if (e.id == 100)
            e = {100, "The master installer could not be started.", "L'installateur des maîtres n'a pas pu démarrer."};
    return v;
}

const StringPack kMainPack{kMainStrings, static_cast<int>(std::size(kMainStrings))};

LanguagePack g_installed = LanguagePack::Main;

const Bilingual kTitle{"Quillon Professional", "Pennart Professionnel"};

using M = MenuItemText;

// The file items every menu starts with.
std::vector<MenuItemText> fileItems(bool projectOpen)
{
    std::vector<MenuItemText> v = {
        {57600, {"&New Project", "&Nouveau projet"}, "Ctrl+N"},
        {57601, {"&Open Project...", "&Ouvrir un projet..."}, "Ctrl+O"},
        {32771, {"New &Empty Project", "Nouveau projet &vide"}, nullptr},
        {32772, {"Open a Project &File...", "Ouvrir un &fichier de projet..."}, nullptr},
    };
    if (projectOpen) {
        v.push_back({57602, {"&Close", "&Fermer"}, nullptr});
        v.push_back({57603, {"&Save", "&Enregistrer"}, "Ctrl+S"});
        v.push_back({57604, {"Save &As...", "Enregistrer &sous..."}, nullptr});
    }
    const std::vector<MenuItemText> rest = {
        {0, {}, nullptr},
        {32791, {"Edit a &Master or Word File...", "Modifier un fichier &maître ou Word..."}, nullptr},
        {32794, {"&Import Old Project...", "&Importer un ancien projet..."}, nullptr},
        {32818, {"Import &Documents...", "Importer des &documents..."}, nullptr},
        {32849, {"Open the &Demonstration Project", "Ouvrir le projet de &démonstration"}, nullptr},
        {0, {}, nullptr},
        {57606, {"P&rint Setup...", "&Configuration de l'impression..."}, nullptr},
        {0, {}, nullptr},
        {57616, {"Recent Project", "Projet récent"}, nullptr},
        {32813, {"C&lear Recent Projects", "&Effacer les projets récents"}, nullptr},
        {0, {}, nullptr},
        {57665, {"E&xit", "&Quitter"}, nullptr},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

PopupText filePopup(bool projectOpen) { return {{"&File", "&Fichier"}, fileItems(projectOpen)}; }

PopupText viewPopup()
{
    return {{"&View", "&Affichage"},
            {
                {59392, {"&Toolbar", "&Barre d'outils"}, nullptr},
                {59393, {"&Status Bar", "Barre d'é&tat"}, nullptr},
                {0, {}, nullptr},
                {32826, {"&Division Titles", "Titres des &divisions"}, nullptr},
                {32828, {"&Header Window", "Fenêtre d'&en-tête"}, nullptr},
            }};
}

PopupText toolsPopup()
{
    return {{"&Tools", "&Outils"},
            {
                {32810, {"&System Preferences...", "Préférences du &système..."}, nullptr},
                {32827, {"&Reset System Preferences...", "&Rétablir les préférences du système..."}, nullptr},
            }};
}

PopupText windowPopup()
{
    return {{"&Window", "Fe&nêtre"},
            {
                {57650, {"&Cascade", "&Cascade"}, nullptr},
                {57651, {"&Tile", "&Mosaïque"}, nullptr},
                {57649, {"&Arrange Icons", "&Réorganiser les icônes"}, nullptr},
            }};
}

PopupText helpPopup()
{
    return {{"&Help", "Ai&de"},
            {
                {57670, {"&Help", "&Aide"}, "F1"},
                {57667, {"Help &Topics", "&Rubriques d'aide"}, nullptr},
                {32843, {"&English Contents", "Sommaire &anglais"}, nullptr},
                {32844, {"&French Contents", "Sommaire &français"}, nullptr},
                {0, {}, nullptr},
                {57664, {"&About Quillon Professional...", "À &propos de Pennart Professionnel..."}, nullptr},
            }};
}

PopupText editPopup()
{
    return {{"&Edit", "É&dition"},
            {
                {57643, {"&Undo", "&Annuler"}, "Ctrl+Z"},
                {57644, {"&Redo", "&Rétablir"}, "Ctrl+Y"},
            }};
}

PopupText projectPopup()
{
    return {{"&Project", "&Projet"},
            {
                {32779, {"&Properties...", "&Propriétés..."}, nullptr},
                {0, {}, nullptr},
                {32819, {"&Add Sections...", "&Ajouter des sections..."}, nullptr},
                {32907, {"&New Section...", "&Nouvelle section..."}, nullptr},
                {32775, {"Add &External Sections...", "Ajouter des sections &externes..."}, nullptr},
                {32877, {"&Link to Project...", "&Lier à un projet..."}, nullptr},
                {32830, {"&Copy Sections to a New Project", "&Copier des sections dans un nouveau projet"}, nullptr},
                {0, {}, nullptr},
                {32850, {"&Header Window", "Fenêtre d'&en-tête"}, nullptr},
                {32829, {"New Header &Window", "Nouvelle fenêtre d'en-&tête"}, nullptr},
                {32777, {"Change &Headers...", "Modifier les en-&têtes..."}, nullptr},
                {32842, {"&Resize Headers...", "&Redimensionner les en-têtes..."}, nullptr},
                {0, {}, nullptr},
                {32862, {"Renumber to MasterFormat &2004", "Renuméroter selon MasterFormat &2004"}, nullptr},
                {32860, {"Renumber &Section Numbers...", "Renuméroter les &numéros de section..."}, nullptr},
                {32863, {"Convert Numbers in a &File...", "Convertir les numéros d'un &fichier..."}, nullptr},
                {32859, {"&Uppercase Section Titles", "Titres de section en &majuscules"}, nullptr},
                {0, {}, nullptr},
                {32839, {"Re&fresh List", "&Actualiser la liste"}, "F5"},
                {32782, {"Project Statistics", "Statistiques du projet"}, nullptr},
                {32783, {"Project Notes", "Notes du projet"}, nullptr},
                {32784, {"Project Archive", "Archive du projet"}, nullptr},
                {32786, {"Project Backup", "Copie de sécurité du projet"}, nullptr},
            }};
}

PopupText sectionPopup()
{
    return {{"&Section", "&Section"},
            {
                {32812, {"&Edit", "&Modifier"}, "Ctrl+E"},
                {32821, {"Edit in the &Other Language", "Modifier dans l'&autre langue"}, nullptr},
                {32792, {"New Editing Window", "Nouvelle fenêtre d'édition"}, nullptr},
                {0, {}, nullptr},
                {32776, {"&Remove", "&Retirer"}, "Del"},
                {32822, {"Re&store", "Ré&tablir"}, nullptr},
                {32823, {"&Toggle Removed", "&Inverser l'état retiré"}, nullptr},
                {0, {}, nullptr},
                {32801, {"&Print Sections", "&Imprimer les sections"}, "Ctrl+P"},
                {32835, {"Print &Current Section", "Imprimer la section &courante"}, nullptr},
                {32836, {"Print Current Section with &Options...", "Imprimer la section courante avec &options..."}, nullptr},
                {0, {}, nullptr},
                {32797, {"Update &Standards", "Mettre à jour les &normes"}, nullptr},
                {32798, {"Spell C&heck", "&Orthographe"}, nullptr},
                {32800, {"&Global Replace", "Remplacement &global"}, nullptr},
                // The editor functions: a popup headed by 32802, whose update greys it.
                {MenuItemText::kSubmenu,
                 {"Editor &Functions", "&Fonctions de l'éditeur"},
                 nullptr,
                 {
                     {32802, {"Drop Spec &Notes", "Supprimer les &notes au rédacteur"}, nullptr},
                     {32803, {"Drop &Options", "Supprimer les &options"}, nullptr},
                     {32804, {"Re&format", "Re&mettre en forme"}, nullptr},
                     {32805, {"Re&number Paragraphs", "Re&numéroter les paragraphes"}, nullptr},
                     {32806, {"Separate Languages (Yes)", "Séparer les langues (oui)"}, nullptr},
                     {32808, {"Separate Languages (No)", "Séparer les langues (non)"}, nullptr},
                     {32807, {"Join Languages", "Réunir les langues"}, nullptr},
                     {32809, {"Open with its &Program", "Ouvrir avec son &programme"}, nullptr},
                 }},
                {0, {}, nullptr},
                {32824, {"Export Section to &Word...", "Exporter la section vers &Word..."}, nullptr},
                {32847, {"Export Section as &Master...", "Exporter la section comme &maître..."}, nullptr},
                {32838, {"Export Sections to W&ord...", "Exporter les sections vers W&ord..."}, nullptr},
                {32837, {"Export Sections as M&asters...", "Exporter les sections comme m&aîtres..."}, nullptr},
                {0, {}, nullptr},
                {32852, {"Reset All Overrides", "Rétablir tous les formats"}, nullptr},
                {32853, {"Reset Document Width", "Rétablir la largeur du document"}, nullptr},
                {32854, {"Reset Font", "Rétablir la police"}, nullptr},
                {32855, {"Reset Font Size", "Rétablir la taille de police"}, nullptr},
                {32856, {"Reset Justification", "Rétablir la justification"}, nullptr},
                {32857, {"Reset Tabs", "Rétablir les tabulations"}, nullptr},
                {32875, {"Reset Header Layout", "Rétablir la disposition de l'en-tête"}, nullptr},
                {32865, {"Reset Header Height", "Rétablir la hauteur de l'en-tête"}, nullptr},
                {32866, {"Reset Header Style", "Rétablir le style de l'en-tête"}, nullptr},
                {32867, {"Reset Header Width", "Rétablir la largeur de l'en-tête"}, nullptr},
                {32868, {"Reset Header Underline", "Rétablir le soulignement de l'en-tête"}, nullptr},
                {32869, {"Reset Project Field", "Rétablir le champ du projet"}, nullptr},
                {32870, {"Reset Second Title Field", "Rétablir le second champ de titre"}, nullptr},
                {32871, {"Reset Section Title Field", "Rétablir le champ du titre de section"}, nullptr},
                {32872, {"Reset Section Number Field", "Rétablir le champ du numéro de section"}, nullptr},
                {32873, {"Reset Page Field", "Rétablir le champ de page"}, nullptr},
                {32874, {"Reset Date Field", "Rétablir le champ de date"}, nullptr},
            }};
}

PopupText reportsPopup()
{
    return {{"&Reports", "&Rapports"},
            {
                {32780, {"List of Contents, &Both Languages", "Table des matières, &deux langues"}, nullptr},
                {32895, {"List of Contents, &Current Language", "Table des matières, langue &courante"}, nullptr},
                {32896, {"List of Contents, &Other Language", "Table des matières, &autre langue"}, nullptr},
                {0, {}, nullptr},
                {32781, {"Related Sections, Both Languages", "Sections connexes, deux langues"}, nullptr},
                {32897, {"Related Sections, Current Language", "Sections connexes, langue courante"}, nullptr},
                {32898, {"Related Sections, Other Language", "Sections connexes, autre langue"}, nullptr},
                {32901, {"Referenced Standards, Both Languages", "Normes citées, deux langues"}, nullptr},
                {32902, {"Referenced Standards, Current Language", "Normes citées, langue courante"}, nullptr},
                {32903, {"Referenced Standards, Other Language", "Normes citées, autre langue"}, nullptr},
                {0, {}, nullptr},
                {32904, {"Uppercase Titles, Both Languages", "Titres en majuscules, deux langues"}, nullptr},
                {32905, {"Uppercase Titles, Current Language", "Titres en majuscules, langue courante"}, nullptr},
                {32906, {"Uppercase Titles, Other Language", "Titres en majuscules, autre langue"}, nullptr},
                {0, {}, nullptr},
                {32909, {"&Find in Selected Sections, Both Languages", "&Rechercher dans la sélection, deux langues"}, nullptr},
                {32910, {"Find in Selected Sections, Current Language", "Rechercher dans la sélection, langue courante"}, nullptr},
                {32911, {"Find in Selected Sections, Other Language", "Rechercher dans la sélection, autre langue"}, nullptr},
                {32912, {"Find and &Replace in the Project, Both Languages", "Rechercher et &remplacer dans le projet, deux langues"}, nullptr},
                {32913, {"Find and Replace in the Project, Current Language", "Rechercher et remplacer dans le projet, langue courante"}, nullptr},
                {32914, {"Find and Replace in the Project, Other Language", "Rechercher et remplacer dans le projet, autre langue"}, nullptr},
                {0, {}, nullptr},
                {32785, {"Print Both Languages", "Imprimer les deux langues"}, nullptr},
                {32890, {"Print Current Language", "Imprimer la langue courante"}, nullptr},
                {32891, {"Print Other Language", "Imprimer l'autre langue"}, nullptr},
                {32894, {"Print Both Languages, Interleaved", "Imprimer les deux langues, en alternance"}, nullptr},
            }};
}

std::vector<PopupText> noDocumentMenu() { return {filePopup(false), viewPopup(), toolsPopup(), helpPopup()}; }

std::vector<PopupText> projectMenu()
{
    return {filePopup(true), editPopup(), projectPopup(), sectionPopup(), reportsPopup(), viewPopup(),
            toolsPopup(), windowPopup(), helpPopup()};
}

std::vector<PopupText> otherWindowMenu()
{
    return {filePopup(false), viewPopup(), toolsPopup(), windowPopup(), helpPopup()};
}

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

LanguagePack packForProgram(std::string_view programFileName)
{
    const std::size_t slash = programFileName.find_last_of('/');
    if (slash != std::string_view::npos)
        programFileName.remove_prefix(slash + 1);
    constexpr std::string_view kOwn = "tamrin";
    if (programFileName.size() < kOwn.size())
        return LanguagePack::Installer;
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
    if (pack == LanguagePack::Main)
        return kMainPack;
    static const std::vector<StringPackEntry> entries = installerStrings();
    static const StringPack installer{entries.data(), static_cast<int>(entries.size())};
    return installer;
}

void installLanguagePack(LanguagePack pack)
{
    g_installed = pack;
    installStringPack(&stringPack(pack));
}

LanguagePack installedLanguagePack() { return g_installed; }

const char* uiText(const Bilingual& text) { return text.in(interfaceLanguage()); }

const std::vector<PopupText>& menuResource(int resource)
{
    static const std::vector<PopupText> none = noDocumentMenu();
    static const std::vector<PopupText> project = projectMenu();
    static const std::vector<PopupText> other = otherWindowMenu();
    if (resource == 129 || resource == 132)
        return project;
    if (resource >= 130 && resource <= 134)
        return other;
    return none;
}

const std::vector<int>& toolbarResource()
{
    static const std::vector<int> ids = {57600, 57601, 57603, 0, 57643, 57644, 0, 32819, 32812, 32801,
                                         0,     32779, 32810, 0, 57664};
    return ids;
}

namespace {

void collectCommands(const std::vector<MenuItemText>& items, std::vector<const MenuItemText*>& out)
{
    for (const MenuItemText& m : items) {
        if (m.id == MenuItemText::kSubmenu)
            collectCommands(m.submenu, out);
        else if (m.id != 0)
            out.push_back(&m);
    }
}

} // namespace

std::vector<const MenuItemText*> commandItems(const PopupText& popup)
{
    std::vector<const MenuItemText*> out;
    collectCommands(popup.items, out);
    return out;
}

const MenuItemText* findCommandText(int id)
{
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
    for (int resource = 128; resource <= 134; ++resource)
        for (const PopupText& p : menuResource(resource))
            for (const MenuItemText* m : commandItems(p))
                ids.push_back(m->id);
    for (int id : toolbarResource())
        if (id != 0)
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

const DialogText* dialogText(int id)
{
    for (const DialogText& d : kDialogs)
        if (d.id == id)
            return &d;
    return nullptr;
}

const std::vector<DialogText>& allDialogTexts() { return kDialogs; }

const Bilingual& applicationTitle() { return kTitle; }

} // namespace tamrin
