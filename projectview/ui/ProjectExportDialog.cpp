#include "projectview/ui/ProjectExportDialog.h"

#include "projectview/ui/DialogText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamrin {
namespace {

constexpr int kScope[] = {1153, 1154, 1155};
constexpr int kSelection[] = {1157, 1158, 1161};
constexpr int kDoubleSided = 1016, kExternal = 1160, kAutoNumber = 1246;

QString languageLine(int language)
{
    return uiText("Language: ", "Langue : ") +
           (language == 1 ? uiText("French", "français") : uiText("English", "anglais"));
}

QString filterLine(int filter)
{
    return uiText("Filter to: ", "Filtrage : ") + (filter == 0   ? uiText("Both", "les deux")
                                                  : filter == 1 ? uiText("Private", "privé")
                                                                : uiText("Public", "public"));
}

} // namespace

ProjectExport::ProjectExport(ProjectExportRequest& request, QWidget* parent) : QDialog(parent), request_(request)
{
    setObjectName("224");
    setWindowTitle(request.word ? uiText("Export Sections to Word", "Exporter les sections vers Word")
                                : uiText("Export Sections as Masters", "Exporter les sections en maîtres"));
    auto* layout = new QVBoxLayout(this);
    auto addRadios = [&](const QString& title, const int (&ids)[3], const QString (&labels)[3]) {
        auto* box = new QGroupBox(title, this);
        auto* inner = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < 3; ++i) {
            auto* radio = new QRadioButton(labels[i], box);
            radio->setObjectName(QString::number(ids[i]));
            group->addButton(radio, ids[i]);
            inner->addWidget(radio);
            controls_[ids[i]] = radio;
        }
        controls_[ids[0]]->setChecked(true);
        layout->addWidget(box);
        return group;
    };
    const QString selections[3] = {uiText("Edited sections", "Sections modifiées"),
                                   uiText("All sections", "Toutes les sections"),
                                   uiText("Structured master sections", "Sections maîtresses balisées")};
    QButtonGroup* selection = addRadios(uiText("Sections", "Sections"), kSelection, selections);
    languageText_ = new QLabel(languageLine(request.projectLanguage), this);
    languageText_->setObjectName("1321");
    filterText_ = new QLabel(filterLine(request.filter), this);
    filterText_->setObjectName("1322");
    layout->addWidget(languageText_);
    layout->addWidget(filterText_);
    const QString scopes[3] = {uiText("Chosen versions only", "Versions choisies seulement"),
                               uiText("Also the base version", "Aussi la version de base"),
                               uiText("The whole version chain", "Toute la chaîne de versions")};
    addRadios(uiText("Versions", "Versions"), kScope, scopes);
    auto addCheck = [&](int id, const QString& text, bool on) {
        auto* check = new QCheckBox(text, this);
        check->setObjectName(QString::number(id));
        check->setChecked(on);
        layout->addWidget(check);
        controls_[id] = check;
    };
    addCheck(kDoubleSided, uiText("Double-sided margins", "Marges recto verso"), request.options.doubleSidedMargins);
    addCheck(kExternal, uiText("External sections' files", "Fichiers des sections externes"), request.externalFiles);
    addCheck(kAutoNumber, uiText("Numbered paragraphs", "Paragraphes numérotés"), request.autoNumber);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Page settings belong to Word files only; a division holds no structured masters to choose.
    controls_[kAutoNumber]->setEnabled(request.word);
    controls_[kDoubleSided]->setEnabled(request.word);
    if (request.callerKind == kExportDivision)
        controls_[1161]->setEnabled(false);
    connect(selection, &QButtonGroup::idClicked, this, &ProjectExport::onSelection);
    onSelection(kSelection[0]);
}

QAbstractButton* ProjectExport::control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void ProjectExport::onSelection(int id)
{
    const bool structured = id == 1161;
    languageText_->setEnabled(structured);
    filterText_->setEnabled(structured);
    // Structured masters go in their current version only.
    if (structured)
        controls_[kScope[0]]->setChecked(true);
    for (int scope : kScope)
        controls_[scope]->setEnabled(!structured);
}

void ProjectExport::accept()
{
    choice_.scope = 0;
    for (int i = 0; i < 3; ++i)
        if (controls_[kScope[i]]->isChecked())
            choice_.scope = i;
    choice_.selection = 0;
    for (int i = 0; i < 3; ++i)
        if (controls_[kSelection[i]]->isChecked())
            choice_.selection = i + 1;
    request_.options.doubleSidedMargins = controls_[kDoubleSided]->isChecked() ? 1 : 0;
    request_.externalFiles = choice_.externalFiles = controls_[kExternal]->isChecked();
    request_.autoNumber = controls_[kAutoNumber]->isChecked();
    QDialog::accept();
}

std::optional<ProjectExportChoice> ProjectExport::ask(ProjectExportRequest& request, QWidget* parent)
{
    ProjectExport dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace tamrin
