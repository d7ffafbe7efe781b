#pragma once
// The print dialog: the page range, the pause between sections, separator
// pages and the floating footer, and with its options which sections to
// print in which batches. Controls carry their ids as object names.
#include "projectview/printing/PrintRangeRules.h"
#include "projectview/ui/DialogControls.h"

#include <QDialog>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tamrin {

struct EditRequest;

class PrintRange : public QDialog {
    Q_OBJECT
public:
    PrintRange(PrintRangeData& data, EditRequest& request, QWidget* parent = nullptr);

    QAbstractButton* control(int id) const { return controls_.find(id); }
    QLineEdit& fromField() const { return *from_; }
    QLineEdit& toField() const { return *to_; }
    QSpinBox& pause() const { return *pause_; }
    void accept() override;

private:
    void applyLive();

    PrintRangeData& data_;
    EditRequest& request_;
    DialogControls controls_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QSpinBox* pause_ = nullptr;
    QLabel* languageText_ = nullptr;
    QLabel* filterText_ = nullptr;
};

} // namespace tamrin
