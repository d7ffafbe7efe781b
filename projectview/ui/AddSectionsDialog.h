#pragma once
// The file dialog of Add Sections: several files at once, with a preview of
// the header of the file under the cursor (control kPreview). Not the desktop's
// own dialog, so that the preview can sit inside it.
#include <QFileDialog>

class QLabel;

namespace tamrin {

class RixPIO;
class SYSIO;

class AddSectionsDialog : public QFileDialog {
    Q_OBJECT
public:
    // The control id of the preview of the file under the cursor (its object name).
    static constexpr int kPreview = 1094;

    AddSectionsDialog(RixPIO& store, int slot, const SYSIO& settings, int filterIndex, QWidget* parent = nullptr);

    QLabel* preview() const { return preview_; }
    // Set once a structured file was previewed during this dialog.
    bool structuredSeen() const { return structuredSeen_; }
    int filterIndex() const;
    // What the dialog does when the file under the cursor changes, and when
    // it enters a folder.
    void showPreview(const QString& path);
    void showFolder(const QString& folder);

private:
    RixPIO& store_;
    int slot_;
    QLabel* preview_ = nullptr;
    bool folderJustChanged_ = false;
    bool structuredSeen_ = false;
};

// The filters of Add Sections and of Import Documents, in the interface language.
QStringList addSectionsFilters();
QStringList importDocumentsFilters();
// Where a file dialog of these commands opens: the remembered folder while it
// exists, else the documents folder (never wherever the program was started).
QString addFilesStartFolder(const char* remembered, const SYSIO& settings);

} // namespace tamrin
