#pragma once
// The section-entry dialogs run modally over a parent window: what the
// project view hands to SectionAdding.
#include "projectview/adding/SectionAdding.h"

#include <string>

class QMenu;
class QWidget;

namespace tamrin {

class EntryFilePrompts;
class RixPIO;

class SectionEntryDialogsUi final : public SectionEntryDialogs {
public:
    SectionEntryDialogsUi(QWidget* parent, RixPIO& store, int slot, EntryFilePrompts* prompts);
    bool runNewSection(ExternalSectionSpec& spec) override;
    bool runAddExternalSection(ExternalSectionSpec& spec) override;
    bool runEditExternalSection(ExternalSectionSpec& spec, const SectionEntry& entry) override;
    bool runLinkToProject(ProjectLinkSpec& spec) override;

private:
    QWidget* parent_;
    RixPIO& store_;
    int slot_;
    EntryFilePrompts* prompts_;
};

// The update of Add External Sections: the link and refresh entries are not offered
// by that menu. They are found by their command ids (the action's data), not
// by position; the command stays enabled.
void updateAddExternalSectionsMenu(QMenu& menu);

} // namespace tamrin
