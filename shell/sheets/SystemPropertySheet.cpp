/*
 * Builds the two preference dialogs and moves values between their widgets and plain ints. A sheet
 * loads its values from the settings, creates widgets that the binder ties to those ints by
 * pointer, and pushes the values out to show them. While the sheet is open, a handler that pushes
 * new values pulls first, so that edits made so far on other pages survive. OK pulls once more,
 * and only then does run() apply the values to the settings; after Cancel nothing is applied. One
 * binder serves a whole sheet, the Word export page included.
 */
#include "shell/sheets/SystemPropertySheet.h"

#include "store/settings/SYSIO.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamrin {

namespace {

using Texts = std::vector<std::pair<const char*, const char*>>;

// The number alone does not identify a control within the whole sheet, because pages reuse
// numbers: c1018 is one check box on the System page and another on List and Tree. A search by
// name has to start from the page.
QString controlName(int id) { return QStringLiteral("c%1").arg(id); }

// A page: its controls stacked top to bottom.
QWidget* newPage(QVBoxLayout*& layout)
{
    // Created without a parent; the caller has to hand the page on to addPage.
    auto* page = new QWidget;
    // The caller's pointer is redirected to the new layout, so a sheet can reuse one variable and
    // its later addWidget calls land on the page started last.
    layout = new QVBoxLayout(page);
    return page;
}

// Only frames the buttons and becomes their parent. That they exclude one another comes from the
// button group made in radios(), not from sharing this box.
QGroupBox* group(QVBoxLayout* layout, const char* english, const char* french, const std::vector<QRadioButton*>& buttons)
{
    auto* box = new QGroupBox(sheetText(english, french));
    auto* inner = new QVBoxLayout(box);
    for (QRadioButton* b : buttons)
        inner->addWidget(b);
    layout->addWidget(box);
    return box;
}

} // namespace

// ---- binder ----

QCheckBox* ControlBinder::check(int id, const char* english, const char* french, int& value, bool inverted)
{
    auto* box = new QCheckBox(sheetText(english, french));
    box->setObjectName(controlName(id));
    // The address of the int is kept, not its value, so the int must stay in place for as long as
    // push() or pull() may run. The sheets bind members of their own values_.
    checks_.push_back({box, &value, inverted});
    return box;
}

// A button's position becomes its value: with ids {1245, 1246, 1247}, button 1246 stands for 1.
// The texts are read in step with the ids and must be at least as many, and the ids must not be
// empty because the first button is used below.
std::vector<QRadioButton*> ControlBinder::radios(const std::vector<int>& ids, const Texts& texts, int& value)
{
    std::vector<QRadioButton*> buttons;
    auto* exclusive = new QButtonGroup;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* b = new QRadioButton(sheetText(texts[i].first, texts[i].second));
        b->setObjectName(controlName(ids[i]));
        exclusive->addButton(b);
        buttons.push_back(b);
    }
    // Buttons do not own their QButtonGroup, so the first button is made its parent and the group
    // is deleted along with it.
    exclusive->setParent(buttons.front());
    groups_.push_back({buttons, &value});
    return buttons;
}

// setChecked() does not emit clicked, so the click handlers that end in a push do not set
// themselves off again.
void ControlBinder::push() const
{
    // An inverted box shows the opposite of its int: value 1 gives true != true, so the box is
    // unchecked, and value 0 checks it.
    for (const Check& c : checks_)
        c.box->setChecked((*c.value != 0) != c.inverted);
    for (const Group& g : groups_) {
        auto* exclusive = g.buttons.front()->group();
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // the buttons are set. Otherwise a value of -1 could not clear a group that already has a
        // choice.
        exclusive->setExclusive(false);
        // A value that matches no index, such as -1, leaves the whole group unchecked.
        for (std::size_t i = 0; i < g.buttons.size(); ++i)
            g.buttons[i]->setChecked(static_cast<int>(i) == *g.value);
        exclusive->setExclusive(true);
    }
}

// Overwrites the bound ints, including those of disabled widgets, which still report their checked
// state. A check box value comes back as 0 or 1, so a loaded 5 would return as 1.
void ControlBinder::pull() const
{
    for (const Check& c : checks_)
        *c.value = c.box->isChecked() != c.inverted ? 1 : 0;
    // Starting from -1 keeps "none checked" distinct from index 0, so a group shown without a
    // choice reads back as it was.
    for (const Group& g : groups_) {
        *g.value = -1;
        for (std::size_t i = 0; i < g.buttons.size(); ++i)
            if (g.buttons[i]->isChecked())
                *g.value = static_cast<int>(i);
    }
}

// ---- the Word export page ----

WordExportPage::WordExportPage(SystemPPWordExport& values, ControlBinder& binder) : values_(values), binder_(binder)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    auto* rows = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    rows->addLayout(left);
    rows->addLayout(right);
    layout->addLayout(rows);
    group(left, "Paragraph numbers", "Numéros de paragraphe",
          binder.radios({1336, 1337}, {{"Manual", "Manuelle"}, {"Outline", "Automatique"}}, values.autoNumber));
    // This group and the three below are kept in members because refresh() enables or disables
    // them, or because the click handlers need their buttons.
    projectAttributes_ = binder.radios({1338, 1339}, {{"System settings", "Réglages du système"},
                                                      {"Project attributes", "Attributs du projet"}},
                                       values.useProjectAttributes);
    group(left, "Format source", "Source du format", projectAttributes_);
    pageLayout_ = binder.radios({1342, 1343}, {{"Rix page layout", "Mise en page Lum"}, {"CSC page layout", "Mise en page TOV"}},
                                values.cscPageLayout);
    group(left, "Page layout", "Mise en page", pageLayout_);
    layoutFormat_ = binder.radios({1344, 1345}, {{"Legacy format", "Ancien format"}, {"New page format", "Nouveau format"}},
                                  values.cscLayoutFormat);
    group(left, "CSC layout format", "Format de mise en page TOV", layoutFormat_);
    headerFormat_ = binder.radios({1346, 1347}, {{"Plain header", "En-tête simple"}, {"Formatted header", "En-tête mis en forme"}},
                                  values.headerFormat);
    group(left, "Header format", "Format de l'en-tête", headerFormat_);
    // The rows stand in display order, not in order of their ids. The pointers lead into the
    // sheet's values, so they remain good after this local table is gone.
    const struct {
        int id;
        const char* english;
        const char* french;
        int* value;
    } checks[] = {
        {1348, "Header bold", "En-tête en gras", &values.headerBold},
        {1350, "Header uppercase", "En-tête en majuscules", &values.headerUppercase},
        {1349, "Line above the header", "Ligne au-dessus de l'en-tête", &values.lineAbove},
        {1351, "Line below the header", "Ligne sous l'en-tête", &values.lineBelow},
        {1353, "Part names underlined", "Noms de partie soulignés", &values.partUnderlined},
        {1352, "Part names bold", "Noms de partie en gras", &values.partBold},
        {1356, "Articles underlined", "Articles soulignés", &values.articleUnderlined},
        {1355, "Articles bold", "Articles en gras", &values.articleBold},
        {1354, "Articles uppercase", "Articles en majuscules", &values.articleUppercase},
        {1359, "Spec notes underlined", "Notes au rédacteur soulignées", &values.noteUnderlined},
        {1358, "Spec notes bold", "Notes au rédacteur en gras", &values.noteBold},
        {1357, "Spec notes hidden", "Notes au rédacteur masquées", &values.noteHidden},
        {1341, "End of section line", "Ligne de fin de section", &values.endOfSection},
        {1360, "End of section bold", "Fin de section en gras", &values.endOfSectionBold},
        {1340, "Double-sided margins", "Marges recto verso", &values.doubleSided},
    };
    for (const auto& c : checks)
        right->addWidget(binder.check(c.id, c.english, c.french, *c.value));
    right->addStretch();
    // The order matters: pull() first saves what the user has changed in the widgets, work() then
    // changes the values and control states, and refresh() shows the result. Without the pull, the
    // push inside refresh() would put old values back over unsaved edits.
    auto clicked = [this](QRadioButton* b, std::function<void()> work) {
        connect(b, &QRadioButton::clicked, this, [this, work] {
            binder_.pull();
            work();
            refresh();
        });
    };
    clicked(pageLayout_[0], [this] { values_.clickPageLayout(false); });
    clicked(pageLayout_[1], [this] { values_.clickPageLayout(true); });
    clicked(layoutFormat_[0], [this] { values_.clickLayoutFormat(0); });
    clicked(layoutFormat_[1], [this] { values_.clickLayoutFormat(1); });
    // The control states have to be set before refresh() copies them to the buttons, so that the
    // page opens with the right ones enabled.
    values_.initControls();
    refresh();
}

// The push covers everything bound to the shared binder so far, not just this page, which is why
// the click handlers pull before calling it.
void WordExportPage::refresh()
{
    binder_.push();
    for (QRadioButton* b : layoutFormat_)
        b->setEnabled(values_.layoutFormatEnabled);
    for (QRadioButton* b : headerFormat_)
        b->setEnabled(values_.headerFormatEnabled);
    // In the installer the choice stays visible but greyed out, and pull() still reads back the
    // button that was checked.
    for (QRadioButton* b : projectAttributes_)
        b->setEnabled(!values_.installer);
}

// ---- the system sheet ----

SystemPropertySheet::SystemPropertySheet(SYSIO& sysio, bool editorLibraryPresent, bool databaseUsable, QWidget* parent)
    : SheetDialog("System Preferences", "Préférences du système", parent), sysio_(sysio)
{
    // Loading comes before the controls are built, since the Word export page already works on its
    // values in its constructor.
    values_.load(sysio, editorLibraryPresent);
    SystemSheetValues& v = values_;
    ControlBinder& b = binder_;
    QVBoxLayout* l = nullptr;

    QWidget* system = newPage(l);
    l->addWidget(b.check(1016, "Open the last project at start-up", "Ouvrir le dernier projet au démarrage",
                         v.system.openLastProject));
    l->addWidget(b.check(1017, "Open projects maximised", "Ouvrir les projets agrandis", v.system.openMaximised));
    group(l, "Interface language", "Langue de l'interface",
          b.radios({1090, 1091}, {{"English", "Anglais"}, {"French", "Français"}}, v.system.language));
    const auto saved = b.radios({1245, 1246, 1247},
                                {{"Built-in properties for new projects", "Propriétés d'origine des nouveaux projets"},
                                 {"Project defaults kept in the profile", "Valeurs par défaut gardées dans le profil"},
                                 {"Project defaults of the data source", "Valeurs par défaut de la source de données"}},
                                v.system.savedProperties);
    // If the stored value is 2 and no database is usable, the third button is still shown checked
    // and pull() returns 2 again unless the user picks another one.
    saved[2]->setEnabled(databaseUsable);
    group(l, "New projects", "Nouveaux projets", saved);
    l->addWidget(b.check(1018, "Write edited sections to the project file at once",
                         "Écrire aussitôt les sections modifiées dans le fichier du projet", v.system.autoSave));
    l->addStretch();
    addPage(system, "System", "Système", 119);

    QWidget* project = newPage(l);
    const auto editors = b.radios({1077, 1078}, {{"Editor program", "Programme d'édition"}, {"Editor library", "Bibliothèque d'édition"}},
                                  v.project.editor);
    for (QRadioButton* e : editors)
        e->setEnabled(editorLibraryPresent);
    group(l, "Section editor", "Éditeur de sections", editors);
    group(l, "Header window shows", "La fenêtre d'en-tête montre",
          b.radios({1081, 1082}, {{"The project's layout", "La disposition du projet"},
                                  {"The current section's layout", "La disposition de la section courante"}},
                   v.project.headerShowsSection));
    l->addWidget(b.check(1027, "Open the header window with the project", "Ouvrir la fenêtre d'en-tête avec le projet",
                         v.project.autoOpenHeader));
    const auto languages = b.radios({1085, 1086}, {{"English", "Anglais"}, {"French", "Français"}}, v.project.newProjectLanguage);
    group(l, "Language of new projects", "Langue des nouveaux projets", languages);
    // The click is recorded in the project values at once, apart from the bound int, so that the
    // viewer page can learn of it when it is shown. Pushing values does not count as a click.
    for (int i = 0; i < 2; ++i)
        connect(languages[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { values_.project.clickLanguage(i); });
    group(l, "Header of new projects", "En-tête des nouveaux projets",
          b.radios({1088, 1089}, {{"Rix style", "Style Lum"}, {"CSC style", "Style TOV"}}, v.project.newProjectHeader));
    l->addStretch();
    addPage(project, "Project", "Projet", 119);

    QWidget* filter = newPage(l);
    group(l, "Default section filter", "Filtre de section par défaut",
          b.radios({1087, 1096, 1097}, {{"Public and private", "Public et privé"}, {"Private", "Privé"}, {"Public", "Public"}},
                   v.sectFilter.privatePublic));
    group(l, "Section numbers in headers", "Numéros de section dans les en-têtes",
          b.radios({1332, 1333, 1334}, {{"Short form", "Forme courte"}, {"Expanded form", "Forme développée"},
                                        {"Expanded form, width adjusted", "Forme développée, largeur ajustée"}},
                   v.sectFilter.numberFormat));
    auto* forms = new QPushButton(sheetText("About Number Forms...", "À propos des formes de numéro..."));
    forms->setObjectName(controlName(1335));
    // The callback is tested at the click, not here, because it is a public member that can be set
    // after construction. While it is empty the button does nothing.
    connect(forms, &QPushButton::clicked, this, [this] {
        if (showNumberForms)
            showNumberForms();
    });
    l->addWidget(forms);
    l->addStretch();
    addPage(filter, "Section Filter", "Filtre de section", 119);

    QWidget* printing = newPage(l);
    l->addWidget(b.check(1345, "Align CSC article titles", "Aligner les titres d'article TOV", v.printing.alignCscTitles));
    l->addWidget(b.check(1025, "Separator pages when printing all", "Pages de séparation à l'impression de tout",
                         v.printing.separatorPages));
    l->addWidget(b.check(1026, "Floating footer", "Pied de page flottant", v.printing.floatingFooter));
    l->addStretch();
    addPage(printing, "Printing", "Impression", 119);

    QWidget* list = newPage(l);
    l->addWidget(b.check(1018, "Show removed sections", "Afficher les sections enlevées", v.listTree.retired));
    l->addWidget(b.check(1019, "The tree follows the list", "L'arbre suit la liste", v.listTree.trackListToTree));
    l->addWidget(b.check(1020, "The list follows the tree", "La liste suit l'arbre", v.listTree.trackTreeToList));
    l->addWidget(b.check(1023, "List by division", "Lister par division", v.listTree.byDivision));
    l->addWidget(b.check(1025, "Show structured sections", "Afficher les sections structurées", v.listTree.structured));
    // Shown as stored; OK never stores them, so they cannot be changed here.
    QCheckBox* imported = b.check(1022, "Show imported sections", "Afficher les sections importées", v.listTree.imported);
    QCheckBox* locked = b.check(1021, "Imported sections are locked", "Les sections importées sont verrouillées",
                                v.listTree.changesToImported);
    imported->setEnabled(false);
    locked->setEnabled(false);
    l->addWidget(imported);
    l->addWidget(locked);
    // The rows must keep the order and number of listTree.columns, since both are indexed
    // together: row 3, Edited, is bound to columns[3], which belongs to switch entry 5 in
    // kColumnEntries.
    const struct {
        int id;
        const char* english;
        const char* french;
    } columns[] = {{1024, "Language column", "Colonne Langue"}, {1026, "History column", "Colonne Historique"},
                   {1027, "User column", "Colonne Utilisateur"}, {1028, "Edited column", "Colonne Modifiée"},
                   {1029, "Pages column", "Colonne Pages"}, {1030, "Date column", "Colonne Date"},
                   {1031, "Title column", "Colonne Titre"}};
    for (std::size_t i = 0; i < v.listTree.columns.size(); ++i)
        l->addWidget(b.check(columns[i].id, columns[i].english, columns[i].french, v.listTree.columns[i]));
    l->addStretch();
    addPage(list, "List and Tree", "Liste et arbre", 119);

    QWidget* viewer = newPage(l);
    viewLanguage_ = b.radios({1079, 1080}, {{"English", "Anglais"}, {"French", "Français"}}, v.sectVwr.viewLanguage);
    group(l, "View sections in", "Afficher les sections en", viewLanguage_);
    l->addWidget(b.check(1023, "View sections for translation", "Afficher les sections pour la traduction", v.sectVwr.translation));
    l->addWidget(b.check(1136, "Show section markup", "Afficher le balisage", v.sectVwr.markup));
    l->addWidget(b.check(1137, "Link standards", "Lier les normes", v.sectVwr.hyperlinks));
    l->addWidget(b.check(1135, "Show the project as the root of the section tree (until the program ends)",
                         "Afficher le projet à la racine de l'arbre des sections (jusqu'à la fin du programme)",
                         v.sectVwr.projectTree));
    // Kept clear and never stored: nothing to choose here.
    QCheckBox* reserved = b.check(1024, "Reserved", "Réservé", v.sectVwr.reserved);
    reserved->setEnabled(false);
    l->addWidget(reserved);
    l->addStretch();
    addPage(viewer, "Section Viewer", "Visionneuse", 119);

    // The page gets the sheet's own binder, so the pull in accept() covers it too. Its constructor
    // already pushes the values of the pages built before it.
    addPage(new WordExportPage(v.wordExport, b), "Word Export", "Exportation Word", 119);

    QWidget* editor = newPage(l);
    l->addWidget(b.check(1014, "Fit text in the window", "Ajuster le texte à la fenêtre", v.sectEdit.fitText));
    l->addWidget(b.check(1013, "Open editing windows full size", "Ouvrir les fenêtres d'édition en plein écran",
                         v.sectEdit.windowsFull));
    l->addWidget(b.check(1015, "Show the icon bar", "Afficher la barre d'icônes", v.sectEdit.iconBar));
    l->addWidget(b.check(1027, "No repagination on save", "Pas de repagination à l'enregistrement", v.sectEdit.noRepaginate));
    l->addWidget(b.check(1028, "No automatic format on open and print",
                         "Pas de mise en forme automatique à l'ouverture et à l'impression", v.sectEdit.noAutoFormat));
    l->addStretch();
    addPage(editor, "Section Editor", "Éditeur de sections", 119);

    // Needed although the Word export page has pushed once: the section editor's boxes were bound
    // after that and would otherwise still be unchecked.
    binder_.push();
    // Counts from 0 in the order of the addPage calls: System 0, Project 1, Section Filter 2,
    // Printing 3, List and Tree 4, Section Viewer 5. A page inserted before the viewer shifts this
    // number.
    enum { kViewerPage = 5 };
    onPageShown = [this](int index) {
        if (index != kViewerPage)
            return;
        // The pull brings in unsaved edits before onShown() may change the view language; the push
        // afterwards then alters only what onShown() changed.
        binder_.pull();
        values_.sectVwr.onShown(values_.project);
        binder_.push();
    };
}

// The values must be read before the base class closes the dialog, because run() applies them as
// soon as exec() returns.
void SystemPropertySheet::accept()
{
    binder_.pull();
    SheetDialog::accept();
}

// On Cancel it returns false and leaves effects untouched. Pulls made while the sheet was open
// changed only values_, so the settings are not affected.
bool SystemPropertySheet::run(SystemApplyEffects& effects)
{
    if (exec() != QDialog::Accepted)
        return false;
    effects = values_.apply(sysio_);
    return true;
}

// ---- the installer's sheet ----

InstallerPropertySheet::InstallerPropertySheet(SYSIO& sysio, QWidget* parent)
    : SheetDialog("Installer Preferences", "Préférences de l'installateur", parent), sysio_(sysio)
{
    // The second argument selects installer mode. No further push is needed in this constructor,
    // because the single page pushes its values itself.
    values_.load(sysio, true);
    addPage(new WordExportPage(values_, binder_), "Word Export", "Exportation Word", 119);
}

void InstallerPropertySheet::accept()
{
    binder_.pull();
    SheetDialog::accept();
}

// Returns whether OK was chosen. Applying the Word export values reports no effects, so there is
// nothing else to hand back.
bool InstallerPropertySheet::run()
{
    if (exec() != QDialog::Accepted)
        return false;
    values_.apply(sysio_);
    return true;
}

} // namespace tamrin
