#pragma once
// The copy-to-project dialog: which versions, structured masters or not, into
// a new project or by dragging onto another one, and (for a drag) whether
// each section keeps its own header layout and format settings. Controls
// carry their ids as object names.
#include "projectview/copying/SectionCopy.h"
#include "projectview/ui/DialogControls.h"

#include <QDialog>

#include <optional>

class QAbstractButton;

namespace tamrin {

class Copy2Project : public QDialog {
    Q_OBJECT
public:
    explicit Copy2Project(QWidget* parent = nullptr);

    QAbstractButton* control(int id) const { return controls_.find(id); }
    const CopyChoice& choice() const { return choice_; }
    void accept() override;

    static std::optional<CopyChoice> ask(QWidget* parent);

private:
    void onTarget(bool newProject);

    CopyChoice choice_;
    DialogControls controls_;
};

} // namespace tamrin
