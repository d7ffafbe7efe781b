#pragma once
// The project export dialog: which sections (edited, all plain, structured
// masters), how much of each version chain, and the three switches (double-
// sided margins, external files, numbered paragraphs). Controls carry their
// ids as object names.
#include "projectview/export/SectionExport.h"
#include "projectview/ui/DialogControls.h"

#include <QDialog>

class QAbstractButton;
class QLabel;

namespace tamrin {

class ProjectExport : public QDialog {
    Q_OBJECT
public:
    explicit ProjectExport(ProjectExportRequest& request, QWidget* parent = nullptr);

    QAbstractButton* control(int id) const { return controls_.find(id); }
    const ProjectExportChoice& choice() const { return choice_; }
    void accept() override;

    // Runs the dialog on request; none on Cancel.
    static std::optional<ProjectExportChoice> ask(ProjectExportRequest& request, QWidget* parent);

private:
    void onSelection(int id);

    ProjectExportRequest& request_;
    ProjectExportChoice choice_;
    DialogControls controls_;
    QLabel* languageText_ = nullptr;
    QLabel* filterText_ = nullptr;
};

} // namespace tamrin
