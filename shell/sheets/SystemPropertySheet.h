#pragma once
// The system preference sheet: eight pages over the program's settings, and
// the installer's one-page sheet of the Word export defaults. Settings change
// in memory on OK; they reach the profile when the program ends.
#include "shell/sheets/SheetDialog.h"
#include "shell/sheets/SystemPages.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

namespace tamrin {

class SYSIO;

// Check boxes and radio groups bound to the page values' ints.
class ControlBinder {
public:
    QCheckBox* check(int id, const char* english, const char* french, int& value, bool inverted = false);
    // A group of buttons (ids in order); the value is the checked index, -1 none.
    std::vector<QRadioButton*> radios(const std::vector<int>& ids, const std::vector<std::pair<const char*, const char*>>& texts,
                                      int& value);
    void push() const; // values to widgets
    void pull() const; // widgets to values

private:
    struct Check {
        QCheckBox* box;
        int* value;
        bool inverted;
    };
    struct Group {
        std::vector<QRadioButton*> buttons;
        int* value;
    };
    std::vector<Check> checks_;
    std::vector<Group> groups_;
};

// The Word export page, shared by both sheets: its buttons keep the page
// values' control states and presets.
class WordExportPage : public QWidget {
    Q_OBJECT
public:
    WordExportPage(SystemPPWordExport& values, ControlBinder& binder);
    void refresh(); // the values' states to the widgets

private:
    SystemPPWordExport& values_;
    ControlBinder& binder_;
    std::vector<QRadioButton*> pageLayout_;
    std::vector<QRadioButton*> layoutFormat_;
    std::vector<QRadioButton*> headerFormat_;
    std::vector<QRadioButton*> projectAttributes_;
};

class SystemPropertySheet : public SheetDialog {
    Q_OBJECT
public:
    // editorLibraryPresent: the editor library lies in the program folder.
    SystemPropertySheet(SYSIO& sysio, bool editorLibraryPresent, bool databaseUsable, QWidget* parent);
    // Runs the sheet; on OK the settings take the pages' values and the effects are returned.
    bool run(SystemApplyEffects& effects);
    SystemSheetValues& values() { return values_; }
    void accept() override;
    // Shows the forms of section numbers in headers (button 1335).
    std::function<void()> showNumberForms;

private:
    SYSIO& sysio_;
    SystemSheetValues values_;
    ControlBinder binder_;
    std::vector<QRadioButton*> viewLanguage_;
};

class InstallerPropertySheet : public SheetDialog {
    Q_OBJECT
public:
    InstallerPropertySheet(SYSIO& sysio, QWidget* parent);
    bool run();
    void accept() override;

private:
    SYSIO& sysio_;
    SystemPPWordExport values_;
    ControlBinder binder_;
};

} // namespace tamrin
