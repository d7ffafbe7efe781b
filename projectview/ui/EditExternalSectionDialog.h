#pragma once
// The edit dialog of an external section (template 268): the entry's kind is
// fixed, its fields and outside file can change.
#include "projectview/ui/SectionEntryWidgets.h"

namespace tamrin {

class EntryFilePrompts;

class EditExternalSectionDialog : public SectionEntryDialogBase {
    Q_OBJECT
public:
    // storedReadsHeader: the stored entry takes its fields from its file.
    EditExternalSectionDialog(ExternalSectionSpec& spec, bool storedReadsHeader, EntryFilePrompts* prompts,
                              QWidget* parent = nullptr);
    void accept() override;
    EditExternalFields fields() const;
    void updateEnabling();

private:
    void chooseNewFile();

    ExternalSectionSpec& spec_;
    bool storedReadsHeader_;
    EntryFilePrompts* prompts_;
    bool newFileChosen_ = false;
    std::string newFile_;
};

} // namespace tamrin
