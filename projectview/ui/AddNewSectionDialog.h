#pragma once
// The New Section dialog (template 389): number, title and header date of a
// new section made from the template.
#include "projectview/ui/SectionEntryWidgets.h"

namespace tamrin {

class AddNewSectionDialog : public SectionEntryDialogBase {
    Q_OBJECT
public:
    AddNewSectionDialog(ExternalSectionSpec& spec, QWidget* parent = nullptr);
    void accept() override;

private:
    ExternalSectionSpec& spec_;
};

} // namespace tamrin
