#pragma once
// The add-external-sections dialog (template 261): one external section with
// its number, title and optional outside file, or a list file of many.
#include "projectview/ui/SectionEntryWidgets.h"

namespace tamrin {

class EntryFilePrompts;

class AddExternalSectionDialog : public SectionEntryDialogBase {
    Q_OBJECT
public:
    AddExternalSectionDialog(ExternalSectionSpec& spec, EntryFilePrompts* prompts, QWidget* parent = nullptr);
    void accept() override;
    AddExternalFields fields() const;
    void updateEnabling();

private:
    void onReadFileHeader(bool on);
    void chooseListFile();
    void chooseOutsideFile();

    ExternalSectionSpec& spec_;
    EntryFilePrompts* prompts_;
    QButtonGroup* kind_ = nullptr;
};

} // namespace tamrin
