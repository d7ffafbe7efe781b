/*
 * Builds the six pages of the project properties dialog from values_, gathers the edits back into
 * it and applies them to the store once the dialog is closed with OK. The constructor loads
 * values_ before the page builders read it. While the dialog is open the handlers change widgets
 * and values_, except for the two defaults buttons, which write the user profile. accept runs
 * takeValues, checks the width, margins and suffix and keeps the dialog open on a bad one; run
 * shows the dialog, calls values_.apply after OK and reports the outcome.
 */
#include "shell/sheets/ProjectPropertySheet.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "shell/sheets/FontPage.h"
#include "shell/sheets/SheetMessages.h"
#include "store/project/ProjectDefaults.h"
#include "store/project/RixPIO.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace tamrin {

namespace {

// Tab indexes used by onPageShown and accept, so the order must match the addPage calls in the
// constructor.
enum Page { General, PageFormat, ParaFormat, Font, Header, ListOfContents };

QString controlName(int id) { return QStringLiteral("c%1").arg(id); }

// Gives the widget its control number as object name, c1040 for 1040, and returns it so that it
// can be made and named in one expression. The names are not unique over the dialog: 1044 is a
// check box on Page Format and the suffix edit on List of Contents, 1093 a button on two pages. A
// lookup by name has to start from the page.
template <class W>
W* named(W* widget, int id)
{
    widget->setObjectName(controlName(id));
    return widget;
}

// Edit controls of the indent table, in the page's text order.
constexpr int kNumberControls[ProjectPPParaFormat::kNumbers] = {
    1092, 1091,                                                 // spec note, title
    1062, 1060, 1063, 1064, 1065, 1066, 1067, 1068, 1069,       // level indents
    1057, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077,       // high spacing halves
    1058, 1079, 1080, 1081, 1082, 1083, 1084, 1088, 1090};      // low spacing halves

constexpr int kMarginControls[4] = {1047, 1048, 1049, 1050};

} // namespace

ProjectPropertySheet::ProjectPropertySheet(RixPIO& store, ChkPoint* checkpoints, int slot, SheetMessages& messages,
                                           QWidget* parent, int numberForm)
    : SheetDialog("Project Properties", "Propriétés du projet", parent), store_(store), checkpoints_(checkpoints),
      slot_(slot), messages_(messages)
{
    values_.load(store, slot, messages, numberForm);
    addPage(makeGeneralPage(), "General", "Général", 0);
    addPage(makePageFormatPage(), "Page Format", "Format de page", 154);
    addPage(makeParaFormatPage(), "Paragraph Format", "Format de paragraphe", 156);
    addPage(new FontPage(values_.font), "Font", "Police", 167);
    addPage(makeHeaderPage(), "Header", "En-tête", 154);
    addPage(makeListOfContentsPage(), "List of Contents", "Table des matières", 143);
    onPageShown = [this](int index) {
        if (index == General)
            showGeneralPage();
        else if (index == ParaFormat) {
            // The edits may have changed since values_ was last filled, so they are taken over
            // first; readTable would otherwise judge old numbers. Typing alone does not update the
            // two format buttons, showing the page again does.
            takeValues();
            showParaButtons(recognizeIndentTable(values_.paraFormat.readTable(standardIndentTable(IndentFormat::Rix))));
        }
    };
}

QWidget* ProjectPropertySheet::makeGeneralPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* languages = named(new QGroupBox(sheetText("Language", "Langue")), 1173);
    auto* english = named(new QRadioButton(sheetText("English", "Anglais")), 1173);
    french_ = named(new QRadioButton(sheetText("French", "Français")), 1174);
    (values_.general.language ? french_ : english)->setChecked(true);
    auto* languageLayout = new QHBoxLayout(languages);
    languageLayout->addWidget(english);
    languageLayout->addWidget(french_);
    layout->addWidget(languages);
    auto* form = new QFormLayout;
    title_ = named(new QLineEdit(ansiToQString(values_.general.title)), 1175);
    form->addRow(sheetText("Project title:", "Titre du projet :"), title_);
    layout->addLayout(form);
    resetFormats_ = named(new QPushButton(sheetText("Reset Section Formats", "Rétablir le format des sections")), 1176);
    saveDefaults_ = named(new QPushButton(sheetText("Keep as Defaults for New Projects",
                                                    "Garder comme valeurs par défaut des nouveaux projets")), 1177);
    builtInDefaults_ = named(new QPushButton(sheetText("Restore Built-in Defaults",
                                                       "Revenir aux valeurs par défaut d'origine")), 1178);
    for (QPushButton* b : {resetFormats_, saveDefaults_, builtInDefaults_})
        layout->addWidget(b);
    layout->addStretch();
    // The click just records the wish; the sections are left alone until run applies the values,
    // so Cancel drops it. A second request would add nothing, hence the disabled button.
    connect(resetFormats_, &QPushButton::clicked, this, [this] {
        confirmThen(172, [this] {
            values_.general.resetSectionFormats = true;
            resetFormats_->setEnabled(false);
        });
    });
    // The defaults buttons write the profile at once: Cancel does not take them back.
    connect(saveDefaults_, &QPushButton::clicked, this, [this] {
        confirmThen(199, [this] {
            saveBuiltInProjectDefaults(store_, slot_, userProfile());
            saveProjectDefaults(store_, slot_, userProfile());
            // The profile now holds other defaults, so both buttons are checked again.
            showGeneralPage();
        });
    });
    connect(builtInDefaults_, &QPushButton::clicked, this, [this] {
        confirmThen(200, [this] {
            // Same writer as above, but fed from kBuiltInProject instead of the open project's
            // slot.
            saveBuiltInProjectDefaults(store_, kBuiltInProject, userProfile());
            showGeneralPage();
        });
    });
    return page;
}

// A button is off when the profile already matches its source: the open project for the first, the
// built-in project for the second.
void ProjectPropertySheet::showGeneralPage()
{
    saveDefaults_->setEnabled(!projectMatchesDefaults(store_, slot_, userProfile()));
    builtInDefaults_->setEnabled(!projectMatchesDefaults(store_, kBuiltInProject, userProfile()));
}

// work runs before confirmThen returns, and just on OK; on Cancel nothing happens. stringId names
// the question in the string catalog.
void ProjectPropertySheet::confirmThen(int stringId, const std::function<void()>& work)
{
    if (notifier().show(Severity::Question, loadString(stringId), Buttons::OkCancel) == Answer::Ok)
        work();
}

QWidget* ProjectPropertySheet::makePageFormatPage()
{
    const ProjectPPPageFormat& v = values_.pageFormat;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    width_ = named(new QLineEdit(QString::fromStdString(v.widthText)), 1040);
    form->addRow(ansiToQString(pageFormatLabel(0)) + sheetText(" (inches):", " (pouces) :"), width_);
    lineLength_ = named(new QLabel(ansiToQString(v.lineLengthText)), 1041);
    form->addRow(QString(), lineLength_);
    for (std::size_t i = 0; i < margins_.size(); ++i) {
        margins_[i] = named(new QLineEdit(QString::fromStdString(v.marginTexts[i])), kMarginControls[i]);
        form->addRow(ansiToQString(pageFormatLabel(static_cast<int>(i) + 1)) + ":", margins_[i]);
    }
    topLine_ = named(new QCheckBox(sheetText("Line at the top of each page", "Ligne en haut de chaque page")), 1036);
    topLine_->setChecked(v.topLine != 0);
    flag0Clear_ = named(new QCheckBox(sheetText("English text format", "Format de texte anglais")), 1044);
    // Ticked means flag 0 is off in the stored format; the inversion is done in
    // ProjectPPPageFormat, so the box is copied straight both ways.
    flag0Clear_->setChecked(v.formatFlag0Clear != 0);
    form->addRow(topLine_);
    form->addRow(flag0Clear_);
    return page;
}

QWidget* ProjectPropertySheet::makeParaFormatPage()
{
    ProjectPPParaFormat& v = values_.paraFormat;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    justify_ = named(new QCheckBox(sheetText("Justify text", "Justifier le texte")), 1016);
    justify_->setChecked(v.justify != 0);
    layout->addWidget(justify_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(sheetText("Column", "Colonne")), 0, 1);
    grid->addWidget(new QLabel(sheetText("Spacing", "Espacement")), 0, 2, 1, 2);
    // rowLabels gives eleven lines: spec note, title and nine levels. Grid row 0 holds the column
    // headings, so line r goes to row r + 1. The tab in the English labels turns into a blank.
    const QStringList rows = ansiToQString(ProjectPPParaFormat::rowLabels()).split('\n');
    for (int r = 0; r < rows.size(); ++r)
        grid->addWidget(named(new QLabel(rows[r].trimmed().replace('\t', ' ')), 1061), r + 1, 0);
    // Makes one edit and files it in numbers_ under its text index, whatever its place in the
    // grid, so numbers_ and the page's number texts can be copied index by index.
    auto place = [&](int index, int row, int column) {
        auto* edit = named(new QLineEdit, kNumberControls[index]);
        // Three characters allow at most 999; readTable reduces what is over 255 to a byte.
        edit->setMaxLength(3);
        edit->setMaximumWidth(48);
        numbers_[static_cast<std::size_t>(index)] = edit;
        grid->addWidget(edit, row, column);
    };
    place(0, 1, 1);
    place(1, 2, 1);
    // Level 0 here is paragraph level 1: its indent, high and low spacing are texts 2, 11 and 20,
    // set side by side in grid row 3.
    for (int level = 0; level < 9; ++level) {
        place(ProjectPPParaFormat::kLevels + level, level + 3, 1);
        place(ProjectPPParaFormat::kHighSpacing + level, level + 3, 2);
        place(ProjectPPParaFormat::kLowSpacing + level, level + 3, 3);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    rixFormat_ = named(new QPushButton(sheetText("Rix Format", "Format Lum")), 1247);
    cscFormat_ = named(new QPushButton(sheetText("CSC Format", "Format TOV")), 1248);
    buttons->addWidget(rixFormat_);
    buttons->addWidget(cscFormat_);
    layout->addLayout(buttons);
    layout->addStretch();
    // Replaces all 29 texts with a standard table; nothing is stored before OK. The lambda is
    // local to this method, so the two click handlers must hold copies of it, not references.
    auto showStandard = [this](IndentFormat format) {
        values_.paraFormat.showTable(standardIndentTable(format));
        for (std::size_t i = 0; i < numbers_.size(); ++i)
            numbers_[i]->setText(QString::fromStdString(values_.paraFormat.numbers[i]));
        showParaButtons(format);
    };
    connect(rixFormat_, &QPushButton::clicked, this, [showStandard] { showStandard(IndentFormat::Rix); });
    connect(cscFormat_, &QPushButton::clicked, this, [showStandard] { showStandard(IndentFormat::Csc); });
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        numbers_[i]->setText(QString::fromStdString(v.numbers[i]));
    // The stored format decides the first state of the buttons; onPageShown later goes by the
    // edits.
    showParaButtons(recognizeIndentTable(indentTableOf(store_.slot(slot_).header->format)));
    return page;
}

// The button of the layout in use is off; Custom leaves both on.
void ProjectPropertySheet::showParaButtons(IndentFormat format)
{
    rixFormat_->setEnabled(format != IndentFormat::Rix);
    cscFormat_->setEnabled(format != IndentFormat::Csc);
}

QWidget* ProjectPropertySheet::makeHeaderPage()
{
    ProjectPPHeader& v = values_.header;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(sheetText("Header style", "Style d'en-tête"));
    auto* type1 = named(new QRadioButton(sheetText("Rix style (type 1)", "Style Lum (type 1)")), 1165);
    type2_ = named(new QRadioButton(sheetText("CSC style (type 2)", "Style TOV (type 2)")), 1166);
    (v.selectedType == 2 ? type2_ : type1)->setChecked(true);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(type1);
    inner->addWidget(type2_);
    layout->addWidget(box);
    resetCustom_ = named(new QPushButton(sheetText("Reset Custom Header", "Rétablir l'en-tête normal")), 1093);
    resetCustom_->setEnabled(v.resetEnabled());
    layout->addWidget(resetCustom_);
    layout->addStretch();
    // Pairs, not bindings: clang 14 cannot capture a structured binding.
    for (const auto& choice : {std::pair{type1, 1}, std::pair{type2_, 2}})
        connect(choice.first, &QRadioButton::clicked, this, [this, type = choice.second] {
            // Kept in step at each click, not left to takeValues, because the reset button and its
            // question go by the selected type.
            values_.header.selectedType = type;
            resetCustom_->setEnabled(values_.header.resetEnabled());
        });
    connect(resetCustom_, &QPushButton::clicked, this, [this] {
        const std::string question =
            formatMessage(loadString(171), {headerStyleName(values_.header.selectedType)});
        if (notifier().show(Severity::Question, question, Buttons::OkCancel) != Answer::Ok)
            return;
        values_.header.requestReset();
        resetCustom_->setEnabled(false);
    });
    return page;
}

QWidget* ProjectPropertySheet::makeListOfContentsPage()
{
    ProjectPPListOfContents& v = values_.listOfContents;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const struct {
        int id;
        const char* english;
        const char* french;
    } options[] = {{1133, "Print division titles", "Imprimer les titres de division"},
                   {1134, "Print division numbers", "Imprimer les numéros de division"},
                   {1135, "Underline division titles", "Souligner les titres de division"},
                   {1136, "Include the top text", "Inclure le texte du haut"},
                   {1137, "Include the bottom text", "Inclure le texte du bas"}};
    // Entry i of the table, check box i and options[i] all stand for bit i of the option byte, so
    // the entries must keep this order.
    for (std::size_t i = 0; i < locOptions_.size(); ++i) {
        locOptions_[i] = named(new QCheckBox(sheetText(options[i].english, options[i].french)), options[i].id);
        locOptions_[i]->setChecked(v.options[i] != 0);
        layout->addWidget(locOptions_[i]);
    }
    auto* form = new QFormLayout;
    suffix_ = named(new QLineEdit(QString::fromStdString(v.suffix)), 1044);
    // Same limit as in suffixValid, which still has to catch letters and an empty text.
    suffix_->setMaxLength(3);
    form->addRow(sheetText("Number suffix:", "Suffixe du numéro :"), suffix_);
    const int edits[2] = {1042, 1043};
    const int buttons[2] = {1093, 1094};
    const char* const english[2] = {"Top text:", "Bottom text:"};
    const char* const french[2] = {"Texte du haut :", "Texte du bas :"};
    for (int i = 0; i < 2; ++i) {
        auto* name = named(new QLineEdit(QString::fromStdString(v.texts[static_cast<std::size_t>(i)].name)), edits[i]);
        name->setReadOnly(true);
        embeddedNames_[static_cast<std::size_t>(i)] = name;
        auto* choose = named(new QPushButton(sheetText("Choose...", "Choisir...")), buttons[i]);
        // i is captured by value because the handler runs after the loop has ended.
        connect(choose, &QPushButton::clicked, this, [this, i] { chooseEmbeddedFile(i); });
        auto* row = new QHBoxLayout;
        row->addWidget(name);
        row->addWidget(choose);
        form->addRow(sheetText(english[i], french[i]), row);
    }
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

void ProjectPropertySheet::chooseEmbeddedFile(int which)
{
    // chooseTextFile may be unset; the button then does nothing, as it does when no file is
    // picked.
    if (!chooseTextFile)
        return;
    const std::optional<std::string> path = chooseTextFile();
    if (!path)
        return;
    const std::string warning = values_.listOfContents.chooseFile(which, *path);
    // The name is refreshed even with a warning, because chooseFile sets it before reading; a file
    // that could not be read shows its name too.
    embeddedNames_[static_cast<std::size_t>(which)]->setText(
        QString::fromStdString(values_.listOfContents.texts[static_cast<std::size_t>(which)].name));
    if (!warning.empty())
        notifier().show(Severity::Warning, warning);
}

// Copies the widgets into values_ without checking or storing, so it can run repeatedly: whenever
// Paragraph Format is shown and again on OK. The font and the embedded texts are not read here;
// chooseEmbeddedFile has already put the texts into values_.
void ProjectPropertySheet::takeValues()
{
    values_.general.language = french_->isChecked() ? 1 : 0;
    values_.general.title = qStringToAnsi(title_->text());
    ProjectPPPageFormat& page = values_.pageFormat;
    page.widthText = width_->text().toStdString();
    for (std::size_t i = 0; i < margins_.size(); ++i)
        page.marginTexts[i] = margins_[i]->text().toStdString();
    page.topLine = topLine_->isChecked() ? 1 : 0;
    page.formatFlag0Clear = flag0Clear_->isChecked() ? 1 : 0;
    values_.paraFormat.justify = justify_->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        values_.paraFormat.numbers[i] = numbers_[i]->text().toStdString();
    values_.header.selectedType = type2_->isChecked() ? 2 : 1;
    for (std::size_t i = 0; i < locOptions_.size(); ++i)
        values_.listOfContents.options[i] = locOptions_[i]->isChecked() ? 1 : 0;
    values_.listOfContents.suffix = suffix_->text().toStdString();
}

// Width and margins are checked before the suffix, and one fault is reported at a time: its page
// is brought up, the message shown, and the return without SheetDialog::accept keeps the dialog
// open.
void ProjectPropertySheet::accept()
{
    takeValues();
    if (const auto field = values_.pageFormat.invalidField()) {
        tabs().setCurrentIndex(PageFormat);
        // The label in field is ANSI already, so the accented French tail is converted by itself
        // before joining; the label must not go through utf8ToAnsi twice.
        const std::string text =
            interfaceLanguage() == French
                ? *field + utf8ToAnsi(" : entrez un nombre de pouces de 0.01 à 327.67, avec un point (les marges peuvent valoir 0).")
                : *field + ": enter a number of inches from 0.01 to 327.67 (margins may be 0).";
        notifier().show(Severity::Warning, text);
        return;
    }
    if (!values_.listOfContents.suffixValid()) {
        tabs().setCurrentIndex(ListOfContents);
        notifier().show(Severity::Warning,
                        interfaceLanguage() == French
                            ? utf8ToAnsi("Suffixe du numéro : entrez un nombre de 0 à 999.")
                            : std::string("Number suffix: enter a number from 0 to 999."));
        return;
    }
    SheetDialog::accept();
}

int ProjectPropertySheet::run()
{
    const int result = exec();
    if (result != QDialog::Accepted)
        return result;
    // The last argument lets apply put a question to the writer while it works; OK gives true.
    outcome_ = values_.apply(store_, checkpoints_, messages_, [](const std::string& question) {
        return notifier().show(Severity::Question, question, Buttons::OkCancel) == Answer::Ok;
    });
    // One message at most is shown, and a refusal goes before a kept refit. The dialog result is
    // returned in either case, so a refusal can be told from outcome_ but not from the return
    // value.
    if (outcome_.refused)
        notifier().show(Severity::Warning, sheetRefusedMessage());
    else if (outcome_.refit == RefitResult::Kept)
        notifier().show(Severity::Warning, refitKeptMessage(outcome_.lineLength));
    return result;
}

} // namespace tamrin
