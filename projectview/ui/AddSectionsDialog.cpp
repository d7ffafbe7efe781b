/*
 * Builds a multiple-selection file dialog for adding sections and shows a text preview of the
 * highlighted file or entered folder in an extra row. Moving onto a file runs previewSectionFile()
 * with the store and slot; entering a folder shows a folder text and makes the dialog skip the
 * next preview. Once a previewed file turns out to be structured, that stays recorded for the
 * dialog's lifetime, whatever is previewed later. The filter lists and the starting folder come
 * from free functions that need no dialog.
 */
#include "projectview/ui/AddSectionsDialog.h"

#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "projectview/adding/AddSectionsCommand.h"
#include "projectview/ui/DialogText.h"
#include "store/settings/SYSIO.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace tamrin {

namespace {


} // namespace

QStringList addSectionsFilters()
{
    return {uiText("Rix Structured Files (*.sgm)", "Fichiers structurés (*.sgm)"),
            uiText("Master/Section Files (*.mas *.doc)", "Fichiers maîtres/sections (*.mas *.doc)"),
            uiText("All Files (*)", "Tous les fichiers (*)")};
}

QStringList importDocumentsFilters()
{
    return {uiText("RTF Files (*.rtf)", "Fichiers RTF (*.rtf)"),
            uiText("MS-Word Documents (*.doc)", "Fichiers MS-Word (*.doc)"),
            uiText("All Files (*)", "Tous les fichiers (*)")};
}

AddSectionsDialog::AddSectionsDialog(RixPIO& store, int slot, const SYSIO& settings, int filterIndex,
                                     QWidget* parent)
    : QFileDialog(parent), store_(store), slot_(slot)
{
    setObjectName("169");
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setWindowTitle(fromAnsi(loadString(cmdtext::AddSectionsTitle)));
    const QStringList filters = addSectionsFilters();
    setNameFilters(filters);
    // The remembered filter counts from 1, so 2 selects filters[1], the master/section files.
    // Values outside 1 to 3, such as 0, leave the dialog's default filter.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        selectNameFilter(filters[filterIndex - 1]);
    setDirectory(addFilesStartFolder(settings.settings.AddFilePath, settings));

    preview_ = new QLabel(this);
    preview_->setObjectName(QString::number(kPreview));
    preview_->setTextFormat(Qt::PlainText);
    preview_->setMinimumHeight(64);
    preview_->setFrameShape(QFrame::StyledPanel);
    // rowCount() is one past the last row, so the preview gets a new row of its own across all
    // columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::currentChanged, this, &AddSectionsDialog::showPreview);
    connect(this, &QFileDialog::directoryEntered, this, &AddSectionsDialog::showFolder);
}

QString addFilesStartFolder(const char* remembered, const SYSIO& settings)
{
    const QString folder = QString::fromLocal8Bit(remembered);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QFile::decodeName(std::string(fieldText(settings.folders.documentsFolder)).c_str());
}

int AddSectionsDialog::filterIndex() const
{
    // Inverse of the constructor's numbering: the first filter gives 1, and a filter not in the
    // list gives 0, because indexOf() returns -1.
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void AddSectionsDialog::showFolder(const QString& folder)
{
    preview_->setText(fromAnsi(folderPreviewText(toAnsi(folder))));
    folderJustChanged_ = true;
}

void AddSectionsDialog::showPreview(const QString& path)
{
    // The selection change that follows a folder change shows nothing new.
    if (folderJustChanged_) {
        folderJustChanged_ = false;
        return;
    }
    const SectionPreview p = previewSectionFile(store_, slot_, path.toStdString());
    if (p.structured)
        structuredSeen_ = true;
    QString text = fromAnsi(p.text);
    text.replace("\r\n", "\n");
    preview_->setText(text);
}

} // namespace tamrin
