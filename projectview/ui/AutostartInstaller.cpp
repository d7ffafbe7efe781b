/*
 * Shows the installer's state as a dialog and passes the user's input to the InstallerLogic it
 * owns. Building the controls reads the starting values from the logic; after that, showProduct()
 * writes the logic's answers back to the tab, the folders and the enabling. The issue, tab,
 * product box and folder handlers change the logic first and redraw second, and showing_ keeps a
 * redraw from being taken for user input. On OK a pending folder text is completed before the
 * logic runs the installation, whose result decides whether the dialog closes.
 */
#include "projectview/ui/AutostartInstaller.h"

#include "platform/DirSelectDialog.h"
#include "platform/Services.h"
#include "projectview/installer/InstallerStrings.h"
#include "projectview/ui/DialogControls.h"
#include "projectview/ui/DialogText.h"
#include "projectview/ui/InstallProgressDialog.h"
#include "projectview/ui/InstallerSheets.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace tamrin {

using namespace installer;

namespace {

// Check boxes of products 0-3, in product order.
constexpr int kBoxIds[kProducts] = {1267, 1261, 1260, 1271};

// Sets the control id as the object name and returns the same pointer with its own type, so a
// control can be created, named and placed in one expression.
template <class W>
W* named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QString fromUtf8(const char* text) { return QString::fromUtf8(text); }

} // namespace

AutostartInstaller::AutostartInstaller(RixPIO& store, SYSIO& settings, int packageSlot, InstallerSheets& sheets,
                                       QWidget* parent)
    : QDialog(parent),
      logic_(std::make_unique<InstallerLogic>(store, settings, packageSlot, settings.folders.programFilesFolder,
                                              settings.folders.programFolder)),
      sheets_(sheets)
{
    setObjectName("318");
    setWindowTitle(uiText("Master Installer", "Installateur des maîtres") +
                   uiText("  (revision ", "  (jour ") + QString::fromStdString(logic_->issueYear()) + ")");
    // The controls must exist before labels and product are written to them, and logic_ before all
    // three calls, as each reads from it.
    buildControls();
    updateLabels();
    showProduct();
}

AutostartInstaller::~AutostartInstaller() = default;

void AutostartInstaller::buildControls()
{
    auto* top = new QVBoxLayout(this);

    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(named(new QLabel(uiText("Issue to install:", "Édition à installer :")), 1285));
    issues_ = named(new QComboBox, 1349);
    // Rows keep the order of issueFiles(), and selectIssue() is given the row; the file's index
    // travels along as the item's data.
    for (const IssueFile& f : logic_->issueFiles())
        issues_->addItem(QString::fromStdString(f.year), f.index);
    issues_->setCurrentIndex(logic_->selectedRow());
    issues_->setEnabled(logic_->issueChoosable());
    issueRow->addWidget(issues_);
    issueRow->addStretch();
    top->addLayout(issueRow);

    auto* products = named(new QGroupBox(uiText("Products to install", "Produits à installer")), 1159);
    auto* boxRow = new QHBoxLayout(products);
    for (int p = 0; p < kProducts; ++p) {
        boxes_[p] = named(new QCheckBox(fromUtf8(productLabel(p))), kBoxIds[p]);
        boxes_[p]->setChecked(logic_->checked(p));
        boxRow->addWidget(boxes_[p]);
        // setChecked() does not emit clicked, so onProductBox() can correct the box without
        // calling itself.
        connect(boxes_[p], &QCheckBox::clicked, this, [this, p](bool on) { onProductBox(p, on); });
    }
    top->addWidget(products);

    tabs_ = named(new QTabBar, 1310);
    for (int p = 0; p < kProducts; ++p)
        tabs_->addTab(fromUtf8(productLabel(p)));
    top->addWidget(tabs_);
    auto* folders = new QGridLayout;
    folders->addWidget(named(new QLabel(uiText("English folder:", "Dossier anglais :")), 1272), 0, 0);
    englishEdit_ = named(new QLineEdit, 1263);
    folders->addWidget(englishEdit_, 0, 1);
    englishBrowse_ = named(new QPushButton, 1262);
    folders->addWidget(englishBrowse_, 0, 2);
    folders->addWidget(named(new QLabel(uiText("French folder:", "Dossier français :")), 1273), 1, 0);
    frenchEdit_ = named(new QLineEdit, 1270);
    folders->addWidget(frenchEdit_, 1, 1);
    frenchBrowse_ = named(new QPushButton(uiText("Browse French", "Parcourir français")), 1264);
    folders->addWidget(frenchBrowse_, 1, 2);
    unavailable_ = new QLabel;
    unavailable_->setWordWrap(true);
    folders->addWidget(unavailable_, 2, 0, 1, 3);
    folders->setColumnMinimumWidth(1, 320);
    top->addLayout(folders);

    auto* form = named(new QGroupBox(uiText("Section number in headers", "Numéro de section dans les en-têtes")), 1274);
    auto* formRow = new QHBoxLayout(form);
    numberForm_ = new QButtonGroup(this);
    const QString formTexts[] = {uiText("Short", "Court"), uiText("Expanded", "Développé"),
                                 uiText("Expanded, width adjusted", "Développé, largeur ajustée")};
    // The button id is the headerNumberFormat value itself, and the object name runs alongside it:
    // the third radio has id 2 and name 1329, and clicking it stores 2.
    for (int i = 0; i < 3; ++i) {
        auto* radio = named(new QRadioButton(formTexts[i]), 1327 + i);
        numberForm_->addButton(radio, i);
        formRow->addWidget(radio);
    }
    // Needs a format of 0 to 2, as button() returns null for an id that is not in the group.
    numberForm_->button(logic_->headerNumberFormat)->setChecked(true);
    formInfo_ = named(new QPushButton(uiText("About the forms...", "Les formes...")), 1330);
    formRow->addWidget(formInfo_);
    top->addWidget(form);

    auto* word = named(new QGroupBox(uiText("Word files", "Fichiers Word")), 1277);
    auto* wordGrid = new QGridLayout(word);
    wordGrid->addWidget(named(new QLabel(uiText("Paragraph numbering:", "Numérotation des paragraphes :")), 1286), 0, 0);
    numbering_ = named(new QLabel, 1348);
    wordGrid->addWidget(numbering_, 0, 1);
    wordGrid->addWidget(named(new QLabel(uiText("Page format:", "Format de page :")), 1287), 1, 0);
    pageFormat_ = named(new QLabel, 1347);
    wordGrid->addWidget(pageFormat_, 1, 1);
    wordGrid->addWidget(new QLabel(uiText("Text font:", "Police du texte :")), 2, 0);
    font_ = named(new QLabel, 1350);
    wordGrid->addWidget(font_, 2, 1);
    preferences_ = named(new QPushButton(uiText("Word Preferences...", "Préférences Word...")), 1331);
    textFont_ = named(new QPushButton(uiText("Text Font...", "Police du texte...")), 1332);
    wordGrid->addWidget(preferences_, 0, 2);
    wordGrid->addWidget(textFont_, 1, 2);
    top->addWidget(word);

    auto* buttons = okCancelButtons(this);
    top->addWidget(buttons);

    // These connections come after the starting values are in. Filling the combo box and adding
    // the first tab emit change signals, which would otherwise reach the logic as user input.
    connect(issues_, &QComboBox::currentIndexChanged, this, [this](int row) {
        logic_->selectIssue(row);
        showProduct();
    });
    connect(tabs_, &QTabBar::currentChanged, this, &AutostartInstaller::onTab);
    connect(englishBrowse_, &QPushButton::clicked, this, [this] { onBrowse(false); });
    connect(frenchBrowse_, &QPushButton::clicked, this, [this] { onBrowse(true); });
    // setText() does not emit textEdited, so the folders written by showProduct() do not come back
    // as edits. Typing reaches the logic with each change, while completion waits for
    // editingFinished.
    connect(englishEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_->editFolder(false, t.toStdString()); });
    connect(frenchEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_->editFolder(true, t.toStdString()); });
    // Leaving the field or pressing Enter completes the typed folder, and the redraw then shows
    // the folder as the logic now holds it.
    connect(englishEdit_, &QLineEdit::editingFinished, this, [this] {
        logic_->completePending();
        showProduct();
    });
    connect(frenchEdit_, &QLineEdit::editingFinished, this, [this] {
        logic_->completePending();
        showProduct();
    });
    connect(numberForm_, &QButtonGroup::idClicked, this, [this](int id) { logic_->headerNumberFormat = id; });
    connect(formInfo_, &QPushButton::clicked, this, [this] { sheets_.showNumberForms(this); });
    connect(preferences_, &QPushButton::clicked, this, [this] {
        if (sheets_.runPreferences(this))
            updateLabels();
    });
    // The slot is asked from the logic at each click, because the package's slot can change while
    // the dialog exists. A false result from the sheet leaves labels and section font alone.
    connect(textFont_, &QPushButton::clicked, this, [this] {
        if (sheets_.runTextFont(logic_->packageSlot(), this)) {
            updateLabels();
            logic_->chooseSectionFont();
        }
    });
}

// Call this after a change to the logic that affects the current product, its folders or what is
// enabled. The check marks and the Word labels are not redrawn here; onProductBox() and
// updateLabels() see to those.
void AutostartInstaller::showProduct()
{
    if (showing_)
        return;
    // setCurrentIndex() emits currentChanged when the tab differs, which calls onTab() in the
    // middle of the redraw. While showing_ is set, onTab() returns at once and the logic's product
    // stays as it is.
    showing_ = true;
    const int p = logic_->currentProduct();
    tabs_->setCurrentIndex(p);
    englishEdit_->setText(QString::fromStdString(logic_->target(p, false)));
    // The structured product uses one folder, shown in the English field, so the French field is
    // emptied and the button below says just Browse.
    frenchEdit_->setText(p == Structured ? QString() : QString::fromStdString(logic_->target(p, true)));
    englishBrowse_->setText(p == Structured ? uiText("Browse", "Parcourir")
                                            : uiText("Browse English", "Parcourir anglais"));
    const InstallerEnabling e = logic_->enabling();
    boxes_[WordPerfect]->setEnabled(logic_->converterInstalled());
    // The text is built from productLabel() on each redraw, so the suffix for a missing converter
    // is not added twice. The tab then copies the finished text.
    boxes_[WordPerfect]->setText(fromUtf8(productLabel(WordPerfect)) +
                                 (logic_->converterInstalled() ? QString() : fromAnsi(installerText(insttext::Unavailable))));
    tabs_->setTabText(WordPerfect, boxes_[WordPerfect]->text());
    // The explanation names the place where the converter was expected. It is set only while the
    // WordPerfect tab is current and the converter is missing; otherwise the empty label is hidden
    // and takes no room.
    unavailable_->setText(p == WordPerfect && !logic_->converterInstalled()
                              ? fromAnsi(installerString(inststr::ConverterMissing, {logic_->converterExpectedAt()}))
                              : QString());
    unavailable_->setVisible(!unavailable_->text().isEmpty());
    preferences_->setEnabled(e.wordSheets);
    textFont_->setEnabled(e.wordSheets);
    for (QAbstractButton* b : numberForm_->buttons())
        b->setEnabled(e.numberForm);
    formInfo_->setEnabled(e.numberForm);
    englishEdit_->setEnabled(e.english);
    englishBrowse_->setEnabled(e.english);
    frenchEdit_->setEnabled(e.french);
    frenchBrowse_->setEnabled(e.french);
    showing_ = false;
}

// Reads the export settings and the package's format anew, so it has to run after a sheet has
// changed them. The layout format counts only while the CSC page layout is on: off shows the Rix
// format, on with 0 the legacy format, and on with another value the new one.
void AutostartInstaller::updateLabels()
{
    const SystemSettings& s = logic_->settings().settings;
    numbering_->setText(s.DefaultWordExportAutoNumberParagraphs ? uiText("Outline", "Automatique")
                                                                : uiText("Manual", "Manuelle"));
    if (!s.DefaultWordExportCSCPageLayout)
        pageFormat_->setText(uiText("Rix Format", "Format Lum"));
    else if (s.DefaultWordExportCSCLayoutFormat == 0)
        pageFormat_->setText(uiText("CSC Legacy Format", "Ancien format TOV"));
    else
        pageFormat_->setText(uiText("CSC New Pageformat", "Nouveau format de page TOV"));
    const FormatSettings& f = logic_->packageFormat();
    font_->setText(fromAnsi(RixPIO::fontName(f)) + QString(" (%1)").arg(f.fontSize));
}

void AutostartInstaller::onProductBox(int product, bool on)
{
    // Switched on, the product's tab comes to the front (the logic's current product).
    logic_->setChecked(product, on);
    // The box follows what the logic holds after the call, which need not be what was clicked.
    boxes_[product]->setChecked(logic_->checked(product));
    showProduct();
}

void AutostartInstaller::onTab(int index)
{
    // QTabBar reports -1 when no tab is current, and the logic is not asked to show that.
    if (showing_ || index < 0)
        return;
    logic_->showProduct(index);
    showProduct();
}

void AutostartInstaller::onBrowse(bool french)
{
    const int p = logic_->currentProduct();
    const QString language = french ? uiText(" French", " Français") : uiText(" English", " Anglais");
    const QString prompt = uiText("Select target folder for", "Choisir le dossier cible pour") + language + " " +
                           fromUtf8(productLabel(p)) + uiText(" structured masters:", " maîtres balisés :");
    // Goes in as the product's base folder for the language and comes out as the chosen one. When
    // browse() returns false, the logic is left untouched.
    std::string chosen = logic_->base(p, french);
    if (!DirSelectDialog(this, prompt.toStdString()).browse(chosen))
        return;
    logic_->browseChosen(french, chosen);
    showProduct();
}

// A folder still being typed is completed first, so that the installation and the fields use the
// finished folder. The logic receives a function that makes the progress window, so the window is
// created only when the logic calls it. A false result leaves the dialog open and enabled again.
void AutostartInstaller::accept()
{
    logic_->completePending();
    showProduct();
    // Only the progress window takes input while the run goes: OK cannot start a second one.
    setEnabled(false);
    const bool close = logic_->accept([this] { return std::make_unique<InstallProgressDialog>(this); });
    setEnabled(true);
    if (close)
        QDialog::accept();
}

} // namespace tamrin
